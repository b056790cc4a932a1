/*
 * Binds keys that step through the tabs, wrapping at both ends, and lets Tab leave a list page.
 */
#include "window/tab_keys.h"

#include <QAbstractItemView>
#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>

namespace numerast {

void UseTabKeys(QTabWidget& tabs) {
  // Reaches only pages already added, so the tabs must be filled first.
  for (int i = 0; i < tabs.count(); ++i) {
    if (auto* view = qobject_cast<QAbstractItemView*>(tabs.widget(i)))
      view->setTabKeyNavigation(false);
  }
  // The shortcuts come before the lists see the keys.
  const auto add = [&tabs](QKeyCombination key, int step) {
    auto* shortcut = new QShortcut(QKeySequence(key), &tabs);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // Adding the count keeps the remainder from going negative: with 3 tabs, back from 0 gives (0
    // - 1 + 3) % 3 = 2.
    QObject::connect(shortcut, &QShortcut::activated, &tabs, [&tabs, step] {
      if (tabs.count() > 0)
        tabs.setCurrentIndex((tabs.currentIndex() + step + tabs.count()) % tabs.count());
    });
  };
  add(Qt::CTRL | Qt::Key_Tab, 1);
  add(Qt::CTRL | Qt::Key_PageDown, 1);
  // Shift+Tab arrives as Backtab.
  add(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1);
  add(Qt::CTRL | Qt::Key_PageUp, -1);
}

}  // namespace numerast
