// A line edit with up and down arrow buttons for whole numbers, without a
// range: the arrows and the Up and Down keys step the value by one, typing is
// limited to the characters of a number, pasting puts in any text.
#pragma once

#include <QLineEdit>
#include <QTimer>
#include <cstdint>

class QToolButton;

namespace numerast {

class TSpinEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  // The text read as an integer when the whole text is one, otherwise 0.
  std::int32_t Value() const;
  // Sets the text to the value written in decimal.
  void SetValue(std::int32_t value);

  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

  // An arrow button steps when it is pressed; held, it steps again after
  // this delay, then at this interval. Letting it go adds no step.
  static constexpr int kRepeatDelayMs = 400;
  static constexpr int kRepeatIntervalMs = 100;

 signals:
  // Every change of the text: typing, pasting, cutting, arrows, keys.
  void Changed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Step(std::int32_t delta);
  void PlaceButtons();
  QToolButton* MakeButton(Qt::ArrowType arrow, std::int32_t delta);
  void Repeat();

  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  QToolButton* held_ = nullptr;  // the arrow being held down, if any
  std::int32_t heldStep_ = 0;
  QTimer repeat_;
};

}  // namespace numerast
