// A status line at the foot of a window: always one line high, so that a
// long sentence never takes room from what is above it, and never wider than
// the window lets it be. A sentence too long for the line ends in an ellipsis on
// the screen; the whole of it shows as the line's tooltip, can be copied,
// and is what a screen reader reads (the label's accessible name is its
// text).
#pragma once

#include <QLabel>

namespace numerast {

class StatusLine : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Whether the text is cut at the end of the line.
  bool Elided() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace numerast
