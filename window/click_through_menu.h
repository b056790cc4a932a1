// A popup menu that lets through the click that closes it: a press outside
// the menu closes it and the control under the pointer then gets the whole
// click, as if the menu had not been open. Qt's own popups eat that press
// (Qt 6.4, seen with real clicks on X11 and headless).
#pragma once

#include <QMenu>

namespace numerast {

class TClickThroughMenu : public QMenu {
 public:
  explicit TClickThroughMenu(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace numerast
