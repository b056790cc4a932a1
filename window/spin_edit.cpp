#include "window/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <limits>

#include "search/defaults.h"
#include "search/text_to_int.h"

namespace numerast {

namespace {

constexpr int kButtonWidth = 15;

// Characters that may be typed: those of a number and control characters,
// except the carriage return of Enter.
bool MayBeTyped(QChar c) {
  if (c == QLatin1Char('\r')) return false;
  if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return true;
  if (c == QLatin1Char('+') || c == QLatin1Char('-')) return true;
  return QLocale().decimalPoint().contains(c);
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QLineEdit(parent) {
  // No input method: every typed character arrives as a key and is checked.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setMaxLength(std::numeric_limits<int>::max());
  repeat_.setTimerType(Qt::PreciseTimer);
  connect(&repeat_, &QTimer::timeout, this, &TSpinEdit::Repeat);
  up_ = MakeButton(Qt::UpArrow, 1);
  down_ = MakeButton(Qt::DownArrow, -1);
  setTextMargins(0, 0, kButtonWidth, 0);
  SetValue(DefaultDigitCount);
  connect(this, &QLineEdit::textChanged, this, &TSpinEdit::Changed);
}

QToolButton* TSpinEdit::MakeButton(Qt::ArrowType arrow, std::int32_t delta) {
  auto* button = new QToolButton(this);
  button->setArrowType(arrow);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::ArrowCursor);
  // A press on an arrow puts the keyboard focus in the edit and steps at
  // once. The button's own repeat would also step when it is let go.
  connect(button, &QToolButton::pressed, this, [this, button, delta] {
    setFocus(Qt::MouseFocusReason);
    held_ = button;
    heldStep_ = delta;
    repeat_.start(kRepeatDelayMs);
    Step(delta);
  });
  // Also when the pointer leaves the held button.
  connect(button, &QToolButton::released, this, [this] {
    repeat_.stop();
    held_ = nullptr;
  });
  return button;
}

void TSpinEdit::Repeat() {
  if (held_ == nullptr || !held_->isDown()) {
    repeat_.stop();
    return;
  }
  repeat_.start(kRepeatIntervalMs);
  Step(heldStep_);
}

std::int32_t TSpinEdit::Value() const {
  const IntConversion read = TextToInt(text().toStdString());
  return read.valid ? read.value : 0;
}

void TSpinEdit::SetValue(std::int32_t value) { setText(QString::number(value)); }

void TSpinEdit::Step(std::int32_t delta) {
  // Steps past the ends of the 32-bit range wrap around.
  SetValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(Value()) +
                                     static_cast<std::uint32_t>(delta)));
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    Step(event->key() == Qt::Key_Up ? 1 : -1);
    event->accept();
    return;
  }
  // With Ctrl held a key is a shortcut (paste, select all, ...), not typing.
  const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  const QString typed = event->text();
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter || (!shortcut && !std::all_of(typed.begin(), typed.end(), MayBeTyped))) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceButtons();
}

void TSpinEdit::PlaceButtons() {
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int inner = height() - 2 * frame;
  const int upHeight = (inner + 1) / 2;
  const int left = width() - frame - kButtonWidth;
  up_->setGeometry(left, frame, kButtonWidth, upHeight);
  down_->setGeometry(left, frame + upHeight, kButtonWidth, inner - upHeight);
}

}  // namespace numerast
