#include "window/targets_window.h"

#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QListView>
#include <QListWidget>
#include <QLogValueAxis>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "qt_printers.h"
#include "search/summary_text.h"
#include "search/table_view.h"
#include "window/main_window.h"
#include "window/spin_edit.h"
#include "window/table_computer.h"
#include "window/table_export.h"
#include "window/target_table_model.h"
#include "window/unreached_copy.h"
#include "window/unreached_model.h"
#include "window/ways_chart.h"
#include "window/ways_columns.h"

namespace numerast {
namespace {

// Test names from the name of each case.
constexpr auto NameOf = [](const auto& param_info) { return std::string(param_info.param.name); };

using namespace std::chrono_literals;

const QStringList kDefaultLines = {
    "((1+(2/3))*(4+56))",       "(((-1)+((23-4)*5))+6)",    "((-(1-((23-4)*5)))+6)",
    "(-((1-((23-4)*5))-6))",    "(1+(((2+3)+4)*(5+6)))",    "(((-1)*2)+(((3*4)+5)*6))",
    "((-1)*(2-(((3*4)+5)*6)))", "((((((-1)*2)/3)+4)*5)*6)", "((-1)*(2+((3-(4*5))*6)))",
    "(((-1)*2)-((3-(4*5))*6))", "((((-1)*((2/3)-4))*5)*6)"};

constexpr int kWaitMs = 60000;  // for a table; the tables here take well under a second

constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();

class TargetsWindowTest : public ::testing::Test {
 protected:
  // Four digits: the table the window computes when it opens is quick.
  TargetsWindowTest() {
    form.SpinEdit1->setText("4");
    Form1 = &form;
    form.show();
    form.activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(&form));
  }
  ~TargetsWindowTest() override { Form1 = nullptr; }

  // Opens the targets window with Ctrl+T in the main window and waits for
  // the table it computes at once.
  TargetsWindow& Open() {
    QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
    TargetsWindow* window = form.Targets();
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    WaitForTable(*window);
    return *window;
  }

  // The table of digits over from..to, with the usual rules.
  static TableRequest Range(std::string digits, std::int32_t from, std::int32_t to) {
    TableRequest r;
    r.digits = std::move(digits);
    r.from = from;
    r.to = to;
    return r;
  }

  // Sets the targets window's inputs and computes, waiting for the table.
  void Compute(TargetsWindow& w, const TableRequest& r, bool wait = true) {
    w.digitsEdit->setText(QString::fromStdString(r.digits));
    w.countBox->setValue(static_cast<int>(r.digits.size()));
    w.fullListBox->setChecked(r.fullList);
    w.fromBox->setValue(r.from);
    w.toBox->setValue(r.to);
    w.exactBox->setChecked(r.rules.exact);
    w.noLeadingMinusBox->setChecked(!r.rules.leadingMinus);
    for (std::size_t code = 0; code < w.signBoxes.size(); ++code)
      w.signBoxes[code]->setChecked((r.rules.signs >> code) & 1U);
    QSignalSpy shown(&w, &TargetsWindow::TableShown);
    QTest::mouseClick(w.computeButton, Qt::LeftButton);
    if (wait) {
      EXPECT_TRUE(shown.wait(kWaitMs));
    }
  }

  static void WaitForTable(TargetsWindow& w) {
    QSignalSpy shown(&w, &TargetsWindow::TableShown);
    if (w.Computer().Computing()) {
      EXPECT_TRUE(shown.wait(kWaitMs));
    }
    EXPECT_FALSE(w.Computer().Computing());
  }

  // Waits until the worker has nothing left to do.
  static bool WaitIdle(TargetsWindow& w) {
    QSignalSpy idle(&w.Computer(), &TableComputer::Idle);
    return w.Computer().InFlight() == 0 || idle.wait(kWaitMs);
  }

  // A table long enough to be stopped: nine digits over every 32-bit target.
  static TableRequest LongTable() { return Range("123456789", kLowest, kHighest); }

  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < form.ListBox1->count(); ++i) lines << form.ListBox1->item(i)->text();
    return lines;
  }

  TForm1 form;
};

TEST_F(TargetsWindowTest, ComputesWithPowersOnlyWhenExact) {
  TargetsWindow& w = Open();
  WaitForTable(w);
  QCheckBox* power = w.signBoxes[static_cast<std::size_t>(OperatorCode::Power)];
  TableRequest r;
  r.digits = "22";
  r.from = 4;
  r.to = 4;
  r.rules.exact = true;
  r.rules.signs = AllSigns | PowerSign;
  Compute(w, r);
  EXPECT_TRUE(power->isEnabled());
  ASSERT_NE(w.Shown(), nullptr);
  EXPECT_EQ(w.Shown()->request.rules.signs, AllSigns | PowerSign);
  ASSERT_EQ(w.Shown()->table.rows.size(), 1U);
  EXPECT_EQ(w.Shown()->table.rows[0].count, 4U);  // (2+2), (2*2), (2^2), ((-2)^2)
  // Exact off: ^ is cleared and left out.
  QTest::mouseClick(w.exactBox, Qt::LeftButton);
  EXPECT_FALSE(power->isEnabled());
  EXPECT_FALSE(power->isChecked());
}

TEST_F(TargetsWindowTest, OpensWithTheMainWindowsSettingsAndComputes) {
  form.SpinEdit1->setText("4");
  form.Edit1->setText("98765");
  QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
  TargetsWindow& w = Open();
  EXPECT_EQ(w.windowTitle(), "Numerast targets");
  EXPECT_EQ(w.digitsEdit->text(), "98765");
  EXPECT_EQ(w.countBox->value(), 4);
  EXPECT_TRUE(w.fullListBox->isChecked());
  EXPECT_EQ(w.fromBox->value(), 0);
  EXPECT_EQ(w.toBox->value(), 1000);
  EXPECT_FALSE(w.exactBox->isChecked());
  EXPECT_FALSE(w.noLeadingMinusBox->isChecked());
  QString signs;
  for (const QCheckBox* box : w.signBoxes) {
    EXPECT_EQ(box->isChecked(), box->text() != "^");
    signs += box->text();
  }
  EXPECT_EQ(signs, "+-*/^");
  // ^ waits for Exact, and says so.
  QCheckBox* power = w.signBoxes[static_cast<std::size_t>(OperatorCode::Power)];
  EXPECT_FALSE(power->isEnabled());
  EXPECT_TRUE(power->toolTip().startsWith("Powers need Exact"));

  ASSERT_NE(w.Shown(), nullptr);
  const TableRequest& r = w.Shown()->request;
  EXPECT_EQ(r.digits, "9876");
  EXPECT_EQ(r.from, 0);
  EXPECT_EQ(r.to, 1000);
  EXPECT_TRUE(r.fullList);
  EXPECT_TRUE(r.rules.IsDefault());
  EXPECT_FALSE(w.stopButton->isEnabled());

  // Open again while it is open: it comes to the front and computes nothing.
  QSignalSpy shown(&w, &TargetsWindow::TableShown);
  QAction* fromMenu = nullptr;
  for (QAction* action : form.ResultMenu->actions()) {
    if (action->text() == "Targets...") fromMenu = action;
  }
  ASSERT_NE(fromMenu, nullptr);
  fromMenu->trigger();
  EXPECT_EQ(form.Targets(), &w);
  EXPECT_FALSE(w.Computer().Computing());

  // Closed and opened again: the main window's settings anew.
  w.close();
  form.SpinEdit1->setText("3");
  fromMenu->trigger();
  EXPECT_EQ(w.countBox->value(), 3);
  EXPECT_TRUE(w.isVisible());
  WaitForTable(w);
  EXPECT_EQ(w.Shown()->request.digits, "987");
}

// The window shows the engine's rows for the same settings, in the table and
// in the chart.
struct TableCase {
  const char* name;
  std::string digits;
  std::int32_t from, to;
  bool fullList = false;
  Rules rules = {};
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class Tables : public TargetsWindowTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(Tables, ShowTheEnginesRows) {
  const TableCase& c = GetParam();
  TableRequest request = Range(c.digits, c.from, c.to);
  request.fullList = c.fullList;
  request.rules = c.rules;
  // The command's table on one thread; the window's on the engine's pool,
  // one worker per core from ParallelDigits on.
  request.threads = 1;
  const TargetTable expected = ComputeTargetTable(request);

  form.ShowTargets();
  TargetsWindow& w = *form.Targets();
  WaitForTable(w);
  Compute(w, request);
  ASSERT_NE(w.Shown(), nullptr);
  EXPECT_EQ(w.Shown()->request.rules.signs, c.rules.signs);
  EXPECT_EQ(w.Shown()->request.rules.exact, c.rules.exact);
  EXPECT_EQ(w.Shown()->request.rules.leadingMinus, c.rules.leadingMinus);
  EXPECT_EQ(w.Shown()->request.threads, 0U) << "every core";

  ASSERT_EQ(w.model->rowCount(), static_cast<int>(expected.rows.size()));
  for (std::size_t i = 0; i < expected.rows.size(); ++i) {
    const int row = static_cast<int>(i);
    EXPECT_EQ(w.model->data(w.model->index(row, 0), Qt::DisplayRole).toInt(),
              expected.rows[i].target);
    EXPECT_EQ(w.model->data(w.model->index(row, 1), Qt::DisplayRole).toULongLong(),
              expected.rows[i].count);
    EXPECT_EQ(w.model->data(w.model->index(row, 2), Qt::DisplayRole).toString().toStdString(),
              expected.rows[i].line);
  }

  // Every target of these narrow ranges has a column of its own.
  const auto* ways = w.chart->WaysSeries();
  ASSERT_EQ(ways->count(), static_cast<int>(expected.rows.size()));
  for (int i = 0; i < ways->count(); ++i) {
    EXPECT_EQ(ways->at(i),
              QPointF(expected.rows[static_cast<std::size_t>(i)].target,
                      static_cast<double>(expected.rows[static_cast<std::size_t>(i)].count)));
  }
  EXPECT_EQ(w.chart->UnreachedSeries()->count(),
            c.to - c.from + 1 - static_cast<int>(expected.rows.size()));

  // The status line says what the command's summary says, in the window's
  // locale.
  EXPECT_EQ(w.summaryLabel->text().toStdString(),
            TableSummaryText(Summarize(expected, c.from, c.to), c.from, c.to, w.Shown()->seconds,
                             LocaleNumberStyle(QLocale())));

  // The targets nothing reaches, as the command's --unreached lists them.
  std::vector<std::int64_t> unreached;
  for (std::int64_t t = c.from, k = 0; t <= c.to; ++t) {
    if (k < static_cast<std::int64_t>(expected.rows.size()) &&
        expected.rows[static_cast<std::size_t>(k)].target == t) {
      ++k;
    } else {
      unreached.push_back(t);
    }
  }
  ASSERT_EQ(w.unreachedModel->rowCount(), static_cast<int>(unreached.size()));
  for (std::size_t i = 0; i < unreached.size(); ++i) {
    const QModelIndex index = w.unreachedModel->index(static_cast<int>(i));
    EXPECT_EQ(w.unreachedModel->data(index, Qt::DisplayRole).toLongLong(), unreached[i]);
    EXPECT_EQ(w.unreachedModel->RowOf(unreached[i]), static_cast<int>(i));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Tables,
    ::testing::Values(TableCase{"SixDigits", "123456", 0, 120},
                      TableCase{"FullListAroundZero", "1234", -30, 30, true},
                      TableCase{"OneTarget", "5", -5, -5},
                      TableCase{"NothingReached", "11", 50, 60},
                      TableCase{"Exact", "123456", 0, 50, false, {true, true, AllSigns}},
                      TableCase{"NoLeadingMinus", "1234", -20, 20, false, {false, false, AllSigns}},
                      TableCase{"PlusAndMinus", "1234567", 90, 110, false, {false, true, 0x3}},
                      TableCase{"SevenDigitsOnEveryCore", "7654321", 0, 200},
                      TableCase{"EightExact", "12345678", -50, 150, false, {true, true, AllSigns}}),
    NameOf);

// Input that cannot make a table: nothing is computed, and the reason shows
// at the control concerned and in the status line.
struct RefusedCase {
  const char* name;
  QString digits;
  int count;
  std::int32_t from, to;
  int signsOff;  // how many of the sign boxes to clear, from the first
  QString reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public TargetsWindowTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, ComputesNothingAndSaysWhy) {
  const RefusedCase& c = GetParam();
  TargetsWindow& w = Open();
  const ComputedTable* before = w.Shown();
  w.move(0, 0);
  w.digitsEdit->setText(c.digits);
  w.countBox->setValue(c.count);
  w.fromBox->setValue(c.from);
  w.toBox->setValue(c.to);
  for (int i = 0; i < c.signsOff; ++i) w.signBoxes[static_cast<std::size_t>(i)]->setChecked(false);
  QTest::mouseClick(w.computeButton, Qt::LeftButton);
  EXPECT_FALSE(w.Computer().Computing());
  EXPECT_EQ(w.Computer().InFlight(), 0);
  EXPECT_EQ(w.Shown(), before);
  EXPECT_EQ(w.summaryLabel->text(), c.reason);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), c.reason);
  QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Refused,
    ::testing::Values(RefusedCase{"TooFewDigits", "12", 6, 0, 10, 0, "Type at least 6 digits."},
                      RefusedCase{"NotDigits", "12a456", 6, 0, 10, 0,
                                  "Use only the digits 0 to 9."},
                      RefusedCase{"RangeUpsideDown", "123", 3, 5, 4, 0,
                                  "The last target must not be below the first."},
                      RefusedCase{"NoSigns", "123", 3, 0, 10, 4, "Allow at least one sign."}),
    NameOf);

// Stop during a table: nothing of it is shown, the worker winds down, and
// the next table is computed as usual.
TEST_F(TargetsWindowTest, StopDuringATable) {
  TargetsWindow& w = Open();
  const ComputedTable* before = w.Shown();
  QSignalSpy progress(&w.Computer(), &TableComputer::Progressed);
  QSignalSpy shown(&w, &TargetsWindow::TableShown);
  Compute(w, LongTable(), false);
  EXPECT_TRUE(w.stopButton->isEnabled());
  ASSERT_TRUE(progress.count() > 0 || progress.wait(kWaitMs));
  QTest::mouseClick(w.stopButton, Qt::LeftButton);
  EXPECT_FALSE(w.Computer().Computing());
  EXPECT_FALSE(w.stopButton->isEnabled());
  EXPECT_EQ(w.progressBar->value(), 0);
  EXPECT_FALSE(w.progressBar->isVisible());
  // The table still shown is the one before, and the status line says so.
  EXPECT_TRUE(w.summaryLabel->text().startsWith(
      "Stopped. Shown: the previous table, 1234 over 0 to " + QLocale().toString(1000) + ": "))
      << w.summaryLabel->text().toStdString();
  EXPECT_TRUE(w.summaryLabel->text().endsWith(QString::fromStdString(
      TableSummaryText(before->summary, 0, 1000, before->seconds, LocaleNumberStyle(QLocale())))));
  // The range boxes show the range of the table shown, not the stopped one.
  EXPECT_EQ(w.fromBox->value(), 0);
  EXPECT_EQ(w.toBox->value(), 1000);
  EXPECT_FALSE(w.chart->OutOfDate());
  EXPECT_TRUE(WaitIdle(w));
  QTest::qWait(20);  // anything still queued
  EXPECT_EQ(shown.count(), 0);
  EXPECT_EQ(w.Shown(), before);

  const TableRequest small = Range("123", 0, 10);
  Compute(w, small);
  EXPECT_EQ(w.Shown()->table.rows.size(), ComputeTargetTable(small).rows.size());
}

// A new table while one is being computed: only the new one is shown.
TEST_F(TargetsWindowTest, ComputeDuringATableReplacesIt) {
  TargetsWindow& w = Open();
  QSignalSpy shown(&w, &TargetsWindow::TableShown);
  Compute(w, LongTable(), false);
  const TableRequest small = Range("1234", 0, 20);
  Compute(w, small);
  EXPECT_EQ(shown.count(), 1);
  EXPECT_EQ(w.Shown()->request.digits, "1234");
  EXPECT_TRUE(WaitIdle(w));
}

// The main window's run goes on the window's thread while the worker
// computes, and lists its usual lines.
TEST_F(TargetsWindowTest, MainWindowRunDuringATable) {
  TargetsWindow& w = Open();
  Compute(w, LongTable(), false);
  ASSERT_TRUE(w.Computer().Computing());
  form.SpinEdit1->setText("6");
  form.Edit1->setText("123456");
  QTest::mouseClick(form.Button1, Qt::LeftButton);  // returns when the run is over
  EXPECT_EQ(Lines(), kDefaultLines);
  EXPECT_EQ(form.Button1->text(), "Run");
  EXPECT_TRUE(w.Computer().Computing());
  QTest::mouseClick(w.stopButton, Qt::LeftButton);
  EXPECT_TRUE(WaitIdle(w));
}

// Closing the targets window stops its table.
TEST_F(TargetsWindowTest, CloseDuringATableStopsIt) {
  TargetsWindow& w = Open();
  QSignalSpy shown(&w, &TargetsWindow::TableShown);
  Compute(w, LongTable(), false);
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.Computer().Computing());
  EXPECT_TRUE(WaitIdle(w));
  EXPECT_EQ(shown.count(), 0);
}

// Closing the main window during a table ends the program: the targets
// window closes with it and its table stops.
TEST_F(TargetsWindowTest, ClosingTheMainWindowEndsTheProgram) {
  TargetsWindow& w = Open();
  Compute(w, LongTable(), false);
  bool gaveUp = false;
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [&] {
    gaveUp = true;
    QCoreApplication::quit();
  });
  safety.start(20000);
  QTimer::singleShot(0, [&] { form.close(); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(gaveUp);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.Computer().Computing());
  EXPECT_TRUE(WaitIdle(w));
}

// The windows go while the worker computes: the worker is stopped and its
// thread joined before anything it uses goes.
TEST(TargetsWindowLifetime, DestroyedDuringATable) {
  auto form = std::make_unique<TForm1>();
  form->show();
  form->ShowTargets();
  TargetsWindow& w = *form->Targets();
  w.digitsEdit->setText("123456789");
  w.countBox->setValue(9);
  w.fromBox->setValue(kLowest);
  w.toBox->setValue(kHighest);
  QSignalSpy progress(&w.Computer(), &TableComputer::Progressed);
  w.Compute();
  ASSERT_TRUE(progress.wait(kWaitMs));
  form.reset();
}

// Picking a target on the chart shows its first line and puts it into the
// main window's target box, as if typed there.
TEST_F(TargetsWindowTest, ClickOnTheChartPicksATarget) {
  TargetsWindow& w = Open();
  TableRequest r = Range("123456", 90, 200);
  Compute(w, r);
  form.Edit2->setText("5");
  QTest::mouseClick(w.chart->viewport(), Qt::LeftButton, Qt::NoModifier, w.chart->PointAt(100));
  EXPECT_EQ(w.pickedLabel->text(), "Target 100: 11 ways, first ((1+(2/3))*(4+56))");
  EXPECT_EQ(form.Edit2->text(), "100");
  EXPECT_EQ(State.Target, 100);
  const QModelIndexList selected = w.tableView->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(w.model->RowAt(selected[0].row()).target, 100);

  ASSERT_EQ(w.chart->WaysOf(184), 0U);  // the first positive target six digits miss
  QTest::mouseClick(w.chart->viewport(), Qt::LeftButton, Qt::NoModifier, w.chart->PointAt(184));
  EXPECT_EQ(w.pickedLabel->text(), "Target 184: not reached");
  EXPECT_EQ(State.Target, 184);

  // Enter (or a double click) on a row of the table picks its target too.
  const int row = w.model->RowOf(95);
  ASSERT_GE(row, 0);
  w.tableView->setFocus();
  w.tableView->setCurrentIndex(w.model->index(row, 0));
  QTest::keyClick(w.tableView, Qt::Key_Return);
  EXPECT_EQ(State.Target, 95);
}

TEST_F(TargetsWindowTest, FewestBracketsSwitchesTheTablesLines) {
  TargetsWindow& w = Open();
  TableRequest r = Range("123456", 100, 100);
  Compute(w, r);
  EXPECT_FALSE(w.fewestBracketsBox->isChecked());
  const QModelIndex line = w.model->index(0, TargetTableModel::kLine);
  EXPECT_EQ(w.model->data(line, Qt::DisplayRole).toString(), "((1+(2/3))*(4+56))");
  QTest::mouseClick(w.fewestBracketsBox, Qt::LeftButton);
  EXPECT_TRUE(w.fewestBracketsBox->isChecked());
  EXPECT_EQ(w.model->data(line, Qt::DisplayRole).toString(), "(1+2/3)*(4+56)");
  w.Pick(100);
  EXPECT_EQ(w.pickedLabel->text(), "Target 100: 11 ways, first (1+2/3)*(4+56)");
  // A new table keeps the switch.
  r.from = 90;
  Compute(w, r);
  const QModelIndex hundred = w.model->index(w.model->RowOf(100), TargetTableModel::kLine);
  EXPECT_EQ(w.model->data(hundred, Qt::DisplayRole).toString(), "(1+2/3)*(4+56)");
  QTest::mouseClick(w.fewestBracketsBox, Qt::LeftButton);
  EXPECT_EQ(w.model->data(hundred, Qt::DisplayRole).toString(), "((1+(2/3))*(4+56))");
}

TEST_F(TargetsWindowTest, HoverTellsTargetAndWays) {
  TargetsWindow& w = Open();
  TableRequest r = Range("123456", 90, 200);
  Compute(w, r);
  const auto moveTo = [&](std::int64_t target) {
    const QPoint at = w.chart->PointAt(target);
    QMouseEvent move(QEvent::MouseMove, at, w.chart->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.chart->viewport(), &move);
  };
  moveTo(100);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "Target 100: 11 ways");
  moveTo(184);
  EXPECT_EQ(QToolTip::text(), "Target 184: not reached");
  QToolTip::hideText();
}

TEST_F(TargetsWindowTest, DragZoomsInAndWholeRangeZoomsOut) {
  TargetsWindow& w = Open();  // 0 to 1000
  EXPECT_FALSE(w.wholeRangeButton->isEnabled());
  QWidget* plot = w.chart->viewport();
  QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, w.chart->PointAt(200));
  QTest::mouseMove(plot, w.chart->PointAt(300));
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, w.chart->PointAt(400));
  // The pixels of the chart are coarser than its targets.
  EXPECT_NEAR(static_cast<double>(w.chart->First()), 200, 3);
  EXPECT_NEAR(static_cast<double>(w.chart->Last()), 400, 3);
  EXPECT_TRUE(w.wholeRangeButton->isEnabled());
  EXPECT_EQ(w.chart->WaysSeries()->count(),
            static_cast<int>(ColumnsOf(w.Shown()->table.rows, w.chart->First(), w.chart->Last(),
                                       WaysChart::kColumns)
                                 .reached.size()));
  QTest::mouseClick(w.wholeRangeButton, Qt::LeftButton);
  EXPECT_EQ(w.chart->First(), 0);
  EXPECT_EQ(w.chart->Last(), 1000);
  EXPECT_FALSE(w.wholeRangeButton->isEnabled());
}

// The scale each table starts with follows the span of its ways; either way
// the targets not reached are marked below the baseline of the stems.
TEST_F(TargetsWindowTest, LogScaleKeepsTheUnreachedBelowTheBaseline) {
  TargetsWindow& w = Open();
  // The vertical axis the curve is drawn on; the only one shown.
  const auto yAxis = [&]() -> QAbstractAxis* {
    QAbstractAxis* used = nullptr;
    for (QAbstractAxis* axis : w.chart->chart()->axes(Qt::Vertical)) {
      const bool attached = w.chart->WaysSeries()->attachedAxes().contains(axis);
      EXPECT_EQ(axis->isVisible(), attached);
      EXPECT_EQ(w.chart->UnreachedSeries()->attachedAxes().contains(axis), attached);
      EXPECT_EQ(w.chart->StemSeries()->attachedAxes().contains(axis), attached);
      if (attached) {
        EXPECT_EQ(used, nullptr);
        used = axis;
      }
    }
    return used;
  };
  // From 1 way to hundreds.
  const TableRequest wide = Range("123456", 0, 300);
  Compute(w, wide);
  ASSERT_TRUE(WantsLogScale(w.Shown()->table.rows));
  EXPECT_TRUE(w.logScaleBox->isChecked());
  EXPECT_TRUE(w.chart->LogScale());
  ASSERT_GT(w.chart->UnreachedSeries()->count(), 0);
  const auto checkLog = [&] {
    ASSERT_NE(yAxis(), nullptr);
    EXPECT_EQ(yAxis()->type(), QAbstractAxis::AxisTypeLogValue);
    const double bottom = static_cast<QLogValueAxis*>(yAxis())->min();
    EXPECT_GT(bottom, 0.0);
    EXPECT_LT(w.chart->Baseline(), 1.0);
    EXPECT_GT(w.chart->UnreachedSeries()->at(0).y(), bottom);
    EXPECT_LT(w.chart->UnreachedSeries()->at(0).y(), w.chart->Baseline());
  };
  checkLog();
  QTest::mouseClick(w.logScaleBox, Qt::LeftButton);
  ASSERT_NE(yAxis(), nullptr);
  EXPECT_EQ(yAxis()->type(), QAbstractAxis::AxisTypeValue);
  EXPECT_EQ(w.chart->Baseline(), 0.0);
  EXPECT_LT(w.chart->UnreachedSeries()->at(0).y(), 0.0);
  EXPECT_GT(w.chart->UnreachedSeries()->at(0).y(), static_cast<QValueAxis*>(yAxis())->min());
  QTest::mouseClick(w.logScaleBox, Qt::LeftButton);
  checkLog();

  // A table whose ways stay within two decades starts linear.
  TableRequest r = Range("123", 0, 30);
  Compute(w, r);
  ASSERT_FALSE(WantsLogScale(w.Shown()->table.rows));
  EXPECT_FALSE(w.logScaleBox->isChecked());
  EXPECT_EQ(yAxis()->type(), QAbstractAxis::AxisTypeValue);
}

// The header sorts the table; the most ways come first when sorted down.
TEST_F(TargetsWindowTest, SortByWays) {
  TargetsWindow& w = Open();
  w.tableView->sortByColumn(TargetTableModel::kWays, Qt::DescendingOrder);
  const TableSummary& summary = w.Shown()->summary;
  ASSERT_TRUE(summary.mostWays);
  EXPECT_EQ(w.model->RowAt(0).target, summary.mostWays->target);
  EXPECT_EQ(w.model->RowAt(0).count, summary.mostWays->count);
}

TEST_F(TargetsWindowTest, SavesTableAndChart) {
  TargetsWindow& w = Open();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(w.SaveTable(dir.filePath("t.csv")));
  QFile csv(dir.filePath("t.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(csv.readAll()), TableCsv(*w.model));
  EXPECT_TRUE(w.SaveChartAs(dir.filePath("c.png")));
  EXPECT_FALSE(QImage(dir.filePath("c.png")).isNull());
  EXPECT_TRUE(w.SaveChartAs(dir.filePath("c.svg")));
  QFile svg(dir.filePath("c.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  // The saved chart says what it shows; the window's chart has no title.
  EXPECT_EQ(w.ChartTitle(), "Ways per target: 1234 (4 digits), signs +-*/, leading minus, within " +
                                QLocale().toString(0.00001, 'f', 5) + "; targets 0 to " +
                                QLocale().toString(1000));
  const QString drawing = QString::fromUtf8(svg.readAll());
  EXPECT_TRUE(drawing.contains("<title>" + w.ChartTitle() + "</title>"));
  // Shown as text above the chart.
  EXPECT_TRUE(drawing.contains(">" + w.ChartTitle().toHtmlEscaped() + "</text>"));
  EXPECT_TRUE(w.chart->chart()->title().isEmpty());

  EXPECT_FALSE(w.SaveTable(dir.filePath("missing/t.csv")));
  EXPECT_TRUE(w.summaryLabel->text().startsWith("Could not write t.csv"));
  QToolTip::hideText();

  // The file dialog holds up nothing: asking returns at once.
  w.AskSaveTable();
  auto* dialog = w.findChild<QFileDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->defaultSuffix(), "csv");
  dialog->reject();
}

// While a new table is computed the one shown is marked out of date and picks
// nothing; the bar shows only then; a new table starts at its top.
TEST_F(TargetsWindowTest, TheTableShownWhileANewOneIsComputed) {
  TargetsWindow& w = Open();
  EXPECT_FALSE(w.progressBar->isVisible());
  EXPECT_FALSE(w.chart->OutOfDate());
  w.tableView->scrollToBottom();
  ASSERT_GT(w.tableView->verticalScrollBar()->value(), 0);

  Compute(w, LongTable(), false);
  EXPECT_TRUE(w.progressBar->isVisible());
  EXPECT_TRUE(w.chart->OutOfDate());
  EXPECT_EQ(w.chart->chart()->title(), "Out of date: a new table is being computed");
  form.Edit2->setText("5");
  QTest::mouseClick(w.chart->viewport(), Qt::LeftButton, Qt::NoModifier, w.chart->PointAt(100));
  EXPECT_EQ(form.Edit2->text(), "5");
  EXPECT_TRUE(w.pickedLabel->text().isEmpty());

  TableRequest r = Range("12345", 0, 500);
  Compute(w, r);
  EXPECT_FALSE(w.progressBar->isVisible());
  EXPECT_FALSE(w.chart->OutOfDate());
  EXPECT_TRUE(w.chart->chart()->title().isEmpty());
  EXPECT_EQ(w.tableView->verticalScrollBar()->value(), 0);
  QTest::mouseClick(w.chart->viewport(), Qt::LeftButton, Qt::NoModifier, w.chart->PointAt(100));
  EXPECT_EQ(form.Edit2->text(), "100");
  EXPECT_TRUE(WaitIdle(w));
}

// Stopped before any table was shown: the status line says nothing is.
TEST_F(TargetsWindowTest, StopWithNoTableShown) {
  form.SpinEdit1->setText("9");
  form.Edit1->setText("123456789");
  form.ShowTargets();  // computes the nine digits' table at once
  TargetsWindow& w = *form.Targets();
  ASSERT_TRUE(w.Computer().Computing());
  EXPECT_FALSE(w.chart->OutOfDate());  // nothing to be out of date
  QTest::mouseClick(w.stopButton, Qt::LeftButton);
  EXPECT_EQ(w.Shown(), nullptr);
  EXPECT_EQ(w.summaryLabel->text(), "Stopped. No table shown.");
  EXPECT_TRUE(WaitIdle(w));
}

// "Go to target" selects the target's row, in the table or in the list of
// targets not reached, and centres the chart on it; zooming brings the
// table along.
TEST_F(TargetsWindowTest, GoToTargetAndZoomInStep) {
  TargetsWindow& w = Open();
  TableRequest r = Range("123456", 0, 2000);
  Compute(w, r);
  const auto goTo = [&](const QString& text) {
    w.goToEdit->setText(text);
    QTest::keyClick(w.goToEdit, Qt::Key_Return);
  };
  const auto centre = [&] { return (w.chart->First() + w.chart->Last()) / 2; };

  ASSERT_GT(w.chart->WaysOf(900), 0U);
  goTo("900");
  EXPECT_EQ(w.listTabs->currentWidget(), w.tableView);
  ASSERT_EQ(w.tableView->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(w.model->RowAt(w.tableView->selectionModel()->selectedRows()[0].row()).target, 900);
  EXPECT_NEAR(static_cast<double>(centre()), 900, 1);
  EXPECT_EQ(w.chart->Last() - w.chart->First() + 1, WaysChart::kMarkedPoints);
  EXPECT_TRUE(w.pickedLabel->text().startsWith("Target 900: "));

  ASSERT_EQ(w.chart->WaysOf(184), 0U);
  goTo(" 184");
  EXPECT_EQ(w.listTabs->currentWidget(), w.unreachedView);
  EXPECT_EQ(w.unreachedModel->TargetAt(w.unreachedView->currentIndex().row()), 184);
  EXPECT_NEAR(static_cast<double>(centre()), 184, 1);
  EXPECT_EQ(w.pickedLabel->text(), "Target 184: not reached");

  // Near an end the chart stays within the range.
  goTo("1995");
  EXPECT_EQ(w.chart->Last(), 2000);
  EXPECT_EQ(w.chart->Last() - w.chart->First() + 1, WaysChart::kMarkedPoints);

  const std::int64_t firstShown = w.chart->First();
  for (const QString& bad : {QString("abc"), QString("2001"), QString("-1")}) {
    goTo(bad);
    EXPECT_EQ(w.chart->First(), firstShown) << bad.toStdString();
    EXPECT_EQ(QToolTip::text(), w.summaryLabel->text());
  }
  QToolTip::hideText();

  // Zooming scrolls the table to the first target the chart shows.
  w.listTabs->setCurrentWidget(w.tableView);
  w.chart->ShowTargets(602, 700);  // 123456 reaches 601 and 606
  const int top = w.tableView->rowAt(0);
  ASSERT_GE(top, 0);
  EXPECT_EQ(w.model->RowAt(top).target, 606);
  // A row chosen beyond the zoomed part brings the chart along.
  const int later = w.model->RowOf(900) + 1;  // not the current row
  w.tableView->setCurrentIndex(w.model->index(later, 0));
  EXPECT_NEAR(static_cast<double>(centre()), w.model->RowAt(later).target, 1);
  EXPECT_EQ(w.chart->Last() - w.chart->First(), 700 - 602);
  w.chart->ShowWholeRange();
  EXPECT_EQ(w.tableView->rowAt(0), 0);
}

// Numbers as the user's locale writes them: the range boxes alike, the
// table, the summary.
TEST_F(TargetsWindowTest, NumbersInTheUsersLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TargetsWindow& w = Open();
  TableRequest r = Range("123456", -1000, 2000);
  Compute(w, r);
  w.fromBox->setValue(kLowest);
  w.toBox->setValue(kHighest);
  EXPECT_EQ(w.fromBox->text(), "-2,147,483,648");
  EXPECT_EQ(w.toBox->text(), "2,147,483,647");
  w.fromBox->setValue(-1000);
  w.toBox->setValue(1000);
  EXPECT_EQ(w.fromBox->text(), "-1,000");
  EXPECT_EQ(w.toBox->text(), "1,000");
  EXPECT_TRUE(w.summaryLabel->text().contains(" of 3,001 targets reached"))
      << w.summaryLabel->text().toStdString();
  const int row = w.model->rowCount() - 1;
  const std::int32_t target = w.model->RowAt(row).target;
  ASSERT_GE(target, 1000);
  // Item views hand their delegates a locale without group separators.
  const auto* delegate = qobject_cast<QStyledItemDelegate*>(w.tableView->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  QLocale viewLocale = w.tableView->locale();
  viewLocale.setNumberOptions(QLocale::OmitGroupSeparator);
  EXPECT_EQ(
      delegate->displayText(w.model->data(w.model->index(row, 0), Qt::DisplayRole), viewLocale),
      QStringLiteral("%1,%2").arg(target / 1000).arg(target % 1000, 3, 10, QLatin1Char('0')));
  EXPECT_EQ(w.chart->Describe(1000), "Target 1,000: not reached");
  TargetTableModel nine;
  nine.SetRows(std::make_shared<const std::vector<TargetRow>>(
      std::vector<TargetRow>{{0, 167372, "(1/23456789)"}}));
  EXPECT_EQ(delegate->displayText(
                nine.data(nine.index(0, TargetTableModel::kWays), Qt::DisplayRole), viewLocale),
            "167,372");
  EXPECT_EQ(w.unreachedView->itemDelegate()->metaObject(), delegate->metaObject());
  QLocale::setDefault(before);
}

// The chart draws one mark per target on a stem that drops to the baseline:
// no line passes over a target nothing reaches.
struct ChartCase {
  const char* name;
  std::vector<TargetRow> rows;
  std::int32_t from, to;
  bool log;
  std::vector<std::int64_t> unreached;
};

void PrintTo(const ChartCase& c, std::ostream* os) { *os << c.name; }

class Chart : public ::testing::TestWithParam<ChartCase> {};

// The point of a chart's viewport at a target and a number of ways.
QPoint ViewportPoint(const WaysChart& chart, double target, double ways) {
  const QPointF inChart = chart.chart()->mapToPosition(QPointF(target, ways), chart.WaysSeries());
  return chart.mapFromScene(chart.chart()->mapToScene(inChart));
}

// Whether a pixel of the stems' blue is at a point or beside it.
bool BlueNear(const QImage& image, QPoint at) {
  for (int dx = -1; dx <= 1; ++dx) {
    const QColor pixel = image.pixelColor(at.x() + dx, at.y());
    if (pixel.blue() > pixel.red() + 40) return true;
  }
  return false;
}

// The highest value of the vertical axis shown: the top of the plot.
double TopOfPlot(const WaysChart& chart) {
  for (QAbstractAxis* axis : chart.chart()->axes(Qt::Vertical)) {
    if (!axis->isVisible()) continue;
    if (const auto* log = qobject_cast<QLogValueAxis*>(axis)) return log->max();
    return qobject_cast<QValueAxis*>(axis)->max();
  }
  return 0;
}

// The lowest value of the vertical axis shown: the bottom of the plot.
double BottomOfPlot(const WaysChart& chart) {
  for (QAbstractAxis* axis : chart.chart()->axes(Qt::Vertical)) {
    if (!axis->isVisible()) continue;
    if (const auto* log = qobject_cast<QLogValueAxis*>(axis)) return log->min();
    return qobject_cast<QValueAxis*>(axis)->min();
  }
  ADD_FAILURE() << "no vertical axis shown";
  return 0;
}

TEST_P(Chart, OneMarkPerTargetAndNothingBetween) {
  const ChartCase& c = GetParam();
  WaysChart chart;
  chart.resize(600, 300);
  chart.show();  // the legend lays out its markers
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  chart.SetLogScale(c.log);
  chart.SetTable(std::make_shared<const std::vector<TargetRow>>(c.rows), c.from, c.to);
  const QScatterSeries* marks = chart.WaysSeries();
  ASSERT_EQ(marks->count(), static_cast<int>(c.rows.size()));
  for (int i = 0; i < marks->count(); ++i) {
    const TargetRow& row = c.rows[static_cast<std::size_t>(i)];
    EXPECT_EQ(marks->at(i), QPointF(row.target, static_cast<double>(row.count)));
  }
  // The stems: straight up to each mark and down again; from one stem to
  // the next only within the strip below the baseline, which covers them.
  const double plotBottom = BottomOfPlot(chart);
  const QLineSeries* stems = chart.StemSeries();
  ASSERT_EQ(stems->count(), 3 * marks->count());
  for (int i = 0; i < marks->count(); ++i) {
    for (const int end : {3 * i, 3 * i + 2}) {
      EXPECT_EQ(stems->at(end).x(), marks->at(i).x());
      EXPECT_LT(stems->at(end).y(), chart.Baseline());
      EXPECT_GT(stems->at(end).y(), plotBottom);
    }
    EXPECT_EQ(stems->at(3 * i + 1), marks->at(i));
  }
  const QAreaSeries* strip = chart.StripSeries();
  EXPECT_EQ(strip->upperSeries()->points(),
            QList<QPointF>({{c.from - 0.5, chart.Baseline()}, {c.to + 0.5, chart.Baseline()}}));
  ASSERT_EQ(strip->lowerSeries()->count(), 2);
  for (const QPointF& point : strip->lowerSeries()->points())
    EXPECT_NEAR(point.y(), plotBottom, std::abs(plotBottom) * 1e-5);
  EXPECT_EQ(strip->brush(), chart.chart()->backgroundBrush());
  // The baseline across the plot, in the axes' colour, not the ways'.
  const QLineSeries* baseline = chart.BaselineSeries();
  ASSERT_EQ(baseline->count(), 2);
  EXPECT_EQ(baseline->at(0), QPointF(c.from - 0.5, chart.Baseline()));
  EXPECT_EQ(baseline->at(1), QPointF(c.to + 0.5, chart.Baseline()));
  EXPECT_EQ(baseline->pen().color(), chart.chart()->axes(Qt::Horizontal).value(0)->linePenColor());
  EXPECT_NE(baseline->pen().color(), stems->pen().color());
  EXPECT_EQ(chart.Baseline() > 0, c.log);
  const QScatterSeries* unreached = chart.UnreachedSeries();
  ASSERT_EQ(unreached->count(), static_cast<int>(c.unreached.size()));
  for (int i = 0; i < unreached->count(); ++i) {
    EXPECT_EQ(unreached->at(i).x(), static_cast<double>(c.unreached[static_cast<std::size_t>(i)]));
    EXPECT_EQ(unreached->at(i).y(), chart.UnreachedLevel());
  }
  EXPECT_LT(chart.UnreachedLevel(), chart.Baseline());
  // The legend names what is drawn: "Not reached" only when something is.
  QStringList legend;
  for (const QLegendMarker* marker : chart.chart()->legend()->markers()) {
    if (marker->isVisible()) legend << marker->label();
  }
  const QStringList expected =
      c.unreached.empty() ? QStringList{"Ways"} : QStringList{"Ways", "Not reached"};
  EXPECT_EQ(legend, expected);
}

// The legend's entries as drawn: each shown label and the box of its entry.
std::vector<std::pair<QString, QRectF>> LegendEntries(const QChart& chart) {
  std::vector<std::pair<QString, QRectF>> entries;
  const QList<QGraphicsItem*> top = chart.legend()->childItems();
  std::vector<QGraphicsItem*> items(top.begin(), top.end());
  while (!items.empty()) {
    QGraphicsItem* item = items.back();
    items.pop_back();
    for (QGraphicsItem* child : item->childItems()) items.push_back(child);
    const auto* label = qgraphicsitem_cast<QGraphicsTextItem*>(item);
    if (label != nullptr && label->isVisible() && !label->toPlainText().isEmpty()) {
      entries.emplace_back(label->toPlainText(), label->parentItem()->sceneBoundingRect());
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.second.left() < b.second.left(); });
  return entries;
}

// The legend is laid out anew for each table, whatever came before: a table
// with targets not reached after one without shows both entries apart.
TEST(ChartLegend, RightAfterAnySequenceOfTables) {
  WaysChart chart;
  chart.resize(600, 300);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  const auto all = std::make_shared<const std::vector<TargetRow>>(
      std::vector<TargetRow>{{1, 2, "a"}, {2, 3, "b"}, {3, 1, "c"}});
  const auto gaps = std::make_shared<const std::vector<TargetRow>>(
      std::vector<TargetRow>{{8311, 41, "a"}, {8313, 40, "b"}});
  const struct Step {
    std::shared_ptr<const std::vector<TargetRow>> rows;
    std::int32_t from, to;
    QStringList legend;
  } steps[] = {{all, 1, 3, {"Ways"}},
               {gaps, 8311, 8313, {"Ways", "Not reached"}},
               {all, 1, 3, {"Ways"}},
               {all, 0, 3, {"Ways", "Not reached"}},
               {gaps, 8311, 8313, {"Ways", "Not reached"}}};
  for (const Step& step : steps) {
    chart.SetTable(step.rows, step.from, step.to);
    QCoreApplication::processEvents();
    const auto entries = LegendEntries(*chart.chart());
    QStringList labels;
    for (const auto& entry : entries) labels << entry.first;
    EXPECT_EQ(labels, step.legend) << step.from;
    for (std::size_t i = 1; i < entries.size(); ++i) {
      EXPECT_FALSE(entries[i - 1].second.intersects(entries[i].second))
          << labels.join(",").toStdString() << " at " << step.from;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Chart,
    ::testing::Values(
        // 123456789 reaches 8311 and 8313, not 8312.
        ChartCase{"GapBetweenTwo", {{8311, 41, "a"}, {8313, 40, "b"}}, 8311, 8313, false, {8312}},
        ChartCase{"GapOnTheLogScale", {{8311, 41, "a"}, {8313, 40, "b"}}, 8311, 8313, true, {8312}},
        ChartCase{"AllReached", {{-1, 3, "a"}, {0, 300, "b"}, {1, 2, "c"}}, -1, 1, true, {}},
        ChartCase{"NothingReached", {}, 5, 9, false, {5, 6, 7, 8, 9}}),
    NameOf);

// In the window: no line runs over a target nothing reaches, between stems
// or along the baseline; every line in the plot is a stem at a reached
// target.
struct GapCase {
  const char* name;
  std::string digits;
  std::int32_t from, to;
  std::vector<std::int32_t> unreached;  // some of them, to look at
};

void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class Gaps : public TargetsWindowTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(Gaps, NoLineOverATargetNotReached) {
  const GapCase& c = GetParam();
  TargetsWindow& w = Open();
  Compute(w, Range(c.digits, c.from, c.to));
  for (const std::int32_t target : c.unreached) ASSERT_EQ(w.chart->WaysOf(target), 0U) << target;
  for (const bool log : {false, true}) {
    w.logScaleBox->setChecked(log);
    const QLineSeries* stems = w.chart->StemSeries();
    ASSERT_GT(stems->count(), 0);
    for (int i = 1; i < stems->count(); ++i) {
      const QPointF a = stems->at(i - 1);
      const QPointF b = stems->at(i);
      if (a.x() == b.x()) {
        EXPECT_GT(w.chart->WaysOf(static_cast<std::int64_t>(a.x())), 0U) << a.x();
      } else {
        EXPECT_LT(std::max(a.y(), b.y()), w.chart->Baseline()) << a.x() << " to " << b.x();
      }
    }
    EXPECT_NE(w.chart->BaselineSeries()->pen().color(), stems->pen().color());
    // As drawn: around each target not reached, not a pixel of the stems'
    // colour in its column, from the top of the plot down to its foot.
    for (const std::int32_t target : c.unreached) {
      w.chart->ShowTargets(target - 10, target + 10);
      const QImage image = w.chart->viewport()->grab().toImage();
      const QPoint top = ViewportPoint(*w.chart, target, TopOfPlot(*w.chart));
      const QPoint foot = ViewportPoint(*w.chart, target, BottomOfPlot(*w.chart));
      int blue = 0;
      for (int y = top.y() + 1; y < foot.y() - 1; ++y) blue += BlueNear(image, {top.x(), y});
      EXPECT_EQ(blue, 0) << target << (log ? " log" : " linear");
      // The stem of the reached neighbour stops at the baseline.
      const std::int32_t reached = w.chart->WaysOf(target - 1) > 0 ? target - 1 : target + 1;
      ASSERT_GT(w.chart->WaysOf(reached), 0U);
      const QPoint baseline = ViewportPoint(*w.chart, reached, w.chart->Baseline());
      const QPoint strip = ViewportPoint(*w.chart, reached, w.chart->UnreachedLevel());
      EXPECT_FALSE(BlueNear(image, strip)) << reached;
      EXPECT_TRUE(BlueNear(image, baseline - QPoint(0, 3))) << reached;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, Gaps,
                         ::testing::Values(GapCase{"NineDigits", "123456789", 0, 11111, {8312}},
                                           GapCase{"FourDigits", "1234", 0, 1000, {29, 38, 47}}),
                         NameOf);

// The log scale runs from a power of ten to a power of ten, so that both of
// its ends carry a label, however few decades the ways span.
TEST(ChartLogScale, LabelsBothEnds) {
  WaysChart chart;
  chart.resize(600, 300);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  chart.SetLogScale(true);
  const QStringList english = {"0.1", "1", "10"};
  for (const auto& rows : {std::vector<TargetRow>{{1, 1, "a"}, {2, 2, "b"}, {4, 1, "c"}},
                           std::vector<TargetRow>{{1, 2, "a"}}}) {
    chart.SetTable(std::make_shared<const std::vector<TargetRow>>(rows), 0, 4);
    QCoreApplication::processEvents();
    QLogValueAxis* axis = nullptr;
    for (QAbstractAxis* a : chart.WaysSeries()->attachedAxes()) {
      if (a->orientation() == Qt::Vertical) axis = qobject_cast<QLogValueAxis*>(a);
    }
    ASSERT_NE(axis, nullptr);
    EXPECT_NEAR(axis->min(), 0.1, 1e-6);
    EXPECT_NEAR(axis->max(), 10.0, 1e-4);
    // The labels drawn on the vertical axis.
    QStringList labels;
    for (QGraphicsItem* item : chart.scene()->items()) {
      const auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
      if (text == nullptr || !text->isVisible()) continue;
      if (text->sceneBoundingRect().right() < chart.chart()->plotArea().left())
        labels << text->toPlainText();
    }
    QStringList expected;
    for (const QString& label : english) expected << QLocale().toString(label.toDouble());
    for (const QString& label : expected)
      EXPECT_TRUE(labels.contains(label)) << labels.join(" | ").toStdString();
  }
}

TEST(WaysScale, LogWhenTheWaysSpanMoreThanTwoDecades) {
  const struct {
    std::vector<TargetRow> rows;
    bool log;
  } cases[] = {
      {{}, false},
      {{{0, 7, ""}}, false},
      {{{0, 1, ""}, {1, 100, ""}}, false},
      {{{0, 1, ""}, {1, 101, ""}}, true},
      {{{0, 167372, ""}, {8311, 41, ""}, {9000, 3000, ""}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(WantsLogScale(c.rows), c.log) << c.rows.size();
}

// The list of targets not reached copies its selection, as the command
// lists them, with Ctrl+C.
TEST_F(TargetsWindowTest, CopiesTheSelectedTargetsNotReached) {
  TargetsWindow& w = Open();
  TableRequest r = Range("1234", 20, 60);  // leaves 29 30 38 39 41 42 43 44 45 47 ... 59
  Compute(w, r);
  w.listTabs->setCurrentWidget(w.unreachedView);
  QListView& list = *w.unreachedView;
  const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                      list.visualRect(w.unreachedModel->index(row)).center());
  };
  // The menu pops up without waiting; "Copy" wants a selection.
  emit list.customContextMenuRequested(QPoint(10, 10));
  auto* menu = list.findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "Copy");
  EXPECT_FALSE(menu->actions()[0]->isEnabled());
  EXPECT_EQ(menu->actions()[1]->text(), "Copy all");
  EXPECT_TRUE(menu->actions()[1]->isEnabled());
  menu->close();

  click(1, Qt::NoModifier);
  click(3, Qt::ShiftModifier);
  click(5, Qt::ControlModifier);
  QApplication::clipboard()->clear();
  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "30\n38\n39\n42\n");
  const QString summary = w.summaryLabel->text();
  QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(
      QApplication::clipboard()->text(),
      "29\n30\n38\n39\n41\n42\n43\n44\n45\n47\n48\n49\n50\n51\n52\n53\n54\n55\n56\n57\n58\n59\n");
  EXPECT_EQ(w.summaryLabel->text(), summary);  // nothing cut, nothing said
}

// A table of the whole 32-bit range: the list shows its first rows, Ctrl+A
// selects them as one range, and "Copy all" copies the first of the four
// billion targets and says so.
TEST_F(TargetsWindowTest, TheWholeRangeListsAndCopiesItsFirstTargets) {
  TargetsWindow& w = Open();
  TableRequest r = Range("1", kLowest, kHighest);
  Compute(w, r);
  w.listTabs->setCurrentWidget(w.unreachedView);
  QListView& list = *w.unreachedView;
  ASSERT_EQ(w.unreachedModel->Count(), (std::int64_t{1} << 32) - 1);  // 1 alone reached
  EXPECT_EQ(w.unreachedModel->rowCount(), UnreachedModel::kListedRows);
  QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(list.selectionModel()->selection().size(), 1);
  EXPECT_EQ(list.selectionModel()->selection()[0].height(), UnreachedModel::kListedRows);
  QApplication::clipboard()->clear();
  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().count('\n'), UnreachedModel::kListedRows);
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("-2147483648\n-2147483647\n"));

  QAction* copyAll = nullptr;
  for (QAction* action : list.actions()) {
    if (action->text() == "Copy all") copyAll = action;
  }
  ASSERT_NE(copyAll, nullptr);
  copyAll->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().count('\n'), kMaxCopiedTargets);
  EXPECT_EQ(w.summaryLabel->text(),
            CopyNote({QString(), kMaxCopiedTargets, w.unreachedModel->Count()}, true));
}

// "Go to target" and a click on the chart past the targets the list shows:
// no row stays chosen, and the status line says why.
TEST_F(TargetsWindowTest, GoToATargetBeyondTheList) {
  TargetsWindow& w = Open();
  Compute(w, Range("1", kLowest, kHighest));
  w.listTabs->setCurrentWidget(w.unreachedView);
  w.unreachedView->setCurrentIndex(w.unreachedModel->index(5));
  ASSERT_EQ(w.unreachedView->selectionModel()->selectedRows().size(), 1);
  const QString beyond =
      "Target %1 is not reached; the list shows the first %2 targets not reached.";
  const QLocale locale;
  for (const std::int64_t target : {std::int64_t{0}, std::int64_t{kHighest}}) {
    w.goToEdit->setText(QString::number(target));
    QTest::keyClick(w.goToEdit, Qt::Key_Return);
    EXPECT_EQ(w.listTabs->currentWidget(), w.unreachedView);
    EXPECT_TRUE(w.unreachedView->selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(w.unreachedView->currentIndex().isValid());
    EXPECT_EQ(w.pickedLabel->text(), "Target " + locale.toString(target) + ": not reached");
    EXPECT_EQ(w.summaryLabel->text(),
              beyond.arg(locale.toString(target), locale.toString(UnreachedModel::kListedRows)));
    EXPECT_LE(w.chart->First(), target);
    EXPECT_GE(w.chart->Last(), target);
    w.unreachedView->setCurrentIndex(w.unreachedModel->index(5));
  }
  // Within the list, its row.
  w.goToEdit->setText(QString::number(std::int64_t{kLowest} + 9));
  QTest::keyClick(w.goToEdit, Qt::Key_Return);
  EXPECT_EQ(w.unreachedView->currentIndex().row(), 9);  // 1 is reached
}

// Tab and Shift+Tab leave the lists like any control; Ctrl+Tab and
// Ctrl+PgDn go to the next tab, Ctrl+Shift+Tab and Ctrl+PgUp back.
TEST_F(TargetsWindowTest, TabLeavesTheListsAndCtrlTabSwitchesThem) {
  TargetsWindow& w = Open();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(w.tableView),
                                  static_cast<QAbstractItemView*>(w.unreachedView)}) {
    w.listTabs->setCurrentWidget(view);
    view->setCurrentIndex(view->model()->index(1, 0));
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
      view->setFocus();
      ASSERT_TRUE(view->hasFocus());
      QTest::keyClick(view, key, modifiers);
      EXPECT_FALSE(view->hasFocus()) << view->accessibleName().toStdString() << " " << key;
      EXPECT_FALSE(w.listTabs->isAncestorOf(QApplication::focusWidget()) &&
                   QApplication::focusWidget() != w.listTabs->tabBar());
      EXPECT_EQ(view->currentIndex().row(), 1);
    }
  }
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QWidget* shown;
  } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, w.unreachedView},
               {Qt::Key_Tab, Qt::ControlModifier, w.tableView},
               {Qt::Key_PageDown, Qt::ControlModifier, w.unreachedView},
               {Qt::Key_PageUp, Qt::ControlModifier, w.tableView},
               {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, w.unreachedView},
               {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, w.tableView}};
  w.listTabs->setCurrentWidget(w.tableView);
  w.tableView->setFocus();
  for (const auto& step : steps) {
    QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
    EXPECT_EQ(w.listTabs->currentWidget(), step.shown) << step.key;
    EXPECT_TRUE(step.shown->hasFocus()) << step.key;
  }
}

// The status line is one line high whatever it says, and a screen reader
// reads what it says.
TEST_F(TargetsWindowTest, StatusLineOneLineAndReadable) {
  TargetsWindow& w = Open();
  QCoreApplication::processEvents();
  const int chartHeight = w.chart->height();
  const int lineHeight = w.summaryLabel->height();
  QAccessibleInterface* status = QAccessible::queryAccessibleInterface(w.summaryLabel);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(QAccessible::Name), w.summaryLabel->text());
  EXPECT_FALSE(status->text(QAccessible::Name).isEmpty());
  EXPECT_EQ(status->text(QAccessible::Description), "Status");

  const QString text = "A sentence far too long for one line of the window: " + QString(300, 'x');
  w.summaryLabel->setText(text);
  EXPECT_EQ(status->text(QAccessible::Name), text);

  QCoreApplication::processEvents();  // the layouts settle
  EXPECT_EQ(w.summaryLabel->height(), lineHeight);
  EXPECT_EQ(w.chart->height(), chartHeight);
  EXPECT_LE(w.summaryLabel->width(), w.width());
  // The whole of it on hovering.
  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), w.summaryLabel->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(w.summaryLabel, &help);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), text);
  QToolTip::hideText();
}

// The targets not reached of a range too wide to list: each is worked out
// from the rows.
TEST(UnreachedList, WholeRange) {
  UnreachedModel model;
  model.SetTable(std::make_shared<const std::vector<TargetRow>>(
                     std::vector<TargetRow>{{kLowest, 1, ""}, {0, 2, ""}, {1, 1, ""}}),
                 kLowest, kHighest);
  EXPECT_EQ(model.Count(), (std::int64_t{1} << 32) - 3);
  EXPECT_EQ(model.rowCount(), UnreachedModel::kListedRows);
  EXPECT_EQ(model.TargetAt(0), std::int64_t{kLowest} + 1);
  EXPECT_EQ(model.TargetAt(-std::int64_t{kLowest} - 2), -1);
  EXPECT_EQ(model.TargetAt(-std::int64_t{kLowest} - 1), 2);
  EXPECT_EQ(model.TargetAt(model.Count() - 1), kHighest);
  EXPECT_EQ(model.RowOf(std::int64_t{kLowest} + 3), 2);
  EXPECT_EQ(model.RowOf(kLowest + UnreachedModel::kListedRows), UnreachedModel::kListedRows - 1);
  EXPECT_EQ(model.RowOf(-1), -1);  // beyond the rows a list view shows
  EXPECT_EQ(model.RowOf(0), -1);
  EXPECT_EQ(model.RowOf(kLowest), -1);
  EXPECT_EQ(model.RowOf(kHighest), -1);
  model.SetTable(nullptr, 0, 10);
  EXPECT_EQ(model.Count(), 0);
  EXPECT_EQ(model.RowOf(3), -1);
}

std::string Text(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
         std::to_string(r.x()) + "+" + std::to_string(r.y());
}

// The targets window fits the screen's available area, scaled or not, and
// every control in it can be reached (on a small screen by scrolling).
TEST(TargetsWindowFit, FitsTheScreenAndEveryControlCanBeReached) {
  TForm1 form;
  Form1 = &form;
  form.SpinEdit1->setText("4");
  form.show();
  form.ShowTargets();
  TargetsWindow& w = *form.Targets();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QCoreApplication::processEvents();  // the layouts settle
  const QRect available = w.screen()->availableGeometry();
  EXPECT_TRUE(available.contains(w.frameGeometry()))
      << Text(w.frameGeometry()) << " in " << Text(available);
  EXPECT_TRUE(w.minimumSizeHint().width() <= available.width() &&
              w.minimumSizeHint().height() <= available.height())
      << Text(QRect(QPoint(0, 0), w.minimumSizeHint()));
  std::vector<QWidget*> controls = {
      w.digitsEdit,      w.countBox,          w.fullListBox,     w.fromBox,    w.toBox,
      w.exactBox,        w.noLeadingMinusBox, w.computeButton,   w.stopButton, w.progressBar,
      w.logScaleBox,     w.wholeRangeButton,  w.saveChartButton, w.chart,      w.goToEdit,
      w.saveTableButton, w.tableView,         w.listTabs};
  controls.insert(controls.end(), w.signBoxes.begin(), w.signBoxes.end());
  const QRect window = w.rect();
  for (QWidget* control : controls) {
    // Scrolled to its top left corner (as far as the scroll bars go).
    const QPoint inContent = control->mapTo(w.scrollArea->widget(), QPoint(0, 0));
    w.scrollArea->horizontalScrollBar()->setValue(inContent.x());
    w.scrollArea->verticalScrollBar()->setValue(inContent.y());
    const QRect viewport(w.scrollArea->viewport()->mapTo(&w, QPoint(0, 0)),
                         w.scrollArea->viewport()->size());
    const QRect at(control->mapTo(&w, QPoint(0, 0)), control->size());
    // Wholly in sight, or for the big ones a good part of them.
    const QRect seen = at & viewport;
    EXPECT_TRUE(seen == at || (seen.width() >= 40 && seen.height() >= 40))
        << control->accessibleName().toStdString() << " " << Text(at) << " in " << Text(viewport)
        << " content " << Text(w.scrollArea->widget()->geometry()) << " min "
        << Text(QRect(QPoint(0, 0), w.scrollArea->widget()->minimumSizeHint())) << " h "
        << w.scrollArea->horizontalScrollBar()->maximum() << " v "
        << w.scrollArea->verticalScrollBar()->maximum();
    EXPECT_TRUE(window.contains(seen));
  }
  const QRect status(w.summaryLabel->mapTo(&w, QPoint(0, 0)), w.summaryLabel->size());
  EXPECT_TRUE(w.summaryLabel->isVisible());
  EXPECT_TRUE(window.contains(status)) << Text(status) << " in " << Text(window);
  QSignalSpy idle(&w.Computer(), &TableComputer::Idle);
  w.Stop();
  EXPECT_TRUE(w.Computer().InFlight() == 0 || idle.wait(kWaitMs));
  Form1 = nullptr;
}

}  // namespace
}  // namespace numerast
