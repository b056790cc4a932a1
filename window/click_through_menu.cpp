#include "window/click_through_menu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

namespace numerast {

TClickThroughMenu::TClickThroughMenu(QWidget* parent) : QMenu(parent) {
  // Qt's replay, where it happens, posts the press to be handled later,
  // possibly after its release; this one passes it on at once instead.
  setAttribute(Qt::WA_NoMouseReplay);
}

void TClickThroughMenu::mousePressEvent(QMouseEvent* event) {
  const bool outside = !rect().contains(event->position().toPoint());
  QMenu::mousePressEvent(event);
  // A right press outside only closes the menu: passed on, it would open
  // the list's menu again while Qt still handles the first one.
  if (!outside || isVisible() || event->button() == Qt::RightButton) return;

  const QPoint global = event->globalPosition().toPoint();
  QWidget* under = QApplication::widgetAt(global);
  if (under == nullptr) return;  // not over a window of the program
  QWidget* top = under->window();
  QWindow* window = top->windowHandle();
  if (window == nullptr) return;
  if (!top->isActiveWindow()) top->activateWindow();
  // Sent to the window, not to the control, so that the press goes the way
  // of every press: to the control under it, which then gets the release.
  const QPointF local = window->mapFromGlobal(event->globalPosition());
  QMouseEvent press(QEvent::MouseButtonPress, local, local, event->globalPosition(),
                    event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
  press.setTimestamp(event->timestamp());
  QCoreApplication::sendEvent(window, &press);
}

}  // namespace numerast
