#include "window/targets_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <limits>

#include "search/defaults.h"
#include "search/evaluation.h"
#include "search/input_check.h"
#include "search/summary_text.h"
#include "window/main_window.h"
#include "window/table_computer.h"
#include "window/table_copy.h"
#include "window/table_export.h"
#include "window/target_table_model.h"
#include "window/ways_chart.h"

namespace numerast {

namespace {

QSpinBox* MakeTargetBox(QWidget* parent, std::int32_t value) {
  auto* box = new QSpinBox(parent);
  box->setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  box->setValue(value);
  box->setAccelerated(true);
  return box;
}

// A label for a control; its key moves the focus there.
QLabel* Label(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, buddy->parentWidget());
  label->setBuddy(buddy);
  return label;
}

// Asks for a file to save to, with a dialog that holds up nothing: the rest
// of the program goes on while it is open.
void AskFile(QWidget* parent, const QString& title, const QString& name, const QStringList& filters,
             const std::function<void(const QString&)>& then) {
  auto* dialog = new QFileDialog(parent, title, name);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setNameFilters(filters);
  // A name typed without a suffix gets the chosen kind's.
  const auto suffixOf = [](const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
  };
  dialog->setDefaultSuffix(suffixOf(filters.value(0)));
  QObject::connect(
      dialog, &QFileDialog::filterSelected, dialog,
      [dialog, suffixOf](const QString& filter) { dialog->setDefaultSuffix(suffixOf(filter)); });
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QFileDialog::fileSelected, parent, then);
  dialog->open();
}

}  // namespace

TargetsWindow::TargetsWindow(TForm1& form)
    : QMainWindow(&form, Qt::Window), form_(form), computer_(std::make_unique<TableComputer>()) {
  setWindowTitle(QStringLiteral("Numerast targets"));
  CreateControls();
  resize(900, 720);

  connect(computeButton, &QPushButton::clicked, this, &TargetsWindow::Compute);
  connect(stopButton, &QPushButton::clicked, this, &TargetsWindow::Stop);
  connect(computer_.get(), &TableComputer::Progressed, progressBar, &QProgressBar::setValue);
  connect(computer_.get(), &TableComputer::Done, this,
          [this](const std::shared_ptr<const ComputedTable>& result) { Show(result); });
  connect(computer_.get(), &TableComputer::Failed, this, [this](const QString& why) {
    SetComputing(false);
    summaryLabel->setText(QStringLiteral("The table could not be computed: %1.").arg(why));
  });
  connect(logScaleBox, &QCheckBox::toggled, chart, &WaysChart::SetLogScale);
  connect(wholeRangeButton, &QPushButton::clicked, chart, &WaysChart::ShowWholeRange);
  connect(chart, &WaysChart::ZoomChanged, wholeRangeButton, &QPushButton::setEnabled);
  connect(chart, &WaysChart::TargetClicked, this, &TargetsWindow::Pick);
  connect(tableView, &QTableView::activated, this,
          [this](const QModelIndex& index) { Pick(model->RowAt(index.row()).target); });
  connect(saveTableButton, &QPushButton::clicked, this, &TargetsWindow::AskSaveTable);
  connect(saveChartButton, &QPushButton::clicked, this, &TargetsWindow::AskSaveChart);
}

TargetsWindow::~TargetsWindow() = default;

void TargetsWindow::CreateControls() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);

  // What to compute.
  auto* inputs = new QHBoxLayout;
  digitsEdit = new QLineEdit(central);
  digitsEdit->setMaximumWidth(120);
  countBox = new QSpinBox(central);
  countBox->setRange(1, MaxDigitCount);
  fullListBox = new QCheckBox(QStringLiteral("&Full list"), central);
  fromBox = MakeTargetBox(central, DefaultTableFrom);
  toBox = MakeTargetBox(central, DefaultTableTo);
  inputs->addWidget(Label(QStringLiteral("&Digits"), digitsEdit));
  inputs->addWidget(digitsEdit);
  inputs->addWidget(Label(QStringLiteral("Co&unt"), countBox));
  inputs->addWidget(countBox);
  inputs->addWidget(fullListBox);
  inputs->addSpacing(16);
  inputs->addWidget(Label(QStringLiteral("Targets f&rom"), fromBox));
  inputs->addWidget(fromBox);
  inputs->addWidget(Label(QStringLiteral("t&o"), toBox));
  inputs->addWidget(toBox);
  inputs->addStretch(1);
  layout->addLayout(inputs);

  auto* rules = new QHBoxLayout;
  exactBox = new QCheckBox(QStringLiteral("E&xact"), central);
  exactBox->setToolTip(QStringLiteral("Hit only when the value equals the target exactly"));
  noLeadingMinusBox = new QCheckBox(QStringLiteral("&No leading minus"), central);
  noLeadingMinusBox->setToolTip(QStringLiteral("Leave out the expressions with a minus in front"));
  const Rules defaults;
  exactBox->setChecked(defaults.exact);
  noLeadingMinusBox->setChecked(!defaults.leadingMinus);
  rules->addWidget(exactBox);
  rules->addWidget(noLeadingMinusBox);
  rules->addSpacing(16);
  rules->addWidget(new QLabel(QStringLiteral("Signs"), central));
  for (std::size_t code = 0; code < signBoxes.size(); ++code) {
    const char sign = OperatorSign(static_cast<OperatorCode>(code));
    signBoxes[code] = new QCheckBox(QString(QLatin1Char(sign)), central);
    signBoxes[code]->setChecked(((defaults.signs >> code) & 1U) != 0);
    signBoxes[code]->setAccessibleName(QStringLiteral("Allow %1").arg(QLatin1Char(sign)));
    rules->addWidget(signBoxes[code]);
  }
  rules->addSpacing(16);
  computeButton = new QPushButton(QStringLiteral("&Compute"), central);
  stopButton = new QPushButton(QStringLiteral("&Stop"), central);
  stopButton->setEnabled(false);
  progressBar = new QProgressBar(central);
  progressBar->setRange(0, 1000);
  progressBar->setValue(0);
  progressBar->setFormat(QStringLiteral("%p%"));
  progressBar->setTextVisible(false);
  rules->addWidget(computeButton);
  rules->addWidget(stopButton);
  rules->addWidget(progressBar, 1);
  layout->addLayout(rules);

  // The chart above the table.
  auto* splitter = new QSplitter(Qt::Vertical, central);
  auto* chartPane = new QWidget(splitter);
  auto* chartLayout = new QVBoxLayout(chartPane);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  auto* chartBar = new QHBoxLayout;
  logScaleBox = new QCheckBox(QStringLiteral("&Log scale"), chartPane);
  wholeRangeButton = new QPushButton(QStringLiteral("&Whole range"), chartPane);
  wholeRangeButton->setEnabled(false);
  wholeRangeButton->setToolTip(QStringLiteral("Drag across the chart to zoom in"));
  saveChartButton = new QPushButton(QStringLiteral("Save c&hart..."), chartPane);
  pickedLabel = new QLabel(chartPane);
  pickedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  chartBar->addWidget(logScaleBox);
  chartBar->addWidget(wholeRangeButton);
  chartBar->addWidget(pickedLabel, 1);
  chartBar->addWidget(saveChartButton);
  chartLayout->addLayout(chartBar);
  chart = new WaysChart(chartPane);
  chart->setMinimumHeight(240);
  chartLayout->addWidget(chart, 1);

  auto* tablePane = new QWidget(splitter);
  auto* tableLayout = new QVBoxLayout(tablePane);
  tableLayout->setContentsMargins(0, 0, 0, 0);
  model = new TargetTableModel(this);
  tableView = new QTableView(tablePane);
  tableView->setModel(model);
  tableView->verticalHeader()->hide();
  tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tableView->verticalHeader()->setDefaultSectionSize(tableView->fontMetrics().height() + 4);
  tableView->horizontalHeader()->setStretchLastSection(true);
  tableView->horizontalHeader()->setSortIndicator(TargetTableModel::kTarget, Qt::AscendingOrder);
  tableView->setSortingEnabled(true);
  tableView->setWordWrap(false);
  tableView->setAccessibleName(QStringLiteral("Reached targets"));
  AddTableCopyActions(*tableView, *model);
  auto* tableBar = new QHBoxLayout;
  saveTableButton = new QPushButton(QStringLiteral("Save &table..."), tablePane);
  tableBar->addStretch(1);
  tableBar->addWidget(saveTableButton);
  tableLayout->addWidget(tableView, 1);
  tableLayout->addLayout(tableBar);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  layout->addWidget(splitter, 1);
  setCentralWidget(central);

  summaryLabel = new QLabel(this);
  summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statusBar()->addWidget(summaryLabel, 1);

  digitsEdit->setAccessibleName(QStringLiteral("Digits"));
  countBox->setAccessibleName(QStringLiteral("How many digits to use"));
  fromBox->setAccessibleName(QStringLiteral("First target"));
  toBox->setAccessibleName(QStringLiteral("Last target"));
  chart->setAccessibleName(QStringLiteral("Ways per target"));
}

void TargetsWindow::Open() {
  if (!isVisible()) {
    digitsEdit->setText(form_.Edit1->text());
    countBox->setValue(std::clamp(State.DigitCount, 1, MaxDigitCount));
    fullListBox->setChecked(form_.CheckBox1->isChecked());
    show();
    Compute();
  }
  raise();
  activateWindow();
}

std::optional<TableRequest> TargetsWindow::Request() {
  const std::string digits = digitsEdit->text().toStdString();
  const std::int32_t count = countBox->value();
  if (const auto problem = CheckSearchInput(digits, count)) {
    Refuse(problem->field == InputProblem::Field::DigitCount ? static_cast<QWidget*>(countBox)
                                                             : digitsEdit,
           QString::fromStdString(problem->reason));
    return std::nullopt;
  }
  if (fromBox->value() > toBox->value()) {
    Refuse(toBox, QStringLiteral("The last target must not be below the first."));
    return std::nullopt;
  }
  TableRequest request;
  request.digits = digits.substr(0, static_cast<std::size_t>(count));
  request.from = fromBox->value();
  request.to = toBox->value();
  request.fullList = fullListBox->isChecked();
  request.rules.exact = exactBox->isChecked();
  request.rules.leadingMinus = !noLeadingMinusBox->isChecked();
  request.rules.signs = 0;
  for (std::size_t code = 0; code < signBoxes.size(); ++code) {
    if (signBoxes[code]->isChecked()) request.rules.signs |= static_cast<SignSet>(1U << code);
  }
  if (request.rules.signs == 0) {
    Refuse(signBoxes[0], QStringLiteral("Allow at least one sign."));
    return std::nullopt;
  }
  return request;
}

void TargetsWindow::Refuse(QWidget* control, const QString& reason) {
  QApplication::beep();
  summaryLabel->setText(reason);
  QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), reason, control);
}

void TargetsWindow::Compute() {
  const std::optional<TableRequest> request = Request();
  if (!request) return;
  computer_->Start(*request);
  SetComputing(true);
  summaryLabel->setText(QStringLiteral("Computing the targets %1 to %2 of %3...")
                            .arg(request->from)
                            .arg(request->to)
                            .arg(QString::fromStdString(request->digits)));
}

void TargetsWindow::Stop() {
  if (!computer_->Computing()) return;
  computer_->Stop();
  SetComputing(false);
  summaryLabel->setText(QStringLiteral("Stopped."));
}

void TargetsWindow::SetComputing(bool computing) {
  stopButton->setEnabled(computing);
  progressBar->setValue(0);
  progressBar->setTextVisible(computing);
}

void TargetsWindow::Show(std::shared_ptr<const ComputedTable> result) {
  SetComputing(false);
  shown_ = std::move(result);
  const TableRequest& request = shown_->request;
  // The rows stay in the result; the model and the chart share them.
  const std::shared_ptr<const std::vector<TargetRow>> rows(shown_, &shown_->table.rows);
  model->SetRows(rows);
  chart->SetTable(rows, request.from, request.to);
  pickedLabel->clear();
  summaryLabel->setText(QString::fromStdString(
      TableSummaryText(shown_->summary, request.from, request.to, shown_->seconds)));
  emit TableShown();
}

void TargetsWindow::Pick(std::int32_t target) {
  const int row = model->RowOf(target);
  if (row < 0) {
    pickedLabel->setText(chart->Describe(target));
  } else {
    pickedLabel->setText(
        QStringLiteral("%1, first %2")
            .arg(chart->Describe(target), QString::fromStdString(model->RowAt(row).line)));
    tableView->selectRow(row);
    tableView->scrollTo(model->index(row, 0));
  }
  // As if typed: the main window's own handler takes the target.
  form_.Edit2->setText(QString::number(target));
}

QString TargetsWindow::FileStem() const {
  if (!shown_) return QStringLiteral("targets");
  return QStringLiteral("targets-%1-%2-%3")
      .arg(QString::fromStdString(shown_->request.digits))
      .arg(shown_->request.from)
      .arg(shown_->request.to);
}

void TargetsWindow::AskSaveTable() {
  AskFile(this, QStringLiteral("Save the table"), FileStem() + QStringLiteral(".csv"),
          {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")},
          [this](const QString& path) { SaveTable(path); });
}

void TargetsWindow::AskSaveChart() {
  AskFile(this, QStringLiteral("Save the chart"), FileStem() + QStringLiteral(".png"),
          {QStringLiteral("PNG images (*.png)"), QStringLiteral("SVG drawings (*.svg)")},
          [this](const QString& path) { SaveChartAs(path); });
}

bool TargetsWindow::SaveTable(const QString& path) {
  QString error;
  if (SaveText(path, TableCsv(*model), &error)) return true;
  Refuse(saveTableButton, error);
  return false;
}

bool TargetsWindow::SaveChartAs(const QString& path) {
  QString error;
  if (SaveChart(*chart, path, &error)) return true;
  Refuse(saveChartButton, error);
  return false;
}

void TargetsWindow::closeEvent(QCloseEvent* event) {
  Stop();
  event->accept();
}

}  // namespace numerast
