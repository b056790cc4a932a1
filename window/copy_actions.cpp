/*
 * Offers two copy callbacks on an item view through a context menu and the copy key. The menu's
 * actions call them directly, while an event filter catches the key before the view handles it.
 * Actions, menu and filter are children of the view and die with it.
 */
#include "window/copy_actions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <utility>

#include "window/click_through_menu.h"

namespace numerast {

namespace {

class CopyKeyFilter : public QObject {
 public:
  CopyKeyFilter(QObject* parent, std::function<void()> copy)
      : QObject(parent), copy_(std::move(copy)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
      // Runs even when nothing is selected, since the key bypasses the action's enabled state;
      // returning true keeps the press from the view.
      copy_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> copy_;
};

}  // namespace

void AddCopyActions(QAbstractItemView& view, std::function<void()> copySelection,
                    std::function<void()> copyAll, std::function<bool()> hasRows) {
  auto* copy = new QAction(QStringLiteral("Copy"), &view);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  // Copied, not moved: the key filter below still needs copySelection.
  QObject::connect(copy, &QAction::triggered, &view, copySelection);
  auto* all = new QAction(QStringLiteral("Copy all"), &view);
  QObject::connect(all, &QAction::triggered, &view, std::move(copyAll));
  view.addAction(copy);
  view.addAction(all);

  auto* menu = new TClickThroughMenu(&view);
  menu->addAction(copy);
  menu->addAction(all);
  view.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&view, &QWidget::customContextMenuRequested, menu,
                   [&view, menu, copy, all, hasRows = std::move(hasRows)](const QPoint& at) {
                     // Enabled states are refreshed only here, just before each popup.
                     copy->setEnabled(view.selectionModel()->hasSelection());
                     all->setEnabled(hasRows());
                     // An item view reports this position in viewport coordinates, so the viewport
                     // maps it.
                     menu->popup(view.viewport()->mapToGlobal(at));
                   });
  view.installEventFilter(new CopyKeyFilter(&view, std::move(copySelection)));
}

}  // namespace numerast
