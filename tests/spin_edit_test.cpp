/*
 * Drives a TSpinEdit the way a user does, with key events, a paste and mouse clicks, and checks
 * three things after each: the text, the number read from it and how often Changed was emitted.
 * The fixture shows one field and gives it the focus, and the parameterized suites inherit it, so
 * each case starts from a fresh field. Tests that count signals set the starting text before they
 * create the QSignalSpy, because a spy records from its construction on and the setup would
 * otherwise be counted too.
 */
#include "window/spin_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "qt_printers.h"

namespace numerast {
namespace {

// Types text key by key, as a keyboard would (any character, not only
// those QTest can map to keys).
void Type(QWidget* widget, const QString& text) {
  // Qt's key codes for digits and Latin letters equal the upper-case character code, so 'a' is
  // sent with the code of 'A' while the event's text keeps the 'a'. sendEvent delivers before it
  // returns, which is why the events can live on the stack.
  for (const QChar c : text) {
    const auto key = static_cast<int>(c.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

class SpinEditTest : public ::testing::Test {
 protected:
  // The result of the wait is dropped on purpose: a platform that doesn't activate the window in
  // time doesn't fail the test here.
  SpinEditTest() {
    spin.resize(41, 22);
    spin.show();
    spin.activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(&spin));
    spin.setFocus();
  }

  TSpinEdit spin;
};

TEST_F(SpinEditTest, StartsAtSix) {
  EXPECT_EQ(spin.text(), "6");
  EXPECT_EQ(spin.Value(), 6);
}

// Typing: the characters of a number and control characters pass, the rest
// are refused (with a beep) and change nothing.
struct TypedCase {
  // Characters sent one by one to an empty field, and the text that must be left of them.
  QString typed;
  QString kept;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.typed.toStdString(); }

class SpinEditTyping : public SpinEditTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(SpinEditTyping, TakesOnlyTheCharactersOfANumber) {
  // Empties the initial "6" before the spy exists, so only typed characters count.
  spin.clear();
  QSignalSpy changes(&spin, &TSpinEdit::Changed);
  Type(&spin, GetParam().typed);
  EXPECT_EQ(spin.text(), GetParam().kept);
  // One Changed for each character kept and none for a refused one: "-1a2 b3" sends seven
  // characters, leaves "-123" and must emit four signals.
  EXPECT_EQ(changes.count(), GetParam().kept.size());
}

INSTANTIATE_TEST_SUITE_P(
    Characters, SpinEditTyping,
    ::testing::Values(TypedCase{"0123456789", "0123456789"}, TypedCase{"+", "+"},
                      TypedCase{"-", "-"},
                      TypedCase{QLocale().decimalPoint(), QLocale().decimalPoint()},
                      TypedCase{"a", ""}, TypedCase{"x", ""}, TypedCase{" ", ""},
                      TypedCase{"/", ""}, TypedCase{"e", ""}, TypedCase{"\u00e9", ""},
                      TypedCase{"-1a2 b3", "-123"}));

TEST_F(SpinEditTest, RefusesEnterButTakesEditingKeys) {
  // Return and Enter must neither emit returnPressed nor alter the text. Backspace then leaves
  // "1", and Home followed by Delete removes it from the front.
  spin.setText("12");
  QSignalSpy returns(&spin, &QLineEdit::returnPressed);
  QTest::keyClick(&spin, Qt::Key_Return);
  QTest::keyClick(&spin, Qt::Key_Enter);
  EXPECT_EQ(returns.count(), 0);
  EXPECT_EQ(spin.text(), "12");
  QTest::keyClick(&spin, Qt::Key_Backspace);
  EXPECT_EQ(spin.text(), "1");
  QTest::keyClick(&spin, Qt::Key_Home);
  QTest::keyClick(&spin, Qt::Key_Delete);
  EXPECT_EQ(spin.text(), "");
}

TEST_F(SpinEditTest, PastingPutsInAnyText) {
  QApplication::clipboard()->setText("abc 12");
  // Selecting all makes the paste replace the "6". The character filter applies to keys only, so
  // letters and the space get in with a single Changed, and Value() falls back to 0.
  spin.selectAll();
  QSignalSpy changes(&spin, &TSpinEdit::Changed);
  QTest::keyClick(&spin, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(spin.text(), "abc 12");
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(spin.Value(), 0);
}

// The arrows and the Up and Down keys write the value plus or minus one; a
// text that is not a whole number counts as 0.
enum class Step { UpKey, DownKey, UpButton, DownButton };

struct StepCase {
  QString before;
  Step step;
  QString after;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.before.toStdString() << " -> " << c.after.toStdString();
}

class SpinEditStep : public SpinEditTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SpinEditStep, WritesValuePlusOrMinusOne) {
  // Set before the spy is created, so the one Changed expected below is the step's own.
  spin.setText(GetParam().before);
  QSignalSpy changes(&spin, &TSpinEdit::Changed);
  switch (GetParam().step) {
    case Step::UpKey:
      QTest::keyClick(&spin, Qt::Key_Up);
      break;
    case Step::DownKey:
      QTest::keyClick(&spin, Qt::Key_Down);
      break;
    case Step::UpButton:
      QTest::mouseClick(spin.UpButton(), Qt::LeftButton);
      break;
    case Step::DownButton:
      QTest::mouseClick(spin.DownButton(), Qt::LeftButton);
      break;
  }
  EXPECT_EQ(spin.text(), GetParam().after);
  EXPECT_EQ(changes.count(), 1);
}

// The reading rules show in the results: a leading space is accepted (" 9" gives 10) but a
// trailing one is not ("9 " counts as 0, giving 1), and "$10" is hexadecimal 16, giving 17.
// 2147483648 does not fit 32 bits and counts as 0, while stepping past either end of the range
// wraps to the other end.
INSTANTIATE_TEST_SUITE_P(
    Steps, SpinEditStep,
    ::testing::Values(StepCase{"6", Step::UpKey, "7"}, StepCase{"6", Step::DownKey, "5"},
                      StepCase{"6", Step::UpButton, "7"}, StepCase{"6", Step::DownButton, "5"},
                      StepCase{"0", Step::DownKey, "-1"}, StepCase{"", Step::UpKey, "1"},
                      StepCase{"abc", Step::UpButton, "1"}, StepCase{"abc", Step::DownKey, "-1"},
                      StepCase{"1.5", Step::UpKey, "1"}, StepCase{" 9", Step::UpKey, "10"},
                      StepCase{"9 ", Step::UpKey, "1"}, StepCase{"$10", Step::UpKey, "17"},
                      StepCase{"2147483648", Step::UpKey, "1"},
                      StepCase{"2147483647", Step::UpButton, "-2147483648"},
                      StepCase{"-2147483648", Step::DownButton, "2147483647"}));

// An arrow steps when it is pressed; letting it go adds no step.
TEST_F(SpinEditTest, ArrowStepsOnPress) {
  for (QToolButton* arrow : {spin.UpButton(), spin.DownButton()}) {
    spin.setText("6");
    QSignalSpy changes(&spin, &TSpinEdit::Changed);
    QTest::mousePress(arrow, Qt::LeftButton);
    EXPECT_EQ(spin.text(), arrow == spin.UpButton() ? "7" : "5");
    EXPECT_EQ(changes.count(), 1);
    QTest::mouseRelease(arrow, Qt::LeftButton);
    EXPECT_EQ(changes.count(), 1);
  }
}

// A held arrow steps at the press, again after 400 ms, then every 100 ms,
// and not when it is let go. Timers may fire late, never early, so only
// bounds are checked.
TEST_F(SpinEditTest, HeldArrowRepeats) {
  // Starting from 0 makes the text equal to the number of steps taken so far.
  spin.setText("0");
  QElapsedTimer held;
  QTest::mousePress(spin.UpButton(), Qt::LeftButton);
  held.start();
  QTest::qWait(300);
  const qint64 early = held.elapsed();
  const int stepsEarly = spin.text().toInt();
  QTest::qWait(700);
  const qint64 late = held.elapsed();
  const int stepsHeld = spin.text().toInt();
  QTest::mouseRelease(spin.UpButton(), Qt::LeftButton);
  // On a slow machine the 300 ms wait can overrun the repeat delay, and a second step would then
  // be right, so the count is checked only if the delay had not yet passed.
  if (early < TSpinEdit::kRepeatDelayMs) {
    EXPECT_EQ(stepsEarly, 1);
  }
  EXPECT_GE(stepsHeld, 2);
  // One step for the press, one when the delay ends and one per full interval after that: at 1000
  // ms the limit is 2 + (1000 - 400) / 100 = 8.
  EXPECT_LE(stepsHeld, 2 + (late - TSpinEdit::kRepeatDelayMs) / TSpinEdit::kRepeatIntervalMs);
  // Waits two intervals after the release, long enough for a repeat timer left running to show up
  // as an extra step.
  QTest::qWait(2 * TSpinEdit::kRepeatIntervalMs);
  EXPECT_EQ(spin.text().toInt(), stepsHeld);
}

}  // namespace
}  // namespace numerast
