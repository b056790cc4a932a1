// "Numerast targets": which targets the digits can make over a range, and in
// how many ways. A chart of ways per target above a table of the reached
// targets; the table is computed on a worker thread, so that the main window
// and its searches go on meanwhile.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "search/summary_text.h"
#include "window/table_worker.h"

class QCheckBox;
class QHBoxLayout;
class QLocale;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QSpinBox;
class QTableView;
class QTabWidget;

namespace numerast {

class TableComputer;
class TargetTableModel;
class UnreachedModel;
class WaysChart;

// What the window takes from the main window when it opens.
struct TargetsStart {
  QString digits;
  std::int32_t digitCount = 1;
  bool fullList = false;
};

class TargetsWindow : public QMainWindow {
  Q_OBJECT

 public:
  // A window of its own that belongs to owner, the main window: it closes
  // and goes with it. start tells what the main window has when it opens.
  TargetsWindow(QWidget& owner, std::function<TargetsStart()> start);
  ~TargetsWindow() override;
  TargetsWindow(const TargetsWindow&) = delete;
  TargetsWindow& operator=(const TargetsWindow&) = delete;

  // Brings the window up. When it was not open it first takes the main
  // window's digits, digit count and "Full list", and computes.
  void Open();

  // The table the controls ask for, or nothing (and the reason shown at the
  // control concerned).
  std::optional<TableRequest> Request();

  // The controls, owned by the window.
  QLineEdit* digitsEdit = nullptr;
  QSpinBox* countBox = nullptr;
  QCheckBox* fullListBox = nullptr;
  QSpinBox* fromBox = nullptr;
  QSpinBox* toBox = nullptr;
  QCheckBox* exactBox = nullptr;
  QCheckBox* noLeadingMinusBox = nullptr;
  std::array<QCheckBox*, 5> signBoxes{};  // by OperatorCode; ^ only with Exact
  QPushButton* computeButton = nullptr;
  QPushButton* stopButton = nullptr;
  QProgressBar* progressBar = nullptr;
  QCheckBox* logScaleBox = nullptr;
  QPushButton* wholeRangeButton = nullptr;
  QPushButton* saveChartButton = nullptr;
  QPushButton* saveTableButton = nullptr;
  QCheckBox* fewestBracketsBox = nullptr;  // the table's lines in the usual notation
  WaysChart* chart = nullptr;
  QLabel* pickedLabel = nullptr;  // the target picked last
  QTableView* tableView = nullptr;
  TargetTableModel* model = nullptr;
  QTabWidget* listTabs = nullptr;  // the reached targets, the targets not reached
  QListView* unreachedView = nullptr;
  UnreachedModel* unreachedModel = nullptr;
  QLineEdit* goToEdit = nullptr;
  QScrollArea* scrollArea = nullptr;  // all of the above, on a small screen scrolled
  QLabel* summaryLabel = nullptr;     // the status line, below the rest

  TableComputer& Computer() { return *computer_; }
  // The table shown, if any.
  const ComputedTable* Shown() const { return shown_.get(); }

 public slots:
  // Computes the table the controls ask for; one being computed is dropped.
  void Compute();
  void Stop();
  // Shows a target's ways and first line and puts it into the main window's
  // target box.
  void Pick(std::int32_t target);
  // Selects the target's row (in the table, or in the list of targets not
  // reached) and centres the chart on it.
  void GoTo(std::int64_t target);
  // Ask where to save, without holding up anything else.
  void AskSaveTable();
  void AskSaveChart();
  bool SaveTable(const QString& path);
  bool SaveChartAs(const QString& path);

 public:
  // What a saved chart carries as its title: the digits, their count, the
  // rules and the range of the table shown.
  QString ChartTitle() const;
  // The size the window opens at: its designed size, cut to the screen's
  // available area (frame included) on a small or scaled screen.
  QSize FittedSize(const QRect& available) const;

 signals:
  // A target picked in the chart or the table, for the main window's target box.
  void TargetPicked(std::int32_t target);
  // A computed table is in the chart and the table.
  void TableShown();

 protected:
  // Closing stops the work; the table shown stays for the next opening.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  QHBoxLayout* CreateInputs(QWidget* central);
  QHBoxLayout* CreateRules(QWidget* central);
  QWidget* CreateChartPane(QSplitter* splitter);
  QWidget* CreateListsPane(QSplitter* splitter);
  void Show(std::shared_ptr<const ComputedTable> result);
  void Refuse(QWidget* control, const QString& reason);
  void SetComputing(bool computing);
  void FitScreen();
  // Shows a target's ways and first line and selects its row.
  void Describe(std::int64_t target);
  // A target not reached beyond the rows the list shows.
  void UnlistedTarget(std::int64_t target);
  QString SummaryOfShown() const;
  QString TableName() const;
  // Keeps the lists in step with the chart: the first row of the targets
  // the chart shows comes to the top.
  void FollowChart();
  void GoToTyped();
  QString FileStem() const;

  QWidget& owner_;
  std::function<TargetsStart()> start_;
  std::unique_ptr<TableComputer> computer_;  // stopped and joined first when the window goes
  std::shared_ptr<const ComputedTable> shown_;
  bool fitted_ = false;  // placed on the screen at the first opening
};

// The user's locale's way with numbers, for the engine's summaries.
NumberStyle LocaleNumberStyle(const QLocale& locale);

}  // namespace numerast
