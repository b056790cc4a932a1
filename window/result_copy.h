// Copying lines of the result list to the clipboard.
#pragma once

#include <QString>

class QListWidget;

namespace numerast {

// The selected lines, in list order, one per line (each ends with a newline).
QString SelectedLines(const QListWidget& list);

// Every line of the list, one per line.
QString AllLines(const QListWidget& list);

// Lets the user select lines and copy them: Ctrl+C (or the platform's copy
// key) copies the selection. The actions "Copy" and "Copy all" are added to
// the list's actions, for its context menu.
void AddCopyActions(QListWidget& list);

}  // namespace numerast
