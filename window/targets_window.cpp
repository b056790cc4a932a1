/*
 * Runs the window that computes, shows and saves target tables. Compute() turns the controls into
 * a request for the background computer; the result comes back as a signal, and Show() shares it
 * with the table model, the unreached list and the chart. shown_ is the table on the screen, null
 * until a first one is finished; summaries, titles and navigation read it rather than the input
 * boxes, which may have been edited since. Picks from the chart and the lists meet in Describe(),
 * and rejected input and failed saves go through Refuse().
 */
#include "window/targets_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "search/defaults.h"
#include "search/evaluation.h"
#include "search/input_check.h"
#include "search/rules.h"
#include "search/summary_text.h"
#include "search/table_view.h"
#include "window/placement.h"
#include "window/status_line.h"
#include "window/tab_keys.h"
#include "window/table_computer.h"
#include "window/table_copy.h"
#include "window/table_export.h"
#include "window/target_table_model.h"
#include "window/unreached_copy.h"
#include "window/unreached_model.h"
#include "window/ways_chart.h"
#include "window/ways_columns.h"

namespace numerast {

namespace {

QSpinBox* MakeTargetBox(QWidget* parent, std::int32_t value) {
  auto* box = new QSpinBox(parent);
  // The whole 32-bit range, so that the box itself never narrows a target; the order of the two
  // ends is checked in Request().
  box->setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  box->setValue(value);
  box->setAccelerated(true);
  // Both ends alike, in thousands as the user's locale groups them.
  box->setGroupSeparatorShown(true);
  return box;
}

// The designed size of the window, and room left for a window frame not
// yet known (before the window is first shown).
constexpr QSize kDesignedSize(900, 720);
constexpr QSize kFrameGuess(16, 40);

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
    // "CSV files (*.csv)" gives "csv"; "All files (*)" does not match and gives an empty suffix,
    // so a name typed under that filter is kept as it is.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
  };
  dialog->setDefaultSuffix(suffixOf(filters.value(0)));
  QObject::connect(
      dialog, &QFileDialog::filterSelected, dialog,
      [dialog, suffixOf](const QString& filter) { dialog->setDefaultSuffix(suffixOf(filter)); });
  // The dialog outlives this function, which returns at once, and deletes itself when closed. The
  // callback therefore runs later, and must not rely on anything local to the caller.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QFileDialog::fileSelected, parent, then);
  dialog->open();
}

}  // namespace

// Builds the controls and wires them together; nothing is computed until Open() is called. The
// start function is kept and asked again at each opening from the hidden state.
TargetsWindow::TargetsWindow(QWidget& owner, std::function<TargetsStart()> start)
    : QMainWindow(&owner, Qt::Window),
      owner_(owner),
      start_(std::move(start)),
      computer_(std::make_unique<TableComputer>()) {
  setWindowTitle(QStringLiteral("Numerast targets"));
  // This must come before the connections below, which use the widgets and the models it creates.
  CreateControls();
  resize(kDesignedSize);

  connect(computeButton, &QPushButton::clicked, this, &TargetsWindow::Compute);
  connect(stopButton, &QPushButton::clicked, this, &TargetsWindow::Stop);
  // Progress arrives in thousandths and the bar's range is 0 to 1000, so the value needs no
  // conversion.
  connect(computer_.get(), &TableComputer::Progressed, progressBar, &QProgressBar::setValue);
  connect(computer_.get(), &TableComputer::Done, this,
          [this](const std::shared_ptr<const ComputedTable>& result) { Show(result); });
  // A failed table leaves the one shown before in place: SetComputing(false) takes away its
  // out-of-date mark and shown_ is not touched.
  connect(computer_.get(), &TableComputer::Failed, this, [this](const QString& why) {
    SetComputing(false);
    summaryLabel->setText(QStringLiteral("The table could not be computed: %1.").arg(why));
  });
  connect(logScaleBox, &QCheckBox::toggled, chart, &WaysChart::SetLogScale);
  connect(wholeRangeButton, &QPushButton::clicked, chart, &WaysChart::ShowWholeRange);
  connect(chart, &WaysChart::ZoomChanged, wholeRangeButton, &QPushButton::setEnabled);
  connect(chart, &WaysChart::TargetClicked, this, &TargetsWindow::Pick);
  // A change of zoom scrolls the lists through FollowChart(), which chooses no row. That matters
  // because choosing a row can move the chart, and the two would otherwise call each other.
  connect(chart, &WaysChart::ZoomChanged, this, &TargetsWindow::FollowChart);
  connect(tableView, &QTableView::activated, this,
          [this](const QModelIndex& index) { Pick(model->RowAt(index.row()).target); });
  connect(unreachedView, &QListView::activated, this, [this](const QModelIndex& index) {
    Pick(static_cast<std::int32_t>(unreachedModel->TargetAt(index.row())));
  });
  connect(goToEdit, &QLineEdit::returnPressed, this, &TargetsWindow::GoToTyped);
  // A row chosen outside the part of the chart zoomed in to brings the
  // chart along.
  const auto follow = [this](std::int64_t target) {
    // With the range 100 to 200 in sight, choosing target 150 leaves the chart alone and 250
    // centers it there. A chart that is not zoomed is never moved.
    if (chart->Zoomed() && (target < chart->First() || target > chart->Last()))
      chart->CenterOn(target);
  };
  connect(tableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, follow](const QModelIndex& current) {
            // The current index can be invalid, as when the selection is cleared, and RowAt() must
            // not be called with its row of -1.
            if (current.isValid()) follow(model->RowAt(current.row()).target);
          });
  connect(unreachedView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, follow](const QModelIndex& current) {
            if (current.isValid()) follow(unreachedModel->TargetAt(current.row()));
          });
  connect(saveTableButton, &QPushButton::clicked, this, &TargetsWindow::AskSaveTable);
  // This changes the notation in the model alone, so the table on the screen is not computed
  // again.
  connect(fewestBracketsBox, &QCheckBox::toggled, this,
          [this](bool fewest) { model->SetBrackets(fewest ? Brackets::Minimal : Brackets::Full); });
  connect(saveChartButton, &QPushButton::clicked, this, &TargetsWindow::AskSaveChart);
}

// Destroying computer_ stops a running table and waits for its worker thread to end, so this can
// block for a moment.
TargetsWindow::~TargetsWindow() = default;

// Creates every widget the constructor connects, from the inputs at the top to the status line at
// the bottom. The order within it follows the layout, as each Create function adds its part to the
// parent it is given.
void TargetsWindow::CreateControls() {
  // Everything but the status line scrolls: on a small screen, or one scaled
  // up, the window fits the screen and each control can still be reached.
  scrollArea = new QScrollArea(this);
  scrollArea->setWidgetResizable(true);
  scrollArea->setFrameShape(QFrame::NoFrame);
  auto* central = new QWidget(scrollArea);
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(CreateInputs(central));
  layout->addLayout(CreateRules(central));

  // The chart above the lists.
  auto* splitter = new QSplitter(Qt::Vertical, central);
  CreateChartPane(splitter);
  CreateListsPane(splitter);
  // The stretch factors share out spare height 3 to 2: of 100 more pixels the chart gets 60 and
  // the lists 40.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  splitter->setChildrenCollapsible(false);
  layout->addWidget(splitter, 1);
  scrollArea->setWidget(central);

  // The status line below, always in sight.
  auto* window = new QWidget(this);
  auto* windowLayout = new QVBoxLayout(window);
  windowLayout->setContentsMargins(0, 0, 0, 0);
  windowLayout->setSpacing(0);
  summaryLabel = new StatusLine(window);
  // Only the scroll area has a stretch factor, so it takes the spare height and the status line
  // keeps its own.
  windowLayout->addWidget(scrollArea, 1);
  windowLayout->addWidget(summaryLabel);
  setCentralWidget(window);
}

// What to compute: the digits, the count, "Full list" and the range.
QHBoxLayout* TargetsWindow::CreateInputs(QWidget* central) {
  auto* inputs = new QHBoxLayout;
  digitsEdit = new QLineEdit(central);
  digitsEdit->setMaximumWidth(120);
  countBox = new QSpinBox(central);
  // The lower bound of 1 and the upper of MaxDigitCount are repeated as a clamp in Open(), where
  // the value comes from outside this window.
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
  digitsEdit->setAccessibleName(QStringLiteral("Digits"));
  countBox->setAccessibleName(QStringLiteral("How many digits to use"));
  fromBox->setAccessibleName(QStringLiteral("First target"));
  toBox->setAccessibleName(QStringLiteral("Last target"));
  return inputs;
}

// The rules, and Compute, Stop and the progress bar.
QHBoxLayout* TargetsWindow::CreateRules(QWidget* central) {
  auto* rules = new QHBoxLayout;
  exactBox = new QCheckBox(QStringLiteral("E&xact"), central);
  exactBox->setToolTip(QStringLiteral("Hit only when the value equals the target exactly"));
  noLeadingMinusBox = new QCheckBox(QStringLiteral("&No leading minus"), central);
  noLeadingMinusBox->setToolTip(QStringLiteral("Leave out the expressions with a minus in front"));
  // The boxes start from a default-constructed Rules, so the engine's defaults are written in one
  // place. The "No leading minus" box holds the opposite of the rule, here and in Request().
  const Rules defaults;
  exactBox->setChecked(defaults.exact);
  noLeadingMinusBox->setChecked(!defaults.leadingMinus);
  rules->addWidget(exactBox);
  rules->addWidget(noLeadingMinusBox);
  rules->addSpacing(16);
  rules->addWidget(new QLabel(QStringLiteral("Signs"), central));
  // The position in signBoxes is the operator's code; Request() relies on this when it reads the
  // boxes back.
  for (std::size_t code = 0; code < signBoxes.size(); ++code) {
    const char sign = OperatorSign(static_cast<OperatorCode>(code));
    signBoxes[code] = new QCheckBox(QString(QLatin1Char(sign)), central);
    signBoxes[code]->setChecked(SignSetHas(defaults.signs, static_cast<OperatorCode>(code)));
    signBoxes[code]->setAccessibleName(QStringLiteral("Allow %1").arg(QLatin1Char(sign)));
    rules->addWidget(signBoxes[code]);
  }
  // A power with a fractional exponent has no value that every platform
  // would round alike: ^ comes only with exact values.
  QCheckBox* powerBox = signBoxes[static_cast<std::size_t>(OperatorCode::Power)];
  // Turning Exact off unchecks the power box as well as disabling it. Turning Exact on again only
  // enables it: the user has to check it anew.
  const auto allowPower = [powerBox](bool exact) {
    if (!exact) powerBox->setChecked(false);
    powerBox->setEnabled(exact);
    powerBox->setToolTip(exact ? QStringLiteral("Powers: a^b for a whole b; a value past 64 bits "
                                                "in lowest terms is too large and left out")
                               : QStringLiteral("Powers need Exact: a fractional power has no "
                                                "value that every computer rounds alike"));
  };
  // A connection does not report the state a box already has, so the rule is applied once by hand.
  allowPower(exactBox->isChecked());
  connect(exactBox, &QCheckBox::toggled, powerBox, allowPower);
  rules->addSpacing(16);
  computeButton = new QPushButton(QStringLiteral("&Compute"), central);
  stopButton = new QPushButton(QStringLiteral("&Stop"), central);
  stopButton->setEnabled(false);
  progressBar = new QProgressBar(central);
  progressBar->setRange(0, 1000);
  progressBar->setValue(0);
  progressBar->setFormat(QStringLiteral("%p%"));
  // Shown only while a table is computed (an idle bar looks like an empty
  // text box); its room is kept meanwhile, so that nothing moves.
  QSizePolicy keepRoom = progressBar->sizePolicy();
  keepRoom.setRetainSizeWhenHidden(true);
  progressBar->setSizePolicy(keepRoom);
  progressBar->hide();
  rules->addWidget(computeButton);
  rules->addWidget(stopButton);
  rules->addWidget(progressBar, 1);
  return rules;
}

// The chart, with its scale, zoom, picked target and saving.
QWidget* TargetsWindow::CreateChartPane(QSplitter* splitter) {
  auto* chartPane = new QWidget(splitter);
  auto* chartLayout = new QVBoxLayout(chartPane);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  auto* chartBar = new QHBoxLayout;
  logScaleBox = new QCheckBox(QStringLiteral("&Log scale"), chartPane);
  logScaleBox->setToolTip(
      QStringLiteral("Chosen for each new table when its ways span more than two decades"));
  wholeRangeButton = new QPushButton(QStringLiteral("&Whole range"), chartPane);
  // Disabled until the chart reports a zoom; from then on ZoomChanged sets it.
  wholeRangeButton->setEnabled(false);
  wholeRangeButton->setToolTip(QStringLiteral("Drag across the chart to zoom in"));
  saveChartButton = new QPushButton(QStringLiteral("Save c&hart..."), chartPane);
  pickedLabel = new QLabel(chartPane);
  pickedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  pickedLabel->setWordWrap(true);
  chartBar->addWidget(logScaleBox);
  chartBar->addWidget(wholeRangeButton);
  chartBar->addWidget(pickedLabel, 1);
  chartBar->addWidget(saveChartButton);
  chartLayout->addLayout(chartBar);
  chart = new WaysChart(chartPane);
  chart->setMinimumHeight(220);
  chartLayout->addWidget(chart, 1);
  chart->setAccessibleName(QStringLiteral("Ways per target"));
  return chartPane;
}

// The reached targets' table and the list of those not reached, in tabs,
// with "Go to target", the notation and saving.
QWidget* TargetsWindow::CreateListsPane(QSplitter* splitter) {
  auto* tablePane = new QWidget(splitter);
  auto* tableLayout = new QVBoxLayout(tablePane);
  tableLayout->setContentsMargins(0, 0, 0, 0);
  auto* tableBar = new QHBoxLayout;
  goToEdit = new QLineEdit(tablePane);
  goToEdit->setPlaceholderText(QStringLiteral("target, Enter"));
  goToEdit->setMaximumWidth(140);
  goToEdit->setAccessibleName(QStringLiteral("Go to target"));
  goToEdit->setToolTip(
      QStringLiteral("Selects the target's row and shows it in the middle of the chart"));
  saveTableButton = new QPushButton(QStringLiteral("Save &table..."), tablePane);
  tableBar->addWidget(Label(QStringLiteral("&Go to target"), goToEdit));
  tableBar->addWidget(goToEdit);
  fewestBracketsBox = new QCheckBox(QStringLiteral("Fewest &brackets"), tablePane);
  fewestBracketsBox->setToolTip(
      QStringLiteral("The lines in the usual notation: (1+2/3)*(4+56) for ((1+(2/3))*(4+56))"));
  tableBar->addWidget(fewestBracketsBox);
  tableBar->addStretch(1);
  tableBar->addWidget(saveTableButton);

  listTabs = new QTabWidget(tablePane);
  model = new TargetTableModel(this);
  tableView = new QTableView(listTabs);
  tableView->setModel(model);
  tableView->verticalHeader()->hide();
  // Fixed rows of one height spare the view from measuring contents, which would be slow with very
  // many rows.
  tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tableView->verticalHeader()->setDefaultSectionSize(tableView->fontMetrics().height() + 4);
  tableView->horizontalHeader()->setStretchLastSection(true);
  // Set before sorting is enabled: setSortingEnabled(true) sorts at once by the indicator's column
  // and direction, and this makes that ascending by target.
  tableView->horizontalHeader()->setSortIndicator(TargetTableModel::kTarget, Qt::AscendingOrder);
  tableView->setSortingEnabled(true);
  tableView->setWordWrap(false);
  tableView->setAccessibleName(QStringLiteral("Reached targets"));
  AddTableCopyActions(*tableView, *model);
  // One delegate serves both views. A view does not take ownership of its delegate, so the window
  // is its parent.
  auto* numbers = new LocaleNumberDelegate(this);
  tableView->setItemDelegate(numbers);
  unreachedModel = new UnreachedModel(this);
  unreachedView = new QListView(listTabs);
  unreachedView->setModel(unreachedModel);
  // All items have one size, so the list can lay itself out from a single measurement.
  unreachedView->setUniformItemSizes(true);
  unreachedView->setItemDelegate(numbers);
  unreachedView->setAccessibleName(QStringLiteral("Targets not reached"));
  AddUnreachedCopyActions(*unreachedView, *unreachedModel,
                          [this](const QString& note) { summaryLabel->setText(note); });
  listTabs->addTab(tableView, QStringLiteral("Reached"));
  listTabs->addTab(unreachedView, QStringLiteral("Not reached"));
  UseTabKeys(*listTabs);
  tableLayout->addLayout(tableBar);
  tableLayout->addWidget(listTabs, 1);
  return tablePane;
}

// Translates a Qt locale into the engine's number style, so that text the engine writes groups
// digits as the widgets do. A locale told to omit group separators gives an empty one.
NumberStyle LocaleNumberStyle(const QLocale& locale) {
  NumberStyle style;
  style.groupSeparator = locale.numberOptions().testFlag(QLocale::OmitGroupSeparator)
                             ? std::string()
                             : locale.groupSeparator().toStdString();
  style.decimalPoint = locale.decimalPoint().toStdString();
  return style;
}

// The designed size, cut down to what the screen leaves inside the frame, but never below the
// window's minimum. With 1366 by 728 available and the guessed frame of 16 by 40, the limit is
// 1350 by 688 and the result 900 by 688, unless the minimum is larger.
QSize TargetsWindow::FittedSize(const QRect& available) const {
  const QSize frame = isVisible() ? frameGeometry().size() - size() : kFrameGuess;
  return kDesignedSize.boundedTo(available.size() - frame).expandedTo(minimumSizeHint());
}

// Sizes the window for the owner's screen and centers it there, frame included. With 1920 pixels
// available from 0 and a 900 wide window, x becomes (1920 - 900 - 16) / 2 = 502.
void TargetsWindow::FitScreen() {
  const QScreen* screen =
      owner_.screen() != nullptr ? owner_.screen() : QApplication::primaryScreen();
  const QRect available = screen->availableGeometry();
  resize(FittedSize(available));
  const QSize frame = isVisible() ? frameGeometry().size() - size() : kFrameGuess;
  const QRect framed(QPoint(available.x() + (available.width() - width() - frame.width()) / 2,
                            available.y() + (available.height() - height() - frame.height()) / 2),
                     size() + frame);
  // When the minimum size exceeds the screen, the centered position can be negative, so the
  // rectangle goes through PlaceInside() before the move.
  move(PlaceInside(framed, available));
}

// Opening from the hidden state takes over the owner's current input and computes at once. When
// the window is already visible it only comes to the front, so edits made here and a running table
// are left alone.
void TargetsWindow::Open() {
  if (!isVisible()) {
    const TargetsStart start = start_();
    digitsEdit->setText(start.digits);
    countBox->setValue(std::clamp(start.digitCount, 1, MaxDigitCount));
    fullListBox->setChecked(start.fullList);
    // Done on the first opening only; later ones keep the size and position the user has given the
    // window.
    if (!fitted_) {
      FitScreen();
      fitted_ = true;
    }
    show();
    Compute();
  }
  raise();
  activateWindow();
}

// Reads the controls into a request, or refuses the first problem found and returns nothing. The
// checks come in order: digits and count, then the range, then the signs, so one message is shown
// at a time.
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
  // Digits past the count are dropped: "12345" with a count of 3 asks for "123". Titles, file
  // names and summaries then show the digits really used.
  request.digits = digits.substr(0, static_cast<std::size_t>(count));
  request.from = fromBox->value();
  request.to = toBox->value();
  request.fullList = fullListBox->isChecked();
  request.rules.exact = exactBox->isChecked();
  request.rules.leadingMinus = !noLeadingMinusBox->isChecked();
  request.rules.signs = 0;
  // The set starts empty and is built from the boxes alone. A sign counts only when its box is
  // both checked and enabled, so a disabled power box can never let ^ in.
  for (std::size_t code = 0; code < signBoxes.size(); ++code) {
    request.rules.signs =
        WithSignAllowed(request.rules.signs, static_cast<OperatorCode>(code),
                        signBoxes[code]->isChecked() && signBoxes[code]->isEnabled());
  }
  if (request.rules.signs == 0) {
    Refuse(signBoxes[0], QStringLiteral("Allow at least one sign."));
    return std::nullopt;
  }
  return request;
}

// Reports a problem in the status line and in a tooltip just below the control concerned. The
// reason stays in the status line after the tooltip has gone.
void TargetsWindow::Refuse(QWidget* control, const QString& reason) {
  QApplication::beep();
  summaryLabel->setText(reason);
  // The control is scrolled into sight before its position is taken for the tooltip; otherwise the
  // tooltip would appear where the control had been.
  if (scrollArea->isAncestorOf(control)) scrollArea->ensureWidgetVisible(control);
  QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), reason, control);
}

// Starts a table from the controls. Refused input returns before anything is changed, so a table
// already running goes on.
void TargetsWindow::Compute() {
  const std::optional<TableRequest> request = Request();
  if (!request) return;
  // Start() replaces a running table, whose late result the computer does not pass on; Show()
  // therefore receives only the table asked for last.
  computer_->Start(*request);
  SetComputing(true);
  const QLocale locale;
  summaryLabel->setText(QStringLiteral("Computing the targets %1 to %2 of %3...")
                            .arg(locale.toString(request->from), locale.toString(request->to),
                                 QString::fromStdString(request->digits)));
}

// Drops the running table and returns the window to the one shown before, if there is one.
void TargetsWindow::Stop() {
  // closeEvent() calls this whether or not a table is running; without the check, closing an idle
  // window would overwrite the range boxes and the status text.
  if (!computer_->Computing()) return;
  computer_->Stop();
  SetComputing(false);
  // Say what is on the screen: the table shown before, or nothing; the
  // range boxes show its range.
  if (shown_) {
    fromBox->setValue(shown_->request.from);
    toBox->setValue(shown_->request.to);
    summaryLabel->setText(QStringLiteral("Stopped. Shown: the previous table, %1: %2")
                              .arg(TableName(), SummaryOfShown()));
  } else {
    summaryLabel->setText(QStringLiteral("Stopped. No table shown."));
  }
}

// The one place that switches between computing and idle. Starting, stopping, failing and showing
// a table all go through it, so the button, the bar and the chart's mark agree.
void TargetsWindow::SetComputing(bool computing) {
  stopButton->setEnabled(computing);
  progressBar->setValue(0);
  progressBar->setVisible(computing);
  // The table shown meanwhile is not the one asked for.
  chart->SetOutOfDate(computing && shown_ != nullptr);
}

// Needs a table on the screen: shown_ is used without a check, as it is in TableName().
QString TargetsWindow::SummaryOfShown() const {
  const TableRequest& request = shown_->request;
  return QString::fromStdString(TableSummaryText(shown_->summary, request.from, request.to,
                                                 shown_->seconds, LocaleNumberStyle(QLocale())));
}

QString TargetsWindow::TableName() const {
  const TableRequest& request = shown_->request;
  const QLocale locale;
  return QStringLiteral("%1 over %2 to %3")
      .arg(QString::fromStdString(request.digits), locale.toString(request.from),
           locale.toString(request.to));
}

// Puts a finished table on the screen in place of the previous one. The signal comes last, when
// the lists, the chart and the texts all describe the new table.
void TargetsWindow::Show(std::shared_ptr<const ComputedTable> result) {
  SetComputing(false);
  // The model still shares the previous table's rows, which keeps them alive until SetRows() below
  // replaces them.
  shown_ = std::move(result);
  const TableRequest& request = shown_->request;
  // The rows stay in the result; the model and the chart share them.
  const std::shared_ptr<const std::vector<TargetRow>> rows(shown_, &shown_->table.rows);
  // Sharing the rows costs no copy: the pointer refers to the vector but owns the whole result, so
  // the rows live as long as anything uses them.
  model->SetRows(rows);
  unreachedModel->SetTable(rows, request.from, request.to);
  // The tab shows the full count of targets not reached, which can exceed the number of rows the
  // list holds.
  listTabs->setTabText(
      1, QStringLiteral("Not reached (%1)").arg(QLocale().toString(unreachedModel->Count())));
  // The toggled signal carries the scale to the chart, but only when the box changes state.
  logScaleBox->setChecked(WantsLogScale(*rows));
  chart->SetTable(rows, request.from, request.to);
  tableView->scrollToTop();
  unreachedView->scrollToTop();
  pickedLabel->clear();
  summaryLabel->setText(SummaryOfShown());
  emit TableShown();
}

// A choice made by the user, in the chart or by activating a row: it is described here and then
// announced to others. GoTo() calls Describe() directly and announces nothing.
void TargetsWindow::Pick(std::int32_t target) {
  // The table being replaced picks nothing.
  if (chart->OutOfDate()) return;
  Describe(target);
  emit TargetPicked(target);
}

// Shows a target's details and chooses its row in whichever list holds it. It does not switch
// tabs; GoTo() does that. The target must fit in 32 bits, since RowOf() gets it narrowed.
void TargetsWindow::Describe(std::int64_t target) {
  const int row = model->RowOf(static_cast<std::int32_t>(target));
  if (row < 0) {
    pickedLabel->setText(chart->Describe(target));
    const int unreachedRow = unreachedModel->RowOf(target);
    // A negative row means that the target is not reached but lies beyond the rows listed.
    if (unreachedRow >= 0) {
      unreachedView->setCurrentIndex(unreachedModel->index(unreachedRow));
      unreachedView->scrollTo(unreachedModel->index(unreachedRow));
    } else {
      UnlistedTarget(target);
    }
  } else {
    pickedLabel->setText(
        QStringLiteral("%1, first %2").arg(chart->Describe(target), model->LineAt(row)));
    // Choosing the row makes it current, which in turn centers a zoomed chart whose range does not
    // contain the target.
    tableView->selectRow(row);
    tableView->scrollTo(model->index(row, 0));
  }
}

void TargetsWindow::UnlistedTarget(std::int64_t target) {
  // No row of the list stands for the target: none stays chosen.
  unreachedView->selectionModel()->clear();
  const QLocale locale;
  summaryLabel->setText(
      QStringLiteral("Target %1 is not reached; the list shows the first %2 targets not reached.")
          .arg(locale.toString(target), locale.toString(UnreachedModel::kListedRows)));
}

// Brings a typed target into view in the chart and in the list that holds it.
void TargetsWindow::GoTo(std::int64_t target) {
  if (!shown_) {
    Refuse(goToEdit, QStringLiteral("No table is shown yet."));
    return;
  }
  const TableRequest& request = shown_->request;
  // The range test comes before any narrowing to 32 bits: a typed number may have 64, and cut
  // short it could pass for another target.
  if (target < request.from || target > request.to) {
    const QLocale locale;
    Refuse(goToEdit, QStringLiteral("The table shown covers the targets %1 to %2.")
                         .arg(locale.toString(request.from), locale.toString(request.to)));
    return;
  }
  // The chart first: its zoom brings the lists along, then the row is chosen.
  chart->CenterOn(target);
  const bool reached = model->RowOf(static_cast<std::int32_t>(target)) >= 0;
  listTabs->setCurrentWidget(reached ? static_cast<QWidget*>(tableView) : unreachedView);
  Describe(target);
  if (reached) {
    // Describe() has made the target's row current and scrolled just far enough to show it; this
    // second scroll puts it in the middle.
    tableView->scrollTo(tableView->currentIndex(), QAbstractItemView::PositionAtCenter);
  } else {
    unreachedView->scrollTo(unreachedView->currentIndex(), QAbstractItemView::PositionAtCenter);
  }
}

void TargetsWindow::GoToTyped() {
  const QString text = goToEdit->text().trimmed();
  bool ok = false;
  // As the user's locale writes numbers ("1,000"), or plain.
  qlonglong target = QLocale().toLongLong(text, &ok);
  // The second attempt accepts plain digits where the locale's own reading fails. Text that is not
  // a number, and a number beyond 64 bits, fail both and are refused.
  if (!ok) target = text.toLongLong(&ok);
  if (!ok) {
    Refuse(goToEdit, QStringLiteral("Type a whole number."));
    return;
  }
  GoTo(target);
}

// Scrolls both lists to the start of the chart's visible range without choosing a row, so the
// user's selection stays as it is.
void TargetsWindow::FollowChart() {
  if (!shown_) return;
  const std::vector<TargetRow>& rows = shown_->table.rows;
  const auto first =
      std::lower_bound(rows.begin(), rows.end(), chart->First(),
                       [](const TargetRow& r, std::int64_t t) { return r.target < t; });
  // When no reached target lies in the visible range, the table stays where it is.
  if (first != rows.end() && first->target <= chart->Last()) {
    // The table may be sorted by another column, so the position found in the rows is translated
    // to a model row by way of the target.
    const int row = model->RowOf(first->target);
    if (row >= 0) tableView->scrollTo(model->index(row, 0), QAbstractItemView::PositionAtTop);
  }
  // With a table from 1, a chart starting at 10 and 6 reached targets below 10, 10 - 1 - 6 = 3
  // targets below it are not reached. List rows count from 0, so row 3 is the first one at or
  // after 10.
  if (unreachedModel->Count() > 0) {
    // The first target not reached at or after the chart's first.
    const std::int64_t before =
        chart->First() - shown_->request.from - (first - rows.begin());  // not reached, below
    // Past the end of the listed rows there is nothing to scroll to, and the list stays put.
    if (before < unreachedModel->rowCount()) {
      unreachedView->scrollTo(unreachedModel->index(static_cast<int>(before)),
                              QAbstractItemView::PositionAtTop);
    }
  }
}

// Suggests a file name from the shown table, such as "targets-1234-0-100". The numbers are written
// without group separators, unlike those in the titles.
QString TargetsWindow::FileStem() const {
  if (!shown_) return QStringLiteral("targets");
  return QStringLiteral("targets-%1-%2-%3")
      .arg(QString::fromStdString(shown_->request.digits))
      .arg(shown_->request.from)
      .arg(shown_->request.to);
}

// Describes the shown table with the rules it was computed by, so a saved picture can be
// understood on its own. The rules come from the stored request, not from the check boxes, which
// may have changed.
QString TargetsWindow::ChartTitle() const {
  if (!shown_) return QStringLiteral("Numerast targets");
  const TableRequest& request = shown_->request;
  const QLocale locale;
  QStringList rules;
  rules << QStringLiteral("signs %1").arg(QString::fromStdString(SignsText(request.rules.signs)));
  rules << (request.rules.leadingMinus ? QStringLiteral("leading minus")
                                       : QStringLiteral("no leading minus"));
  rules << (request.rules.exact
                ? QStringLiteral("exact")
                : QStringLiteral("within %1")
                      .arg(locale.toString(static_cast<double>(HitTolerance), 'f', 5)));
  if (request.fullList) rules << QStringLiteral("full list");
  return QStringLiteral("Ways per target: %1 (%2 digits), %3; targets %4 to %5")
      .arg(QString::fromStdString(request.digits), locale.toString(request.digits.size()),
           rules.join(QStringLiteral(", ")), locale.toString(request.from),
           locale.toString(request.to));
}

// The suggested name is fixed when the dialog opens, but the rows are read when a file is chosen.
// A table finished in between is the one saved.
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

// Saves the rows in the order and notation the table has now. A failure is reported at the save
// button, and the result tells the caller as well.
bool TargetsWindow::SaveTable(const QString& path) {
  QString error;
  if (SaveText(path, TableCsv(*model), &error)) return true;
  Refuse(saveTableButton, error);
  return false;
}

// The ending of path decides the format: ".svg" gives a drawing, anything else a PNG.
bool TargetsWindow::SaveChartAs(const QString& path) {
  QString error;
  if (SaveChart(*chart, ChartTitle(), path, &error)) return true;
  Refuse(saveChartButton, error);
  return false;
}

// Closing stops a running table but keeps the one shown. The next Open() finds the window hidden,
// takes the owner's input again and computes anew.
void TargetsWindow::closeEvent(QCloseEvent* event) {
  Stop();
  event->accept();
}

}  // namespace numerast
