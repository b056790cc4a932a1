#include "window/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include "qt_printers.h"
#include "recording_host.h"
#include "window/spin_edit.h"

namespace numerast {
namespace {

const QStringList kDefaultLines = {
    "((1+(2/3))*(4+56))",       "(((-1)+((23-4)*5))+6)",    "((-(1-((23-4)*5)))+6)",
    "(-((1-((23-4)*5))-6))",    "(1+(((2+3)+4)*(5+6)))",    "(((-1)*2)+(((3*4)+5)*6))",
    "((-1)*(2-(((3*4)+5)*6)))", "((((((-1)*2)/3)+4)*5)*6)", "((-1)*(2+((3-(4*5))*6)))",
    "(((-1)*2)-((3-(4*5))*6))", "((((-1)*((2/3)-4))*5)*6)"};

// Test names from the name of each case.
constexpr auto NameOf = [](const auto& param_info) { return std::string(param_info.param.name); };

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    Form1 = &form;
    form.show();
    form.activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(&form));
  }
  ~WindowTest() override { Form1 = nullptr; }

  void Click() { QTest::mouseClick(form.Button1, Qt::LeftButton); }

  // A click as the user makes it, through the window: while a popup menu
  // is open, the press goes to the menu first.
  void ClickThroughWindow(const QWidget* control, Qt::MouseButton button = Qt::LeftButton,
                          std::optional<QPoint> at = std::nullopt) {
    const QPoint inControl = at.value_or(control->rect().center());
    QTest::mouseClick(form.windowHandle(), button, {}, control->mapTo(&form, inControl));
  }

  void OpenResultMenu() {
    ClickThroughWindow(form.ListBox1->viewport(), Qt::RightButton, QPoint(20, 20));
  }

  // Sets the inputs as a user would: the digit count first (it cuts the
  // digit text), then the digit text and the target.
  void SetInputs(const QString& count, const QString& digits, const QString& target) {
    form.SpinEdit1->setText(count);
    form.Edit1->setText(digits);
    form.Edit2->setText(target);
  }

  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < form.ListBox1->count(); ++i) lines << form.ListBox1->item(i)->text();
    return lines;
  }

  // Runs action once, at the first window event handled after the first
  // line has been listed.
  void AtFirstLine(std::function<void()> action) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(form.ListBox1->model(), &QAbstractItemModel::rowsInserted,
                                   [connection, action = std::move(action)] {
                                     QObject::disconnect(*connection);
                                     QTimer::singleShot(0, action);
                                   });
  }

  void ExpectIdle() const {
    EXPECT_EQ(form.Button1->text(), "Run");
    EXPECT_FALSE(State.Running);
    EXPECT_EQ(form.ProgressBar1->value(), 0);
    EXPECT_EQ(form.ProgressBar2->value(), 0);
  }

  static QStringList EngineLines(const std::string& digits, int count, int target, bool full) {
    QStringList lines;
    for (const auto& line : testing::RunLines(digits, count, target, full))
      lines << QString::fromStdString(line);
    return lines;
  }

  TForm1 form;
};

TEST_F(WindowTest, StartsWithTheDefaults) {
  EXPECT_EQ(form.windowTitle(), "Numerast");
  EXPECT_EQ(form.size(), QSize(209, 225));
  EXPECT_EQ(form.minimumSize(), QSize(209, 225));
  EXPECT_EQ(form.maximumSize(), QSize(209, 225));

  EXPECT_EQ(form.SpinEdit1->text(), "6");
  EXPECT_EQ(form.Edit2->text(), "100");
  EXPECT_EQ(form.Edit1->text(), "123456");
  EXPECT_EQ(form.Button1->text(), "Run");
  EXPECT_EQ(form.CheckBox1->text(), "Full list");
  EXPECT_FALSE(form.CheckBox1->isChecked());
  EXPECT_EQ(form.ListBox1->count(), 0);
  for (const QProgressBar* bar : {form.ProgressBar1, form.ProgressBar2}) {
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(bar->isTextVisible());
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
  }
  EXPECT_EQ(form.ProgressMax(ProgressBar::Split), 100);
  EXPECT_EQ(form.ProgressMax(ProgressBar::Operator), 100);

  EXPECT_EQ(State.DigitCount, 6);
  EXPECT_EQ(State.Target, 100);
  EXPECT_FALSE(State.Running);
  EXPECT_EQ(QApplication::focusWidget(), form.Edit1);
}

TEST_F(WindowTest, ControlsSitWhereTheFormPutsThem) {
  const struct {
    const QWidget* control;
    QRect geometry;
  } table[] = {
      {form.Edit1, {96, 0, 49, 21}},         {form.Button1, {152, 0, 57, 22}},
      {form.CheckBox1, {0, 24, 57, 17}},     {form.SpinEdit1, {0, 0, 41, 22}},
      {form.Edit2, {48, 0, 41, 21}},         {form.ProgressBar1, {64, 32, 145, 9}},
      {form.ProgressBar2, {64, 24, 145, 9}}, {form.ListBox1, {0, 48, 209, 177}},
  };
  for (const auto& row : table) {
    EXPECT_EQ(row.control->geometry(), row.geometry) << row.control->metaObject()->className();
  }
}

// Nine digits, whichever they are, show whole in the 49-pixel digit box,
// and every caption shows whole. A text that does not fit scrolls so that
// the cursor at its end shows; one that fits stays where it starts.
TEST_F(WindowTest, NineDigitsAndTheCaptionsShowWhole) {
  QLineEdit& digits = *form.Edit1;
  const auto cursorX = [&] { return digits.inputMethodQuery(Qt::ImCursorRectangle).toRect().x(); };
  digits.setText("");
  static_cast<void>(digits.grab());
  const int start = cursorX();
  QStringList texts = {"123456789"};
  for (char d = '0'; d <= '9'; ++d) texts << QString(9, QLatin1Char(d));
  for (const QString& text : texts) {
    digits.setText(text);  // the cursor at the end
    static_cast<void>(digits.grab());
    digits.setCursorPosition(0);
    EXPECT_EQ(cursorX(), start) << text.toStdString() << " scrolled";
  }

  const QFontMetrics metrics = form.fontMetrics();
  EXPECT_LE(metrics.height(), 13);  // the height of a result line
  EXPECT_LE(form.CheckBox1->sizeHint().width(), form.CheckBox1->width());
  const int buttonMargin = 2 * form.style()->pixelMetric(QStyle::PM_ButtonMargin);
  for (const char* caption : {"Run", "Stop"}) {
    EXPECT_LE(metrics.horizontalAdvance(caption) + buttonMargin, form.Button1->width()) << caption;
  }
}

TEST_F(WindowTest, TabGoesThroughTheControlsInOrder) {
  const std::vector<const QWidget*> expected = {form.Edit1,     form.Button1, form.CheckBox1,
                                                form.SpinEdit1, form.Edit2,   form.ListBox1};
  std::vector<const QWidget*> order;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    order.push_back(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(order, expected);
  EXPECT_EQ(QApplication::focusWidget(), form.Edit1);
}

// The spin edit sets the digit count when its value is above 0, and cuts
// the digit text to the digit count on every change.
struct SpinCase {
  const char* name;
  QString digits;
  QStringList spinTexts;  // one change each
  QString digitsAfter;
  int countAfter;
};

void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class SpinEditCuts : public WindowTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinEditCuts, SetsCountAndCutsDigits) {
  form.Edit1->setText(GetParam().digits);
  for (const QString& text : GetParam().spinTexts) form.SpinEdit1->setText(text);
  EXPECT_EQ(form.Edit1->text(), GetParam().digitsAfter);
  EXPECT_EQ(State.DigitCount, GetParam().countAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SpinEditCuts,
    ::testing::Values(SpinCase{"Four", "123456", {"4"}, "1234", 4},
                      SpinCase{"FourThenSix", "123456", {"4", "6"}, "1234", 6},
                      SpinCase{"NineKeepsShorter", "123456", {"9"}, "123456", 9},
                      SpinCase{"Zero", "12345678", {"0"}, "123456", 6},
                      SpinCase{"Negative", "12345678", {"-3"}, "123456", 6},
                      SpinCase{"NotANumber", "12345678", {"abc"}, "123456", 6},
                      SpinCase{"Decimal", "12345678", {"1.5"}, "123456", 6},
                      SpinCase{"Empty", "12345678", {""}, "123456", 6},
                      SpinCase{"Hex", "12345678", {"$3"}, "123", 3},
                      SpinCase{"TooBigWraps", "12345678", {"2147483648"}, "123456", 6},
                      SpinCase{"Large", "12345678", {"12"}, "12345678", 12},
                      SpinCase{"Keystrokes", "123456", {"1", "12"}, "1", 12}),
    NameOf);

TEST_F(WindowTest, EveryKeystrokeInTheSpinEditIsAChange) {
  form.SpinEdit1->setFocus();
  form.SpinEdit1->selectAll();
  QTest::keyClicks(form.SpinEdit1, "23");  // "2" cuts to "12", then the count is 23
  EXPECT_EQ(form.Edit1->text(), "12");
  EXPECT_EQ(State.DigitCount, 23);
  QTest::keyClick(form.SpinEdit1, Qt::Key_Down);  // 22
  QTest::keyClick(form.SpinEdit1, Qt::Key_Up);    // 23
  EXPECT_EQ(form.SpinEdit1->text(), "23");
  form.Edit1->setText("123456");  // typed into the digit text: not cut yet
  EXPECT_EQ(form.Edit1->text(), "123456");
  QTest::mouseClick(form.SpinEdit1->DownButton(), Qt::LeftButton);
  EXPECT_EQ(State.DigitCount, 22);
  EXPECT_EQ(form.Edit1->text(), "123456");
}

// The target box: its text read as an integer, whether valid or not.
struct TargetCase {
  QString text;
  int target;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << "'" << c.text.toStdString() << "'"; }

class TargetTexts : public WindowTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTexts, SetTheTarget) {
  State.Target = 12345;
  form.Edit2->setText(GetParam().text);
  EXPECT_EQ(State.Target, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Examples, TargetTexts,
                         ::testing::Values(TargetCase{"250", 250}, TargetCase{"-7", -7},
                                           TargetCase{" 7", 7}, TargetCase{"7 ", 7},
                                           TargetCase{"12a", 12}, TargetCase{"-12a", 12},
                                           TargetCase{"abc", 0}, TargetCase{"", 0},
                                           TargetCase{"$1F", 31}, TargetCase{"x1F", 31},
                                           TargetCase{"0x1F", 31}, TargetCase{"-$10", 0},
                                           TargetCase{"2147483648", -2147483647 - 1}));

// A run from the button lists what the engine finds for the same inputs.
struct RunCase {
  const char* name;
  QString count, digits, target;
  int checkBoxClicks;  // clicks on "Full list" before the run
  QStringList expected;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class Runs : public WindowTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(Runs, ListTheHits) {
  const RunCase& c = GetParam();
  SetInputs(c.count, c.digits, c.target);
  for (int i = 0; i < c.checkBoxClicks; ++i) QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
  QSignalSpy outer(form.ProgressBar2, &QProgressBar::valueChanged);
  QSignalSpy inner(form.ProgressBar1, &QProgressBar::valueChanged);
  Click();
  EXPECT_EQ(Lines(), c.expected);
  EXPECT_EQ(Lines(), EngineLines(c.digits.toStdString(), State.DigitCount, State.Target,
                                 c.checkBoxClicks % 2 == 1));
  ExpectIdle();
  if (State.DigitCount > 1) {
    EXPECT_GT(outer.count(), 0);
  }
  EXPECT_GT(inner.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Runs,
    ::testing::Values(
        RunCase{"Defaults", "6", "123456", "100", 0, kDefaultLines},
        RunCase{"FullList", "6", "123456", "100", 1, {"((((((-1)*2)/3)+4)*5)*6)"}},
        RunCase{"FullListOffAgain", "6", "123456", "100", 2, kDefaultLines},
        RunCase{"OneDigit", "1", "5", "-5", 0, {"(-5)"}},
        RunCase{"OnlyTheCountedDigits", "3", "1234567", "6", 0, {"((1+2)+3)", "((1*2)*3)"}},
        RunCase{"PlainNumberNotTried", "3", "100", "100", 0, {}}),
    NameOf);

TEST_F(WindowTest, TwoRunsInARow) {
  SetInputs("3", "123", "6");
  Click();
  EXPECT_EQ(Lines(), QStringList({"((1+2)+3)", "((1*2)*3)"}));
  ExpectIdle();
  form.Edit2->setText("0");
  Click();
  EXPECT_EQ(Lines(), QStringList({"((-(1+2))+3)", "(((-1)-2)+3)", "((1+2)-3)", "(-((1+2)-3))",
                                  "((-1)-(2-3))"}));
  ExpectIdle();
}

// Stop keeps the lines found so far and adds none after it. With an
// interval of 0 every request of the engine handles events, so the stop
// lands right after the first line; with the usual interval a few more
// lines may come first, so eight digits there: a run that spans many
// intervals (six digits take a millisecond or two).
class StopDuringRun : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StopDuringRun, KeepsTheLinesFoundSoFar) {
  const bool everyRequest = GetParam();
  if (everyRequest) form.SetPumpInterval(std::chrono::nanoseconds(0));
  if (!everyRequest) SetInputs("8", "12345678", "100");
  const QStringList all = everyRequest ? kDefaultLines : EngineLines("12345678", 8, 100, false);
  int linesAtStop = -1;
  QString captionAfterStop;
  AtFirstLine([&] {
    Click();
    linesAtStop = form.ListBox1->count();
    captionAfterStop = form.Button1->text();
  });
  Click();
  EXPECT_EQ(captionAfterStop, "Stop");  // until the search has unwound
  ASSERT_GE(linesAtStop, 1);
  ASSERT_LT(linesAtStop, all.size());
  if (everyRequest) {
    EXPECT_EQ(linesAtStop, 1);
  }
  EXPECT_EQ(Lines(), all.mid(0, linesAtStop));
  ExpectIdle();

  form.SetPumpInterval(TForm1::kPumpInterval);
  Click();  // the next click starts a fresh run
  EXPECT_EQ(Lines(), all);
  ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(PumpIntervals, StopDuringRun, ::testing::Bool());

// During a run the window paints only when it handles events; each bar
// then shows its value, read off the screen: the fill at one event handling
// is the bar's value then or at the one before.
double ShownFill(const QProgressBar& bar) {
  const QImage shown =
      bar.screen()
          ->grabWindow(bar.window()->winId(), bar.x(), bar.y(), bar.width(), bar.height())
          .toImage();
  int filled = 0;
  const int row = shown.height() / 2;
  for (int x = 1; x + 1 < shown.width(); ++x) {
    const QColor pixel = shown.pixelColor(x, row);
    if (pixel.blue() > pixel.red() + 40) ++filled;  // the highlight's blue, else white
  }
  return 100.0 * filled / (shown.width() - 2);
}

TEST_F(WindowTest, BarsShowTheirValuesDuringARun) {
  SetInputs("8", "12345678", "100");
  struct Seen {
    int value = 0;  // at the event handling before
    int misses = 0, samples = 0;
    double worst = 0;
  };
  std::vector<std::pair<QProgressBar*, Seen>> bars = {{form.ProgressBar2, {}},
                                                      {form.ProgressBar1, {}}};
  QTimer everyHandling;  // fires whenever events are handled
  QObject::connect(&everyHandling, &QTimer::timeout, [&] {
    if (!State.Running) return;
    for (auto& [bar, seen] : bars) {
      const double fill = ShownFill(*bar);
      const double gap = std::min(std::abs(fill - bar->value()), std::abs(fill - seen.value));
      seen.worst = std::max(seen.worst, gap);
      if (gap > 2.0) ++seen.misses;
      ++seen.samples;
      seen.value = bar->value();
    }
  });
  everyHandling.start(0);
  Click();
  everyHandling.stop();
  for (const auto& [bar, seen] : bars) {
    EXPECT_GE(seen.samples, 3) << bar->accessibleName().toStdString();  // it ran a while
    EXPECT_EQ(seen.misses, 0) << bar->accessibleName().toStdString() << ": off by up to "
                              << seen.worst << "% of " << seen.samples;
  }
}

// A click while a stopped run unwinds starts a new run inside it; the new
// run's lines are the only ones, and the caption reads "Run" once it has
// returned.
TEST_F(WindowTest, ClickDuringWindDownStartsANewRun) {
  form.SetPumpInterval(std::chrono::nanoseconds(0));
  const QStringList expected = {"((1+2)+3)", "((1*2)*3)"};
  bool secondRunDone = false;
  AtFirstLine([&] {
    Click();  // Stop
    SetInputs("3", "123", "6");
    QTimer::singleShot(0, [&] {
      EXPECT_EQ(form.Button1->text(), "Stop");
      EXPECT_FALSE(State.Running);
      Click();  // a new run, inside the old one
      secondRunDone = true;
      EXPECT_EQ(Lines(), expected);
      EXPECT_EQ(form.Button1->text(), "Run");
    });
  });
  Click();
  EXPECT_TRUE(secondRunDone);
  EXPECT_EQ(Lines(), expected);  // the old run added nothing
  ExpectIdle();
}

// A long list takes new lines only now and then. A stop puts the lines
// found so far into it at once, and none come after it; a click in the
// wind-down then starts a new run whose lines alone are listed, its last
// ones put in when it ends. Here the list takes no line after the first one
// until the stop.
class StopWithLinesWaiting : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StopWithLinesWaiting, ListsThemAtTheStop) {
  const bool newRunInWindDown = GetParam();
  form.SetPumpInterval(std::chrono::nanoseconds(0));
  form.SetListPace(std::chrono::seconds(1));
  SetInputs("7", "1234567", "100");
  const QStringList all = EngineLines("1234567", 7, 100, false);
  const QStringList newRun = {"((1+2)+3)", "((1*2)*3)"};
  int linesAtStop = -1;
  bool stopAsked = false, newRunDone = false;
  QObject context;
  QObject::connect(form.ProgressBar2, &QProgressBar::valueChanged, &context, [&](int value) {
    if (stopAsked || value < 50) return;
    stopAsked = true;
    QTimer::singleShot(0, [&] {
      Click();  // Stop
      linesAtStop = form.ListBox1->count();
      if (!newRunInWindDown) return;
      SetInputs("3", "123", "6");
      QTimer::singleShot(0, [&] {
        Click();
        newRunDone = true;
        EXPECT_EQ(Lines(), newRun);
      });
    });
  });
  Click();
  ASSERT_GE(linesAtStop, 2);  // the first line and at least one that waited
  ASSERT_LT(linesAtStop, all.size());
  if (newRunInWindDown) {
    EXPECT_TRUE(newRunDone);
    EXPECT_EQ(Lines(), newRun);
  } else {
    EXPECT_EQ(Lines(), all.mid(0, linesAtStop));
  }
  ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(NewRunInWindDown, StopWithLinesWaiting, ::testing::Bool());

// Closing the window during a run stops the run; the program ends once it
// has unwound. When idle it ends at once.
class CloseWindow : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseWindow, EndsTheProgram) {
  const bool duringRun = GetParam();
  bool gaveUp = false;
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [&] {
    gaveUp = true;
    QCoreApplication::quit();
  });
  safety.start(20000);

  int linesAtClose = -1;
  bool clickReturned = false;
  // Eight digits: a run that lasts many event intervals.
  SetInputs("8", "12345678", "100");
  const QStringList all = EngineLines("12345678", 8, 100, false);
  if (duringRun) {
    AtFirstLine([&] {
      form.close();
      linesAtClose = form.ListBox1->count();
      EXPECT_FALSE(form.isVisible());
    });
    QTimer::singleShot(0, [&] {
      Click();
      clickReturned = true;
    });
  } else {
    QTimer::singleShot(0, [&] { form.close(); });
  }
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(gaveUp);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(State.Running);
  if (duringRun) {
    EXPECT_TRUE(clickReturned);
    ASSERT_GE(linesAtClose, 1);
    EXPECT_LT(linesAtClose, all.size());
    EXPECT_EQ(Lines(), all.mid(0, linesAtClose));
  }
}

INSTANTIATE_TEST_SUITE_P(WhileRunningOrIdle, CloseWindow, ::testing::Bool());

// The result list's context menu offers the copy actions and the targets
// window; choosing a copy action copies as Ctrl+C does.
TEST_F(WindowTest, ResultMenuCopies) {
  SetInputs("3", "123", "6");
  Click();
  form.ListBox1->item(1)->setSelected(true);
  QApplication::clipboard()->clear();
  OpenResultMenu();
  ASSERT_TRUE(form.ResultMenu->isVisible());
  QStringList entries;
  for (const QAction* action : form.ResultMenu->actions()) entries << action->text();
  EXPECT_EQ(entries, QStringList({"Copy", "Copy all", "", "Targets..."}));  // "": a separator
  QAction* copy = form.ResultMenu->actions().at(0);
  QTest::mouseClick(form.ResultMenu->windowHandle(), Qt::LeftButton, {},
                    form.ResultMenu->actionGeometry(copy).center());
  EXPECT_FALSE(form.ResultMenu->isVisible());
  EXPECT_EQ(QApplication::clipboard()->text(), "((1*2)*3)\n");
}

// A click on a control while the menu is open closes the menu and does
// what it does without the menu, once, and leaves no button held down.
// Where the release of that click goes is up to the X server: while the
// menu holds the pointer it goes to the menu (also when the menu has just
// closed), after that to the window; with press and release at the same
// moment (a touchpad tap) it may not arrive at all.
enum class ReleaseGoes { ToTheWindow, ToTheClosedMenu, Nowhere };

std::string RouteName(ReleaseGoes route) {
  switch (route) {
    case ReleaseGoes::ToTheWindow:
      return "ReleaseToTheWindow";
    case ReleaseGoes::ToTheClosedMenu:
      return "ReleaseToTheClosedMenu";
    case ReleaseGoes::Nowhere:
      return "ReleaseLost";
  }
  return "";
}

void PrintTo(ReleaseGoes route, std::ostream* os) { *os << RouteName(route); }

struct ClickPastMenuCase {
  const char* name;
  std::function<const QWidget*(const TForm1&)> control;
  std::optional<QPoint> at;  // in the control; its middle if none
  std::function<void(const TForm1&)> check;
};

void PrintTo(const ClickPastMenuCase& c, std::ostream* os) { *os << c.name; }

class MenuClickTest : public WindowTest {
 protected:
  // A left click on a control while the menu is open: the press through
  // the window (it reaches the menu, which closes), the release as route
  // says. The events of the click are then handled.
  void ClickPastMenu(const QWidget* control, std::optional<QPoint> at, ReleaseGoes route) {
    const QPoint inForm = control->mapTo(&form, at.value_or(control->rect().center()));
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, inForm);
    if (route == ReleaseGoes::ToTheWindow) {
      QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, inForm);
    } else if (route == ReleaseGoes::ToTheClosedMenu) {
      const QPoint inMenu = form.ResultMenu->mapFromGlobal(form.mapToGlobal(inForm));
      QTest::mouseRelease(form.ResultMenu->windowHandle(), Qt::LeftButton, {}, inMenu);
    }
    QCoreApplication::processEvents();
  }
};

class ClickWhileMenuOpen
    : public MenuClickTest,
      public ::testing::WithParamInterface<std::tuple<ClickPastMenuCase, ReleaseGoes>> {};

TEST_P(ClickWhileMenuOpen, ReachesTheControlOnce) {
  const auto& [c, route] = GetParam();
  SetInputs("3", "123", "6");
  Click();
  QSignalSpy emptied(form.ListBox1->model(), &QAbstractItemModel::modelReset);
  OpenResultMenu();
  ASSERT_TRUE(form.ResultMenu->isVisible());
  ClickPastMenu(c.control(form), c.at, route);
  EXPECT_FALSE(form.ResultMenu->isVisible());
  // A spin arrow left held would step again after its delay.
  if (qobject_cast<const QToolButton*>(c.control(form)) != nullptr) {
    QTest::qWait(TSpinEdit::kRepeatDelayMs + 2 * TSpinEdit::kRepeatIntervalMs);
  }
  EXPECT_EQ(emptied.count(), c.name == std::string("Run") ? 1 : 0);
  const QAbstractButton* buttons[] = {form.Button1, form.CheckBox1, form.SpinEdit1->UpButton(),
                                      form.SpinEdit1->DownButton()};
  for (const QAbstractButton* button : buttons) {
    EXPECT_FALSE(button->isDown()) << button->metaObject()->className();
  }
  c.check(form);
  // The next click, with the menu closed, is an ordinary one.
  QTest::mouseClick(form.SpinEdit1->DownButton(), Qt::LeftButton);
  EXPECT_FALSE(form.SpinEdit1->DownButton()->isDown());
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ClickWhileMenuOpen,
    ::testing::Combine(
        ::testing::Values(
            ClickPastMenuCase{"Run", [](const TForm1& f) { return f.Button1; }, std::nullopt,
                              [](const TForm1& f) {
                                EXPECT_EQ(f.ListBox1->count(), 2);
                                EXPECT_EQ(f.Button1->text(), "Run");
                              }},
            ClickPastMenuCase{"FullList", [](const TForm1& f) { return f.CheckBox1; }, std::nullopt,
                              [](const TForm1& f) { EXPECT_TRUE(f.CheckBox1->isChecked()); }},
            ClickPastMenuCase{
                "UpArrow",
                [](const TForm1& f) -> const QWidget* { return f.SpinEdit1->UpButton(); },
                std::nullopt, [](const TForm1& f) { EXPECT_EQ(f.SpinEdit1->text(), "4"); }},
            ClickPastMenuCase{
                "Target", [](const TForm1& f) { return f.Edit2; }, std::nullopt,
                [](const TForm1& f) { EXPECT_EQ(QApplication::focusWidget(), f.Edit2); }},
            ClickPastMenuCase{
                "ResultLine",
                [](const TForm1& f) -> const QWidget* { return f.ListBox1->viewport(); },
                QPoint(20, 5),
                [](const TForm1& f) { EXPECT_EQ(f.ListBox1->selectedItems().size(), 1); }}),
        ::testing::Values(ReleaseGoes::ToTheWindow, ReleaseGoes::ToTheClosedMenu,
                          ReleaseGoes::Nowhere)),
    [](const auto& param_info) {
      return std::string(std::get<0>(param_info.param).name) + "_" +
             RouteName(std::get<1>(param_info.param));
    });

// The menu opened during a run holds nothing up: the run goes on while it
// is open, and a click on "Stop" closes it and stops the run, wherever the
// release of that click goes.
class MenuDuringARun : public MenuClickTest, public ::testing::WithParamInterface<ReleaseGoes> {};

TEST_P(MenuDuringARun, StopStops) {
  SetInputs("8", "12345678", "100");
  const QStringList all = EngineLines("12345678", 8, 100, false);
  // Were the menu to handle events in a loop of its own, the run would
  // stand still until this closed it.
  bool gaveUp = false;
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [&] {
    gaveUp = true;
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  safety.start(10000);

  int movesWithMenuOpen = 0;
  bool stopClicked = false, menuOpenAtStop = false, stoppedAtClick = false;
  int linesAtStop = -1;
  QObject context;
  QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &context, [&] {
    if (!form.ResultMenu->isVisible() || stopClicked) return;
    if (++movesWithMenuOpen < 20) return;
    stopClicked = true;
    QTimer::singleShot(0, [&] {
      menuOpenAtStop = form.ResultMenu->isVisible();
      ClickPastMenu(form.Button1, std::nullopt, GetParam());
      stoppedAtClick = !State.Running;
      linesAtStop = form.ListBox1->count();
    });
  });
  AtFirstLine([&] { OpenResultMenu(); });
  Click();
  EXPECT_FALSE(gaveUp);
  EXPECT_TRUE(menuOpenAtStop);
  EXPECT_TRUE(stoppedAtClick);
  EXPECT_FALSE(form.ResultMenu->isVisible());
  EXPECT_FALSE(form.Button1->isDown());
  ASSERT_GE(linesAtStop, 1);
  EXPECT_LT(linesAtStop, all.size());
  EXPECT_EQ(Lines(), all.mid(0, linesAtStop));
  ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(ReleaseRoutes, MenuDuringARun,
                         ::testing::Values(ReleaseGoes::ToTheWindow, ReleaseGoes::ToTheClosedMenu,
                                           ReleaseGoes::Nowhere),
                         [](const auto& param_info) { return RouteName(param_info.param); });

// Input the search cannot take: no run starts, the window stays idle and
// the reason shows as a tooltip at the control concerned.
struct RefusedCase {
  const char* name;
  QString count, digits;
  bool atSpinEdit;  // else at the digit text
  QString reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedInput : public WindowTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedInput, StaysIdleAndSaysWhy) {
  SetInputs("3", "123", "6");
  Click();
  const QStringList before = Lines();
  ASSERT_EQ(before.size(), 2);

  const RefusedCase& c = GetParam();
  form.move(0, 0);  // room for the tooltip beside every control
  SetInputs(c.count, c.digits, "6");
  QSignalSpy outer(form.ProgressBar2, &QProgressBar::valueChanged);
  Click();
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(outer.count(), 0);
  ExpectIdle();
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), c.reason);
  const QWidget* control =
      c.atSpinEdit ? static_cast<QWidget*>(form.SpinEdit1) : static_cast<QWidget*>(form.Edit1);
  const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
  const QWidget* tip = nullptr;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
  }
  ASSERT_NE(tip, nullptr);
  EXPECT_GE(tip->x(), at.left());
  EXPECT_LE(tip->x(), at.right());
  EXPECT_GE(tip->y(), at.bottom());
  QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedInput,
    ::testing::Values(RefusedCase{"CountAboveNine", "10", "1234567890", true, "Use 1 to 9 digits."},
                      RefusedCase{"TooFewDigits", "6", "12", false, "Type at least 6 digits."},
                      RefusedCase{"NoDigits", "4", "", false, "Type the digits to use."},
                      RefusedCase{"NotDigits", "6", "12a456", false, "Use only the digits 0 to 9."},
                      RefusedCase{"BlankInside", "3", "1 3", false, "Use only the digits 0 to 9."}),
    NameOf);

}  // namespace
}  // namespace numerast
