#include "window/targets_window.h"

#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QLogValueAxis>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <limits>
#include <string>

#include "qt_printers.h"
#include "search/summary_text.h"
#include "window/main_window.h"
#include "window/spin_edit.h"
#include "window/table_computer.h"
#include "window/table_export.h"
#include "window/target_table_model.h"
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
  static TableRequest LongTable() {
    TableRequest request;
    request.digits = "123456789";
    request.from = kLowest;
    request.to = kHighest;
    return request;
  }

  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < form.ListBox1->count(); ++i) lines << form.ListBox1->item(i)->text();
    return lines;
  }

  TForm1 form;
};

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
    EXPECT_TRUE(box->isChecked());
    signs += box->text();
  }
  EXPECT_EQ(signs, "+-*/");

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
  TableRequest request;
  request.digits = c.digits;
  request.from = c.from;
  request.to = c.to;
  request.fullList = c.fullList;
  request.rules = c.rules;
  const TargetTable expected = ComputeTargetTable(request);

  form.ShowTargets();
  TargetsWindow& w = *form.Targets();
  WaitForTable(w);
  Compute(w, request);
  ASSERT_NE(w.Shown(), nullptr);
  EXPECT_EQ(w.Shown()->request.rules.signs, c.rules.signs);
  EXPECT_EQ(w.Shown()->request.rules.exact, c.rules.exact);
  EXPECT_EQ(w.Shown()->request.rules.leadingMinus, c.rules.leadingMinus);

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

  // The status line says what the command's summary says.
  EXPECT_EQ(w.summaryLabel->text().toStdString(),
            TableSummaryText(Summarize(expected, c.from, c.to), c.from, c.to, w.Shown()->seconds));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Tables,
    ::testing::Values(TableCase{"SixDigits", "123456", 0, 120},
                      TableCase{"FullListAroundZero", "1234", -30, 30, true},
                      TableCase{"OneTarget", "5", -5, -5},
                      TableCase{"NothingReached", "11", 50, 60},
                      TableCase{"Exact", "123456", 0, 50, false, {true, true, AllSigns}},
                      TableCase{"NoLeadingMinus", "1234", -20, 20, false, {false, false, AllSigns}},
                      TableCase{"PlusAndMinus", "1234567", 90, 110, false, {false, true, 0x3}}),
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
  EXPECT_EQ(w.summaryLabel->text(), "Stopped.");
  EXPECT_TRUE(WaitIdle(w));
  QTest::qWait(20);  // anything still queued
  EXPECT_EQ(shown.count(), 0);
  EXPECT_EQ(w.Shown(), before);

  TableRequest small;
  small.digits = "123";
  small.from = 0;
  small.to = 10;
  Compute(w, small);
  EXPECT_EQ(w.Shown()->table.rows.size(), ComputeTargetTable(small).rows.size());
}

// A new table while one is being computed: only the new one is shown.
TEST_F(TargetsWindowTest, ComputeDuringATableReplacesIt) {
  TargetsWindow& w = Open();
  QSignalSpy shown(&w, &TargetsWindow::TableShown);
  Compute(w, LongTable(), false);
  TableRequest small;
  small.digits = "1234";
  small.from = 0;
  small.to = 20;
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
  TableRequest r;
  r.digits = "123456";
  r.from = 90;
  r.to = 200;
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
  TableRequest r;
  r.digits = "123456";
  r.from = 100;
  r.to = 100;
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
  TableRequest r;
  r.digits = "123456";
  r.from = 90;
  r.to = 200;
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

TEST_F(TargetsWindowTest, LogScaleKeepsTheUnreachedBelowOneWay) {
  TargetsWindow& w = Open();
  // The vertical axis the curve is drawn on; the only one shown.
  const auto yAxis = [&]() -> QAbstractAxis* {
    QAbstractAxis* used = nullptr;
    for (QAbstractAxis* axis : w.chart->chart()->axes(Qt::Vertical)) {
      const bool attached = w.chart->WaysSeries()->attachedAxes().contains(axis);
      EXPECT_EQ(axis->isVisible(), attached);
      EXPECT_EQ(w.chart->UnreachedSeries()->attachedAxes().contains(axis), attached);
      if (attached) {
        EXPECT_EQ(used, nullptr);
        used = axis;
      }
    }
    return used;
  };
  ASSERT_NE(yAxis(), nullptr);
  EXPECT_EQ(yAxis()->type(), QAbstractAxis::AxisTypeValue);
  ASSERT_GT(w.chart->UnreachedSeries()->count(), 0);
  EXPECT_EQ(w.chart->UnreachedSeries()->at(0).y(), 0.0);
  QTest::mouseClick(w.logScaleBox, Qt::LeftButton);
  ASSERT_NE(yAxis(), nullptr);
  EXPECT_EQ(yAxis()->type(), QAbstractAxis::AxisTypeLogValue);
  const double floor = static_cast<QLogValueAxis*>(yAxis())->min();
  EXPECT_GT(floor, 0.0);
  EXPECT_LT(floor, 1.0);
  EXPECT_EQ(w.chart->UnreachedSeries()->at(0).y(), floor);
  QTest::mouseClick(w.logScaleBox, Qt::LeftButton);
  ASSERT_NE(yAxis(), nullptr);
  EXPECT_EQ(yAxis()->type(), QAbstractAxis::AxisTypeValue);
  EXPECT_EQ(w.chart->UnreachedSeries()->at(0).y(), 0.0);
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
  EXPECT_TRUE(QFile::exists(dir.filePath("c.svg")));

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

}  // namespace
}  // namespace numerast
