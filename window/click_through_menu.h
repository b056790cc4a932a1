// A popup menu that lets through the click that closes it: a press outside
// the menu closes it and also reaches the control under the pointer, as if
// the menu had not been open. Qt's own popups eat that press (on X11 too,
// where Qt would pass it on only when its pointer grab succeeded).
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
