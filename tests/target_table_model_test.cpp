// The targets table's model, copying and saving, on a small fixed table.
#include "window/target_table_model.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "qt_printers.h"
#include "window/table_copy.h"
#include "window/table_export.h"
#include "window/ways_chart.h"

namespace numerast {
namespace {

// Test names from the name of each case.
constexpr auto NameOf = [](const auto& param_info) { return std::string(param_info.param.name); };

// Rows in ascending target order, chosen for their ties: -1 and 3 both have 5 ways, and 2 and 40
// share a line. That line holds a comma and quotes, which CSV has to quote and the tab-separated
// copy leaves alone. A change here shifts what the sort, copy and CSV tests expect.
std::shared_ptr<const std::vector<TargetRow>> FourRows() {
  return std::make_shared<const std::vector<TargetRow>>(
      std::vector<TargetRow>{{-1, 5, "b"}, {2, 7, "a,\"x\""}, {3, 5, "c"}, {40, 1, "a,\"x\""}});
}

std::vector<std::int32_t> Targets(const TargetTableModel& model) {
  std::vector<std::int32_t> targets;
  for (int row = 0; row < model.rowCount(); ++row) targets.push_back(model.RowAt(row).target);
  return targets;
}

struct SortCase {
  const char* name;
  int column;
  Qt::SortOrder order;
  std::vector<std::int32_t> targets;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class TableSort : public ::testing::TestWithParam<SortCase> {};

// Equal keys keep the targets ascending, whichever way the sort goes.
TEST_P(TableSort, OrdersTheRows) {
  const SortCase& c = GetParam();
  TargetTableModel model;
  // Sorted while still empty: the order expected below comes about only if the model remembers
  // column and order and SetRows applies them.
  model.sort(c.column, c.order);
  model.SetRows(FourRows());  // a new table keeps the sort
  EXPECT_EQ(Targets(model), c.targets);
  // RowOf must undo RowAt in the sorted order too: in WaysUp target 40 is at row 0 and target 2 at
  // row 3.
  for (int row = 0; row < model.rowCount(); ++row) {
    EXPECT_EQ(model.RowOf(model.RowAt(row).target), row);
  }
  // No row has target 0, though it lies between -1 and 2. The -1 returned means no row; it is not
  // the target -1, which this table does have.
  EXPECT_EQ(model.RowOf(0), -1);
}

// WaysDown is not WaysUp read backwards: 2 leads with 7 ways, then come -1 and 3 with 5 each in
// ascending order, then 40 with 1. LineDown likewise ends with 2 before 40, which share the
// smallest line.
INSTANTIATE_TEST_SUITE_P(
    Columns, TableSort,
    ::testing::Values(
        SortCase{"TargetUp", TargetTableModel::kTarget, Qt::AscendingOrder, {-1, 2, 3, 40}},
        SortCase{"TargetDown", TargetTableModel::kTarget, Qt::DescendingOrder, {40, 3, 2, -1}},
        SortCase{"WaysUp", TargetTableModel::kWays, Qt::AscendingOrder, {40, -1, 3, 2}},
        SortCase{"WaysDown", TargetTableModel::kWays, Qt::DescendingOrder, {2, -1, 3, 40}},
        SortCase{"LineUp", TargetTableModel::kLine, Qt::AscendingOrder, {2, 40, -1, 3}},
        SortCase{"LineDown", TargetTableModel::kLine, Qt::DescendingOrder, {3, -1, 2, 40}}),
    NameOf);

TEST(TableModel, ShowsTargetWaysAndFirstLine) {
  TargetTableModel model;
  model.SetRows(FourRows());
  ASSERT_EQ(model.rowCount(), 4);
  ASSERT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Target");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Ways");
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "First line");
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toInt(), -1);
  EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toULongLong(), 7U);
  EXPECT_EQ(model.data(model.index(2, 2), Qt::DisplayRole).toString(), "c");
  // Clear has to empty the lookup as well as the rows: target 2 had row 1 until here.
  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.RowOf(2), -1);
}

// With the fewest brackets the table shows, tells on hovering, copies and
// saves the lines in the usual notation; the engine's rows stay as listed.
TEST(TableModel, FewestBracketsForEveryLineItShows) {
  TargetTableModel model;
  model.SetRows(std::make_shared<const std::vector<TargetRow>>(
      std::vector<TargetRow>{{-3, 2, "(-(1+2))"}, {3, 1, "((1*2)+1)"}}));
  QTableView view;
  view.setModel(&model);
  AddTableCopyActions(view, model);
  // Kept across SetBrackets below, so the switch has to report changed data rather than reset the
  // model, which would make this index invalid.
  const QModelIndex line = model.index(0, TargetTableModel::kLine);
  EXPECT_EQ(model.data(line, Qt::DisplayRole).toString(), "(-(1+2))");
  EXPECT_EQ(model.LineBrackets(), Brackets::Full);

  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.SetBrackets(Brackets::Minimal);
  EXPECT_EQ(changed.size(), 1);
  // The outer pair goes; the inner one stays because the minus applies to the whole sum. In the
  // second row both pairs go, since * binds tighter than +.
  EXPECT_EQ(model.data(line, Qt::DisplayRole).toString(), "-(1+2)");
  EXPECT_EQ(model.data(line, Qt::ToolTipRole).toString(), "-(1+2)");
  EXPECT_EQ(model.RowAt(0).line, "(-(1+2))");
  EXPECT_EQ(AllRowsText(model), "-3\t2\t-(1+2)\n3\t1\t1*2+1\n");
  view.selectRow(1);
  EXPECT_EQ(SelectedRowsText(view, model), "3\t1\t1*2+1\n");
  EXPECT_EQ(TableCsv(model), "Target,Ways,First line\r\n-3,2,-(1+2)\r\n3,1,1*2+1\r\n");

  // Switching back needs the brackets that the short form dropped, so it depends on the rows
  // having kept the engine's lines.
  model.SetBrackets(Brackets::Full);
  EXPECT_EQ(AllRowsText(model), "-3\t2\t(-(1+2))\n3\t1\t((1*2)+1)\n");
}

// A view over the four rows, sorted by ways downwards, so view rows 0 to 3 hold the targets 2, -1,
// 3 and 40. The clipboard is shared by the whole process and is cleared so that text from an
// earlier test cannot satisfy a check.
class TableCopy : public ::testing::Test {
 protected:
  TableCopy() {
    model.SetRows(FourRows());
    view.setModel(&model);
    AddTableCopyActions(view, model);
    view.sortByColumn(TargetTableModel::kWays, Qt::DescendingOrder);
    QApplication::clipboard()->clear();
  }

  QAction* Action(const QString& text) {
    for (QAction* action : view.actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  // Declared before the view, so the view is destroyed first and does not outlive its model.
  TargetTableModel model;
  QTableView view;
};

TEST_F(TableCopy, CtrlCCopiesTheSelectedRowsInTheOrderShown) {
  view.selectRow(3);
  // Adds row 0 to row 3, where a second selectRow would replace it. Chosen last, row 0 still has
  // to be copied first.
  view.selectionModel()->select(model.index(0, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "2\t7\ta,\"x\"\n40\t1\ta,\"x\"\n");
}

TEST_F(TableCopy, TheMenuPopsUpWithoutWaitingAndCopiesAll) {
  view.resize(300, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.clearSelection();
  // Stands in for a right click. A menu run in its own blocking loop would leave the test stuck
  // here.
  emit view.customContextMenuRequested(QPoint(10, 10));  // returns while the menu is open
  auto* menu = view.findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_FALSE(Action("Copy")->isEnabled());  // nothing selected
  ASSERT_TRUE(Action("Copy all")->isEnabled());
  Action("Copy all")->trigger();
  menu->hide();
  EXPECT_EQ(QApplication::clipboard()->text(),
            "2\t7\ta,\"x\"\n-1\t5\tb\n3\t5\tc\n40\t1\ta,\"x\"\n");
}

TEST(TableSave, CsvQuotesWhatNeedsIt) {
  TargetTableModel model;
  model.SetRows(FourRows());
  // A field with a comma or quotes is quoted and its inner quotes are doubled: a,"x" becomes
  // "a,""x""". Plain fields stay bare, and records end in CR LF.
  EXPECT_EQ(TableCsv(model),
            "Target,Ways,First line\r\n-1,5,b\r\n2,7,\"a,\"\"x\"\"\"\r\n3,5,c\r\n"
            "40,1,\"a,\"\"x\"\"\"\r\n");

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("t.csv");
  QString error;
  ASSERT_TRUE(SaveText(path, TableCsv(model), &error)) << error.toStdString();
  QFile file(path);
  // Opened without text mode, so the CR LF endings are compared as they were written.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), TableCsv(model));

  // The folder does not exist, and saving fails rather than making it; the message names the file
  // without its path.
  EXPECT_FALSE(SaveText(dir.filePath("no/such/dir/t.csv"), "x", &error));
  EXPECT_TRUE(error.startsWith("Could not write t.csv: ")) << error.toStdString();
}

TEST(TableSave, ChartAsPngOrSvg) {
  WaysChart chart;
  chart.resize(400, 300);
  chart.SetTable(FourRows(), -1, 40);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString error;

  ASSERT_TRUE(SaveChart(chart, "Ways of 1234", dir.filePath("c.png"), &error))
      << error.toStdString();
  // The chart under a band with the title in it.
  const QImage image(dir.filePath("c.png"));
  // The picture is measured in device pixels: at a ratio of 2 it is 800 wide and the chart takes
  // 600 rows of it, leaving the rest of the height to the title band.
  const qreal ratio = chart.devicePixelRatio();
  EXPECT_EQ(image.width(), qRound(400 * ratio));
  const int band = image.height() - qRound(300 * ratio);
  ASSERT_GT(band, 0);
  int dark = 0;
  for (int y = 0; y < band; ++y) {
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(dark, 20);  // the letters

  ASSERT_TRUE(SaveChart(chart, "Ways of 1234", dir.filePath("c.SVG"), &error))
      << error.toStdString();
  QFile svg(dir.filePath("c.SVG"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray text = svg.readAll();
  EXPECT_TRUE(text.contains("<svg")) << text.left(200).toStdString();
  EXPECT_TRUE(text.contains("<title>Ways of 1234</title>"));
  EXPECT_TRUE(text.contains(">Ways of 1234</text>"));
  EXPECT_TRUE(chart.chart()->title().isEmpty());  // the title is only saved

  EXPECT_FALSE(SaveChart(chart, "Ways of 1234", dir.filePath("no/such/c.png"), &error));
  EXPECT_FALSE(SaveChart(chart, "Ways of 1234", dir.filePath("no/such/c.svg"), &error));
  EXPECT_TRUE(error.startsWith("Could not write c.svg")) << error.toStdString();
}

// The log scale spends little room below the curve: its baseline is half
// the power of ten at or below the fewest ways, and the targets not reached
// sit in a strip below that, down to the power of ten below.
TEST(WaysChartScale, LogScaleStartsBelowTheFewestWays) {
  WaysChart chart;
  chart.SetTable(std::make_shared<const std::vector<TargetRow>>(
                     std::vector<TargetRow>{{1, 600, "a"}, {2, 3000, "b"}, {4, 900, "c"}}),
                 0, 4);
  chart.SetLogScale(true);
  QLogValueAxis* axis = nullptr;
  for (QAbstractAxis* a : chart.WaysSeries()->attachedAxes()) {
    // The cast yields null for a linear vertical axis, so the assertion below also proves that the
    // switch to the log scale took effect.
    if (a->orientation() == Qt::Vertical) axis = qobject_cast<QLogValueAxis*>(a);
  }
  ASSERT_NE(axis, nullptr);
  // 600 is the fewest, so the power of ten at or below it is 100, the baseline is half of that,
  // 50, and the axis starts one power lower, at 10.
  EXPECT_EQ(chart.Baseline(), 50.0);
  EXPECT_NEAR(axis->min(), 10.0, 1e-4);
  EXPECT_GE(axis->max(), 3000.0);
  EXPECT_GT(chart.UnreachedLevel(), 10.0);
  EXPECT_LT(chart.UnreachedLevel(), 50.0);
  // Of the targets 0 to 4 the rows cover 1, 2 and 4, which leaves 0 and 3.
  ASSERT_EQ(chart.UnreachedSeries()->count(), 2);
  EXPECT_EQ(chart.UnreachedSeries()->at(0), QPointF(0, chart.UnreachedLevel()));
  EXPECT_EQ(chart.UnreachedSeries()->at(1), QPointF(3, chart.UnreachedLevel()));
}

}  // namespace
}  // namespace numerast
