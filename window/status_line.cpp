/*
 * Shortens the text only while painting, so text() stays whole for the tooltip. Elided() compares
 * the text's width with the present contents width, and both painting and the tooltip follow its
 * answer.
 */
#include "window/status_line.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace numerast {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setContentsMargins(6, 3, 6, 3);
  // The layout disregards the hinted width and holds the height to the hint, so a long text does
  // not widen the window.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setAccessibleDescription(QStringLiteral("Status"));
}

// The width does not depend on the text: at an average character width of 7 it is 40 * 7 + 6 + 6 =
// 292.
QSize StatusLine::sizeHint() const {
  const QMargins margins = contentsMargins();
  return {fontMetrics().averageCharWidth() * 40 + margins.left() + margins.right(),
          fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize StatusLine::minimumSizeHint() const { return {0, sizeHint().height()}; }

bool StatusLine::Elided() const {
  return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

bool StatusLine::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (Elided()) {
      QToolTip::showText(help->globalPos(), text(), this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QLabel::event(event);
}

void StatusLine::paintEvent(QPaintEvent* event) {
  if (!Elided()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
}

}  // namespace numerast
