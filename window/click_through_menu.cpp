#include "window/click_through_menu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace numerast {

namespace {

// What is kept of the press that closed the menu.
struct Press {
  QPointF global;
  Qt::MouseButton button;
  Qt::KeyboardModifiers modifiers;
  const QPointingDevice* device;
  quint64 timestamp;
};

// A press and its release at one place of a window, sent the way of every
// click: to the control under it, the release to the control that got the
// press.
void Click(QWindow& window, const Press& press) {
  const QPointF local = window.mapFromGlobal(press.global);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? press.button : Qt::NoButton;
    QMouseEvent event(type, local, local, press.global, press.button, held, press.modifiers,
                      press.device);
    event.setTimestamp(press.timestamp);
    QCoreApplication::sendEvent(&window, &event);
  }
}

}  // namespace

TClickThroughMenu::TClickThroughMenu(QWidget* parent) : QMenu(parent) {
  // Qt's replay, where it happens, posts the press to be handled later,
  // possibly after its release; the click is handed on here instead.
  setAttribute(Qt::WA_NoMouseReplay);
}

// The release of the closing press cannot be relied on: while the menu
// holds the pointer, X sends it to the menu, and when press and release
// come together (a touchpad tap) it may arrive before the menu has let go,
// after, or not at all. A press handed on alone could then leave a button
// held down (a spin arrow repeating) or lose the click. So the press is
// taken here, and the control gets a whole click, press then release, once
// the menu has closed; the real release, whenever it comes, finds no
// control holding the press and is dropped.
void TClickThroughMenu::mousePressEvent(QMouseEvent* event) {
  const bool outside = !rect().contains(event->position().toPoint());
  QMenu::mousePressEvent(event);
  // A right press outside only closes the menu: passed on, it would open
  // the list's menu again while Qt still handles the first one.
  if (!outside || isVisible() || event->button() == Qt::RightButton) return;

  const Press press{event->globalPosition(), event->button(), event->modifiers(),
                    event->pointingDevice(), event->timestamp()};
  QWidget* under = QApplication::widgetAt(press.global.toPoint());
  if (under == nullptr) return;  // not over a window of the program
  QWidget* top = under->window();
  QPointer<QWindow> window = top->windowHandle();
  if (window == nullptr) return;
  if (!top->isActiveWindow()) top->activateWindow();
  // After Qt has finished with the press that closed the menu: the click
  // may start a search that runs for a long time.
  QMetaObject::invokeMethod(
      window,
      [window, press] {
        if (window != nullptr) Click(*window, press);
      },
      Qt::QueuedConnection);
}

}  // namespace numerast
