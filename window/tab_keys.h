// The keys of a tab widget whose pages are lists: Tab and Shift+Tab leave a
// list for the next control and the one before, as in any other control;
// Ctrl+Tab and Ctrl+PgDn go to the next tab, Ctrl+Shift+Tab and Ctrl+PgUp to
// the one before, from anywhere in the tab widget (Qt's convention). A
// table view would otherwise keep Tab, and a list Ctrl+PgDn, to itself.
#pragma once

class QTabWidget;

namespace numerast {

void UseTabKeys(QTabWidget& tabs);

}  // namespace numerast
