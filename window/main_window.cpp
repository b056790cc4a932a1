#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <limits>

#include "search/candidates.h"
#include "search/defaults.h"
#include "search/text_to_int.h"
#include "window/click_through_menu.h"
#include "window/form_font.h"
#include "window/placement.h"
#include "window/result_copy.h"
#include "window/spin_edit.h"
#include "window/targets_window.h"

namespace numerast {

TForm1* Form1 = nullptr;
SearchState State;

namespace {

constexpr QPoint kStoredPosition(636, 229);
constexpr int kClientWidth = 209;
constexpr int kClientHeight = 225;
constexpr int kItemHeight = 13;

// Lines of the result list are 13 pixels high.
class FixedHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
  }
};

QLineEdit* MakeEdit(QWidget* parent, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

QProgressBar* MakeBar(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setFocusPolicy(Qt::NoFocus);
  return bar;
}

// Sets a bar only when its position changes (setting it costs time even
// when nothing changes). Positions outside its range are clamped.
void MoveBar(QProgressBar* bar, std::int32_t position) {
  const int clamped = std::clamp(position, bar->minimum(), bar->maximum());
  if (bar->value() != clamped) bar->setValue(clamped);
}

// A tooltip and an accessible name for a control without a label.
void Describe(QWidget* control, const QString& text) {
  control->setToolTip(text);
  control->setAccessibleName(text);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Numerast"));
  CreateControls();
  setFont(FormFont(TextRoom(*Edit1)));  // nine digits fit the digit box
  setFixedSize(kClientWidth, kClientHeight);
  move(kStoredPosition);  // checked against the screen when first shown

  // Handlers are bound only now, so none of them runs while the controls
  // receive their first texts.
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(SpinEdit1, &TSpinEdit::Changed, this, &TForm1::SpinEdit1Click);
  connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
  auto* targets = new QAction(QStringLiteral("Targets..."), this);
  targets->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  connect(targets, &QAction::triggered, this, &TForm1::ShowTargets);
  addAction(targets);
  ResultMenu->addSeparator();
  ResultMenu->addAction(targets);
  FormCreate();
}

// At the stored position when the whole window fits on the screen there,
// else moved the least into that screen's available area. Done when the
// window is first shown: its frame is known only once it has been created
// (and on some desktops only later still, when its window manager may move
// it again).
void TForm1::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    PlaceOnScreen();
  }
  QWidget::showEvent(event);
}

void TForm1::PlaceOnScreen() {
  const QRect stored(kStoredPosition, frameGeometry().size());
  QScreen* shown = QGuiApplication::screenAt(stored.center());
  if (shown == nullptr) shown = screen();
  move(PlaceInside(stored, shown->availableGeometry()));
}

void TForm1::CreateControls() {
  Edit1 = MakeEdit(this, QString::fromLatin1(DefaultDigits.data(),
                                             static_cast<qsizetype>(DefaultDigits.size())));
  Edit1->setGeometry(96, 0, 49, 21);

  Button1 = new QPushButton(QStringLiteral("Run"), this);
  Button1->setGeometry(152, 0, 57, 22);

  CheckBox1 = new QCheckBox(QStringLiteral("Full list"), this);
  CheckBox1->setGeometry(0, 24, 57, 17);

  SpinEdit1 = new TSpinEdit(this);
  SpinEdit1->setGeometry(0, 0, 41, 22);

  Edit2 = MakeEdit(this, QString::number(DefaultTarget));
  Edit2->setGeometry(48, 0, 41, 21);

  ProgressBar1 = MakeBar(this);
  ProgressBar1->setGeometry(64, 32, 145, 9);

  ProgressBar2 = MakeBar(this);
  ProgressBar2->setGeometry(64, 24, 145, 9);

  ListBox1 = new QListWidget(this);
  ListBox1->setGeometry(0, 48, 209, 177);
  ListBox1->setItemDelegate(new FixedHeightDelegate(ListBox1));
  ListBox1->setSortingEnabled(false);
  ListBox1->setUniformItemSizes(true);  // every line is 13 px: no per-line sizing
  AddCopyActions(*ListBox1);
  CreateResultMenu();

  // The three inputs have no labels on the form; say what each is for.
  Describe(SpinEdit1, QStringLiteral("How many digits to use"));
  Describe(Edit2, QStringLiteral("Target"));
  Describe(Edit1, QStringLiteral("Digits"));
  ListBox1->setAccessibleName(QStringLiteral("Results"));
  ProgressBar2->setAccessibleName(QStringLiteral("Digit splits searched"));
  ProgressBar1->setAccessibleName(QStringLiteral("Signs searched for this split"));

  setTabOrder(Edit1, Button1);
  setTabOrder(Button1, CheckBox1);
  setTabOrder(CheckBox1, SpinEdit1);
  setTabOrder(SpinEdit1, Edit2);
  setTabOrder(Edit2, ListBox1);
  Edit1->setFocus(Qt::OtherFocusReason);
}

// The menu opens with popup(), never exec(): exec() would handle events in
// a loop of its own, inside the engine's event handling during a run, and
// hold the run until the menu closed. A click elsewhere while it is open
// closes it and does what it does without the menu ("Stop" stops).
void TForm1::CreateResultMenu() {
  ResultMenu = new TClickThroughMenu(ListBox1);
  ResultMenu->addActions(ListBox1->actions());  // "Copy", "Copy all"
  ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListBox1, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { ResultMenu->popup(ListBox1->viewport()->mapToGlobal(at)); });
}

void TForm1::FormCreate() {
  State.DigitCount = DefaultDigitCount;
  State.Target = DefaultTarget;
  State.Running = false;
}

void TForm1::Button1Click() {
  if (State.Running) {
    ShowLines();  // the lines found before the stop
    RequestStop(State);
    return;
  }
  if (closing_) return;  // the window has been closed; no new run
  const std::string digits = Edit1->text().toStdString();
  if (const auto problem = CheckSearchInput(digits, State.DigitCount)) {
    RefuseInput(*problem);
    return;
  }
  Button1->setText(QStringLiteral("Stop"));
  ++runs_;
  // A bar repaints itself at once on every change, in the middle of the
  // search, and the inner one changes tens of thousands of times in a long
  // run. During a run the bars are painted when events are handled, as the
  // rest of the window is (see PumpEvents).
  const bool barsPaint = ProgressBar1->updatesEnabled();
  SetBarsPaint(false);
  StartRun(State, *this, digits);
  ShowLines();
  SetBarsPaint(barsPaint);
  --runs_;
  Button1->setText(QStringLiteral("Run"));
}

void TForm1::RefuseInput(const InputProblem& problem) {
  QWidget* control = problem.field == InputProblem::Field::DigitCount
                         ? static_cast<QWidget*>(SpinEdit1)
                         : static_cast<QWidget*>(Edit1);
  QApplication::beep();
  QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())),
                     QString::fromStdString(problem.reason), control);
}

void TForm1::SpinEdit1Click() {
  const std::int32_t value = SpinEdit1->Value();
  if (value > 0) State.DigitCount = value;
  if (Edit1->text().size() > State.DigitCount) Edit1->setText(Edit1->text().left(State.DigitCount));
}

void TForm1::Edit2Change() { State.Target = TextToInt(Edit2->text().toStdString()).value; }

void TForm1::ShowTargets() {
  if (targets_ == nullptr) {
    targets_ = new TargetsWindow(*this, [this] {
      return TargetsStart{Edit1->text(), State.DigitCount, CheckBox1->isChecked()};
    });
    // As if typed: the target box's own handler takes a picked target.
    connect(targets_, &TargetsWindow::TargetPicked, this,
            [this](std::int32_t target) { Edit2->setText(QString::number(target)); });
  }
  targets_->Open();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (targets_ != nullptr) targets_->close();
  if (runs_ > 0) {
    closing_ = true;
    ShowLines();
    RequestStop(State);
  }
  event->accept();
}

void TForm1::PumpEvents() {
  if (pumpInterval_.count() > 0) {
    if (--untilClockRead_ > 0) return;
    untilClockRead_ = kRequestsPerClockRead;
    if (sincePump_.isValid() && sincePump_.nsecsElapsed() < pumpInterval_.count()) return;
  }
  if (LinesDue()) ShowLines();
  // Turning painting on again asks for both bars to be painted with their
  // present values, here, with the rest of the window.
  const bool barsPaint = ProgressBar1->updatesEnabled();
  SetBarsPaint(true);
  QCoreApplication::processEvents();
  SetBarsPaint(barsPaint);
  sincePump_.start();
}

void TForm1::SetBarsPaint(bool paint) {
  for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) bar->setUpdatesEnabled(paint);
}

std::int32_t TForm1::ProgressMax(ProgressBar bar) {
  return (bar == ProgressBar::Split ? ProgressBar2 : ProgressBar1)->maximum();
}

void TForm1::SetSplitProgress(std::int32_t position) {
  if (position == 0) ShowLines();  // the end of the run (or its start)
  MoveBar(ProgressBar2, position);
}

void TForm1::SetOperatorProgress(std::int32_t position) { MoveBar(ProgressBar1, position); }

bool TForm1::FullListChecked() { return CheckBox1->isChecked(); }

// Found lines wait in newLines_ and go into the list together when events
// are handled (see LinesDue), at a stop and at the end of the run.
void TForm1::AddResult(const std::string& line) { newLines_.append(QString::fromStdString(line)); }

void TForm1::ClearResults() {
  newLines_.clear();
  ListBox1->clear();
}

// The list lays out all its lines again after every insertion, about 0.1 us
// a line. A long list takes new lines less often: at most once per
// kListPacePerLine for each line it holds (every 85 ms at 17,000 lines), so
// that laying out stays a small part of a run. A stop, or the end of the
// run, puts every line found into the list at once.
bool TForm1::LinesDue() const {
  if (newLines_.isEmpty()) return false;
  if (!sinceLines_.isValid()) return true;
  return sinceLines_.nsecsElapsed() >= ListBox1->count() * listPace_.count();
}

void TForm1::ShowLines() {
  if (newLines_.isEmpty()) return;
  ListBox1->addItems(newLines_);
  newLines_.clear();
  sinceLines_.start();
}

}  // namespace numerast
