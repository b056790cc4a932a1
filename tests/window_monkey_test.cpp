// A random-event test of the window. Each sequence opens a fresh window and
// plays up to 40 random user events on it: clicks on Run/Stop, arrow
// clicks and Up/Down keys on the spin edit, typed and pasted texts in the
// three edits, edit keys (delete, cut, undo), "Full list" toggles, copying
// result lines and close requests. Events also arrive while a search runs
// or winds down: they are armed before a click that starts a run and fire
// inside the run's event pumps (after some milliseconds, or after a number
// of moves of a progress bar or of listed lines).
//
// Checked throughout: every listed line, read back and evaluated on its
// own, hits the target that was set when it was listed and uses the digits
// of the run that listed it; runs start only from clicks made while no run
// was going on or while one was winding down, and each such click starts at
// most one; a run that nothing disturbed lists exactly what the engine lists
// for its inputs (a stopped one a prefix of it). After each sequence the
// window is idle ("Run", both bars at 0, not running) or, after a close,
// the application's event loop has ended.
//
// Replaying and running more (environment variables):
//   NUMERAST_MONKEY_SEED=S        only sequence S, printing its events
//   NUMERAST_MONKEY_FIRST_SEED=S  first sequence of the range (default 1)
//   NUMERAST_MONKEY_SEQUENCES=N   number of sequences (default kDefaultSequences)
//   NUMERAST_MONKEY_VERBOSE=1     print the events of every sequence
// e.g. NUMERAST_MONKEY_FIRST_SEED=100000 NUMERAST_MONKEY_SEQUENCES=50000
//      build/tests/window_monkey_test
// A failing sequence prints its seed and its events. Half the sequences
// handle events at every request of the search, half every 5 ms as the
// program does; events timed in milliseconds, and the 5 ms pumps, follow
// the clock, so a replay can differ in its details (the printed events show
// what happened).
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "line_check.h"
#include "recording_host.h"
#include "window/main_window.h"
#include "window/spin_edit.h"

namespace numerast {
namespace {

// About 40 s on two cores.
constexpr long kDefaultSequences = 2000;
// What the event loop of a sequence returns when the window was not closed.
constexpr int kStillOpen = 7;
// Events per sequence, at the top and inside runs together.
constexpr int kEventBudget = 40;
// A sequence taking longer than this is taken to hang.
constexpr auto kSequenceTimeLimit = std::chrono::seconds(60);

// The headless platform says at every tooltip that it cannot raise windows.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message == QLatin1String("This plugin does not support raise()")) return;
  previousHandler(type, context, message);
}

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// The random source of one sequence.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(Mix(seed)) {}
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  // An index chosen with the given weights.
  int Weighted(std::initializer_list<int> weights) {
    int total = 0;
    for (const int w : weights) total += w;
    int r = Below(total);
    int index = 0;
    for (const int w : weights) {
      if (r < w) return index;
      r -= w;
      ++index;
    }
    return index - 1;
  }

 private:
  static std::uint64_t Mix(std::uint64_t x) {  // splitmix64: neighbouring seeds differ
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
  }
  std::mt19937_64 engine_;
};

// Ends the test program when a sequence hangs, naming its seed.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Arm(long seed) {
    const std::lock_guard lock(mutex_);
    seed_ = seed;
    deadline_ = std::chrono::steady_clock::now() + kSequenceTimeLimit;
    armed_ = true;
  }
  void Disarm() {
    const std::lock_guard lock(mutex_);
    armed_ = false;
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!done_) {
      wake_.wait_for(lock, std::chrono::milliseconds(200));
      if (armed_ && std::chrono::steady_clock::now() > deadline_) {
        std::fprintf(stderr,
                     "window monkey: sequence %ld hangs; replay with NUMERAST_MONKEY_SEED=%ld\n",
                     seed_, seed_);
        std::abort();
      }
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool armed_ = false;
  long seed_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

struct Figures {
  long sequences = 0;
  long closed = 0;  // sequences that ended with a close
  long closedDuringRun = 0;
  long events = 0;  // user events played
  long eventsDuringRuns = 0;
  long runs = 0;
  long nestedRuns = 0;      // runs started while another was winding down
  int deepest = 0;          // most runs on the stack at once
  long stops = 0;           // clicks that stopped a run
  long refused = 0;         // clicks on Run with input the search cannot take
  long lines = 0;           // listed lines checked
  long engineCompared = 0;  // runs compared line by line with the engine
  double slowest = 0;       // seconds
  long slowestSeed = 0;
};

// The settings a run reads while it works.
struct Settings {
  std::int32_t count = 0;
  std::int32_t target = 0;
  bool full = false;
  bool operator==(const Settings&) const = default;
};

// One run of the search, as seen from outside the window.
struct RunRecord {
  std::string digits;  // the digit text when Run was clicked
  Settings start;
  std::vector<std::int32_t> counts;  // digit counts in effect during the run
  std::vector<std::string> lines;
  bool settingsChanged = false;  // count, target or "Full list" differed at some time
  bool stopped = false;          // a Stop click or a close reached it
  bool emptiedByNewer = false;   // a newer run started inside it
};

// A click on the button in progress. It may start a run, and runs handle
// further events (clicks among them) inside them, so these nest.
struct Frame {
  bool runningBefore = false;
  std::string digits;              // the digit text at the click
  std::unique_ptr<RunRecord> run;  // the run this click started
};

// The search can take the input: 1 to 9 digits, all decimal.
bool Searchable(const QString& digits, std::int32_t count) {
  if (count < 1 || count > 9 || digits.size() < count) return false;
  return std::all_of(digits.begin(), digits.begin() + count,
                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

class Monkey {
 public:
  Monkey(long seed, bool verbose, Figures& figures)
      : seed_(seed),
        dice_(static_cast<std::uint64_t>(seed)),
        verbose_(verbose),
        figures_(figures) {}

  // Plays the sequence in a fresh window, inside the application's event
  // loop (so that a close can end it). Returns whether anything failed.
  bool Play() {
    TForm1 form;
    form_ = &form;
    Form1 = &form;
    context_ = std::make_unique<QObject>();
    Watch();
    form.show();

    QTimer::singleShot(0, context_.get(), [this] { Drive(); });
    const int exitCode = QApplication::exec();

    if (closed_) {
      Expect(exitCode == 0, "the event loop did not end with the close");
      Expect(!State.Running, "still running after the close");
    } else {
      Expect(exitCode == kStillOpen, "the event loop ended without a close");
      ExpectIdle("at the end");
    }
    Expect(frames_.empty(), "events still in progress at the end");

    context_.reset();  // drops events that were armed but never fired
    QToolTip::hideText();
    Form1 = nullptr;
    form_ = nullptr;
    ++figures_.sequences;
    if (closed_) ++figures_.closed;
    if (failures_ > 0 || verbose_) PrintLog();
    return failures_ == 0;
  }

 private:
  TForm1& F() { return *form_; }

  // ---- The sequence ----

  void Drive() {
    everyRequest_ = dice_.Chance(50);
    if (everyRequest_) F().SetPumpInterval(std::chrono::nanoseconds(0));
    Log(everyRequest_ ? "pump at every request" : "pump every 5 ms");
    // Start from small inputs; the defaults (6 digits) take a while.
    const QString count = QString::number(dice_.Between(1, 5));
    F().SpinEdit1->setText(count);
    F().Edit1->setText(RandomDigits(count.toInt()));
    F().Edit2->setText(TargetText());
    if (dice_.Chance(20)) F().CheckBox1->setChecked(true);
    Log("start: count " + count + ", digits '" + F().Edit1->text() + "', target '" +
        F().Edit2->text() + "'" + (F().CheckBox1->isChecked() ? ", full list" : ""));

    const int steps = dice_.Between(3, 10);
    for (int i = 0; i < steps && budget_ > 0 && !closed_; ++i) {
      // Users mostly mend input the search cannot take before they go on.
      if (!Searchable(F().Edit1->text(), State.DigitCount) && dice_.Chance(50)) {
        const QString digits =
            RandomDigits(State.DigitCount >= 1 && State.DigitCount <= 9 ? State.DigitCount : 3);
        Log("type '" + digits + "' over the digits");
        F().Edit1->selectAll();
        QTest::keyClicks(F().Edit1, digits);
      }
      PlayEvent();
      if (!closed_) {
        ExpectIdle("between events");
        ExpectSettingsMatchTexts();
      }
    }
    // Some sequences end with a close of the idle window.
    if (!closed_ && dice_.Chance(10)) Close();
    if (!closed_) QCoreApplication::exit(kStillOpen);
  }

  // Plays one random event. Inside a run the events are the same, with a
  // larger share of clicks on the button (stops and new runs in wind-downs).
  void PlayEvent(bool favourClicks = false) {
    --budget_;
    ++figures_.events;
    const bool inRun = !frames_.empty();
    if (inRun) ++figures_.eventsDuringRuns;
    const int clicks = favourClicks ? 150 : inRun ? 35 : 30;
    switch (dice_.Weighted({clicks, 12, 24, 12, 6, 6, 3, inRun ? 3 : 1})) {
      case 0:
        ClickButton();
        break;
      case 1:
        Arrows();
        break;
      case 2:
        Type();
        break;
      case 3:
        Paste();
        break;
      case 4:
        EditKeys();
        break;
      case 5:
        ToggleFullList();
        break;
      case 6:
        CopyLines();
        break;
      default:
        Close();
        break;
    }
  }

  // An event armed before a run fires here, inside a pump of whatever run
  // is in progress then (the sequence's own event loop plays none). Once
  // the window is gone no user can reach it.
  void Fire(bool favourClicks = false) {
    if (frames_.empty() || !F().isVisible() || budget_ <= 0) return;
    PlayEvent(favourClicks);
  }

  // Arms events that fire during the run a click is about to start.
  void ArmEventsForRun() {
    const int events = dice_.Weighted({15, 30, 30, 15, 10});
    for (int i = 0; i < events; ++i) {
      switch (dice_.Weighted({40, 30, 15, 15})) {
        case 0:
          QTimer::singleShot(dice_.Between(0, 25), context_.get(), [this] { Fire(); });
          break;
        case 1:
          triggers_.push_back({Trigger::InnerBar, dice_.Between(1, 200), false});
          break;
        case 2:
          triggers_.push_back({Trigger::OuterBar, dice_.Between(1, 12), false});
          break;
        default:
          triggers_.push_back({Trigger::Line, dice_.Between(1, 3), false});
          break;
      }
    }
    // Long runs get a Stop click: 6 digits take a fifth of a second, 7
    // digits several seconds (more when every request is pumped).
    const std::int32_t count = State.DigitCount;
    if (count >= 6 || (count == 5 && everyRequest_)) {
      QTimer::singleShot(dice_.Between(2, 60), context_.get(), [this] {
        if (form_ == nullptr || !F().isVisible() || !State.Running) return;
        Log("stop for a long run");
        ClickButton();
      });
    }
  }

  // Often a user clicks again soon after Stop, while the run still winds
  // down: the click then starts a new run inside the old one.
  void ArmEventsForWindDown() {
    if (!dice_.Chance(60)) return;
    if (dice_.Chance(50)) {
      QTimer::singleShot(0, context_.get(), [this] { Fire(true); });
    } else {
      triggers_.push_back({Trigger::InnerBar, dice_.Between(1, 30), false, true});
    }
  }

  struct Trigger {
    enum Kind { InnerBar, OuterBar, Line } kind;
    int remaining;  // moves or lines to wait for
    bool fired;
    bool favourClicks = false;
  };

  void CountDown(Trigger::Kind kind) {
    for (Trigger& t : triggers_) {
      if (t.fired || t.kind != kind || --t.remaining > 0) continue;
      t.fired = true;
      QTimer::singleShot(0, context_.get(), [this, click = t.favourClicks] { Fire(click); });
    }
    std::erase_if(triggers_, [](const Trigger& t) { return t.fired; });
  }

  // ---- Events ----

  void ClickButton() {
    const bool running = State.Running;
    const QString digits = F().Edit1->text();
    const std::int32_t count = State.DigitCount;
    if (!running) {
      ArmEventsForRun();
    } else {
      if (RunRecord* run = InnermostRun()) run->stopped = true;
      ArmEventsForWindDown();
    }
    const int how = dice_.Weighted({85, 15});
    Log(QString("click %1 (%2)")
            .arg(how == 0 ? "Button1" : "Space on Button1")
            .arg(running ? "running" : "not running"));

    frames_.push_back(Frame{running, digits.toStdString(), nullptr});
    const std::size_t depth = frames_.size();
    if (how == 0) {
      QTest::mouseClick(F().Button1, Qt::LeftButton);
    } else {
      QTest::keyClick(F().Button1, Qt::Key_Space);
    }
    Expect(frames_.size() == depth, "events still in progress after a click returned");
    const Frame frame = std::move(frames_.back());
    frames_.pop_back();

    if (running) {
      ++figures_.stops;
      Expect(!State.Running, "a click on Stop did not stop the run");
      Expect(F().Button1->text() == "Stop", "the caption changed before the run unwound");
    } else if (frame.run) {
      const RunRecord& run = *frame.run;
      Expect(Searchable(digits, count), "a run started on input the search cannot take");
      Expect(!State.Running, "still running after the run returned");
      Expect(F().Button1->text() == "Run", "caption not \"Run\" after the run returned");
      // An older run winding down around this one may still move the bars.
      if (frames_.empty()) {
        Expect(F().ProgressBar1->value() == 0 && F().ProgressBar2->value() == 0,
               "bars not at 0 after the run returned");
      }
      if (!run.emptiedByNewer) {
        Expect(ListLines() == run.lines, "the list does not hold the run's lines");
      }
      CompareWithEngine(run);
      Log(QString("run returned with %1 lines").arg(run.lines.size()));
    } else {
      ++figures_.refused;
      Expect(!Searchable(digits, count) || closed_, "a click on Run started nothing");
    }
  }

  void Arrows() {
    const int times = dice_.Between(1, 3);
    for (int i = 0; i < times; ++i) {
      const bool up = dice_.Chance(50);
      if (dice_.Chance(60)) {
        Log(up ? "click up arrow" : "click down arrow");
        QTest::mouseClick(up ? F().SpinEdit1->UpButton() : F().SpinEdit1->DownButton(),
                          Qt::LeftButton);
      } else {
        Log(up ? "key Up in the spin edit" : "key Down in the spin edit");
        QTest::keyClick(F().SpinEdit1, up ? Qt::Key_Up : Qt::Key_Down);
      }
    }
  }

  QLineEdit* AnyEdit(const char** name) {
    switch (dice_.Below(3)) {
      case 0:
        *name = "spin edit";
        return F().SpinEdit1;
      case 1:
        *name = "target";
        return F().Edit2;
      default:
        *name = "digits";
        return F().Edit1;
    }
  }

  // Where the cursor is before typing or pasting: all selected, at the
  // end, at the start or where it was.
  void PlaceCursor(QLineEdit* edit) {
    edit->setFocus(Qt::MouseFocusReason);
    switch (dice_.Below(4)) {
      case 0:
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        break;
      case 1:
        QTest::keyClick(edit, Qt::Key_End);
        break;
      case 2:
        QTest::keyClick(edit, Qt::Key_Home);
        break;
      default:
        break;
    }
  }

  QString TextFor(QLineEdit* edit) {
    if (dice_.Chance(15)) return JunkText();
    if (edit == F().SpinEdit1) return CountText();
    if (edit == F().Edit2) return TargetText();
    return DigitText();
  }

  void Type() {
    const char* name = nullptr;
    QLineEdit* edit = AnyEdit(&name);
    const QString text = TextFor(edit);
    Log(QString("type '%1' into the %2").arg(text, name));
    PlaceCursor(edit);
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClick(edit, c.toLatin1());
      } else {  // a character without a key of its own, as an input method sends it
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }

  void Paste() {
    const char* name = nullptr;
    QLineEdit* edit = AnyEdit(&name);
    const QString text = dice_.Chance(25) ? LongText() : TextFor(edit);
    Log(QString("paste %1 characters '%2' into the %3").arg(text.size()).arg(text.left(40), name));
    QApplication::clipboard()->setText(text);
    PlaceCursor(edit);
    if (dice_.Chance(80)) {
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    }
  }

  void EditKeys() {
    const char* name = nullptr;
    QLineEdit* edit = AnyEdit(&name);
    edit->setFocus(Qt::MouseFocusReason);
    const int times = dice_.Between(1, 4);
    for (int i = 0; i < times; ++i) {
      switch (dice_.Below(6)) {
        case 0:
          Log(QString("Backspace in the %1").arg(name));
          QTest::keyClick(edit, Qt::Key_Backspace);
          break;
        case 1:
          Log(QString("Delete in the %1").arg(name));
          QTest::keyClick(edit, Qt::Key_Delete);
          break;
        case 2:
          Log(QString("select all and cut in the %1").arg(name));
          QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
          break;
        case 3:
          Log(QString("undo in the %1").arg(name));
          QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
          break;
        case 4:
          Log(QString("redo in the %1").arg(name));
          QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
          break;
        default:
          Log(QString("Enter in the %1").arg(name));
          QTest::keyClick(edit, Qt::Key_Return);
          break;
      }
    }
  }

  void ToggleFullList() {
    if (dice_.Chance(70)) {
      Log("click Full list");
      QTest::mouseClick(F().CheckBox1, Qt::LeftButton);
    } else {
      Log("Space on Full list");
      QTest::keyClick(F().CheckBox1, Qt::Key_Space);
    }
  }

  void CopyLines() {
    QListWidget* list = F().ListBox1;
    if (list->count() > 0 && dice_.Chance(60)) {
      const int row = dice_.Below(list->count());
      Log(QString("click line %1 and copy").arg(row + 1));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        list->visualItemRect(list->item(row)).center());
    } else {
      Log("select all lines and copy");
      QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  }

  void Close() {
    const bool duringRun = !frames_.empty();
    if (RunRecord* run = InnermostRun()) run->stopped = true;
    if (dice_.Chance(50)) {
      Log(duringRun ? "close (during a run)" : "close");
      F().close();
    } else {  // as the window system asks
      Log(duringRun ? "close from the window system (during a run)"
                    : "close from the window system");
      QCloseEvent event;
      QCoreApplication::sendEvent(F().windowHandle(), &event);
    }
    // An idle window goes at once. During a run this window goes too (and
    // stops the run); a window that stayed up until the run ends would be
    // as good, so only the end of the event loop is checked then.
    if (!duringRun) Expect(!F().isVisible(), "the window is still shown after a close");
    closed_ = true;
    if (duringRun) ++figures_.closedDuringRun;
  }

  // ---- Texts ----

  QString RandomDigits(int length) {
    QString text;
    for (int i = 0; i < length; ++i) text += QChar('0' + dice_.Below(10));
    return text;
  }

  // Digit texts mostly as long as the digit count, 5 at most.
  QString DigitText() {
    const std::int32_t count = State.DigitCount;
    const int usual = count >= 1 && count <= 5 ? count : dice_.Between(1, 5);
    switch (dice_.Weighted({80, 6, 6, 4, 4})) {
      case 0:
        return RandomDigits(usual);
      case 1:
        return RandomDigits(std::max(usual - 1, 0));
      case 2:
        return RandomDigits(dice_.Between(6, 20));
      case 3:
        return RandomDigits(usual) + JunkText();
      default:
        return {};
    }
  }

  QString CountText() {
    if (dice_.Chance(85)) return QString::number(1 + dice_.Weighted({12, 20, 28, 25, 13, 2}));
    static const char* const kOdd[] = {
        "0",          "-2",          "10",         "abc",         "",     " 3",
        "3 ",         "$4",          "x2",         "+3",          "1.5",  "0x3",
        "2147483648", "-2147483648", "2147483647", "99999999999", "00004"};
    return QString::fromLatin1(kOdd[dice_.Below(static_cast<int>(std::size(kOdd)))]);
  }

  QString TargetText() {
    if (dice_.Chance(75)) return QString::number(dice_.Between(-30, 60));
    static const char* const kOdd[] = {"100",         "",          "abc", "12a",  "-12a",
                                       " 7",          "7 ",        "$1F", "0x1F", "-$10",
                                       "2147483647",  "+5",        "--5", "-0",   "2147483648",
                                       "-2147483648", "4294967296"};
    return QString::fromLatin1(kOdd[dice_.Below(static_cast<int>(std::size(kOdd)))]);
  }

  QString JunkText() {
    static const QString kPool =
        QStringLiteral("0123456789abcxyzXY $+-.,/*()_\u00e9\u00fc\u4e2d\uff11\u0663\u20ac\u00a0");
    QString text;
    const int length = dice_.Between(1, 12);
    for (int i = 0; i < length; ++i) text += kPool[dice_.Below(static_cast<int>(kPool.size()))];
    return text;
  }

  // Long pasted texts: mostly digits, some with junk or line breaks.
  QString LongText() {
    const int length = dice_.Chance(90) ? dice_.Between(20, 3000) : dice_.Between(3000, 60000);
    QString text = RandomDigits(length);
    if (dice_.Chance(30)) text.insert(dice_.Below(length), JunkText());
    if (dice_.Chance(15)) text.insert(dice_.Below(length), QStringLiteral("\n"));
    return text;
  }

  // ---- Watching the window ----

  void Watch() {
    QObject* context = context_.get();
    const QAbstractItemModel* model = F().ListBox1->model();
    QObject::connect(model, &QAbstractItemModel::modelReset, context, [this] { ListEmptied(); });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, context,
                     [this](const QModelIndex&, int first, int last) { LinesListed(first, last); });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, context,
                     [this] { Fail("lines were removed from the list"); });
    QObject::connect(F().ProgressBar1, &QProgressBar::valueChanged, context,
                     [this] { CountDown(Trigger::InnerBar); });
    QObject::connect(F().ProgressBar2, &QProgressBar::valueChanged, context,
                     [this] { CountDown(Trigger::OuterBar); });
    // Connected after the window's own handlers, so these see the new values.
    QObject::connect(F().SpinEdit1, &TSpinEdit::Changed, context, [this] { SettingsChanged(); });
    QObject::connect(F().Edit2, &QLineEdit::textChanged, context, [this] { SettingsChanged(); });
    QObject::connect(F().CheckBox1, &QCheckBox::toggled, context, [this] { SettingsChanged(); });
  }

  Settings Current() { return {State.DigitCount, State.Target, F().CheckBox1->isChecked()}; }

  RunRecord* InnermostRun() {
    for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame) {
      if (frame->run) return frame->run.get();
    }
    return nullptr;
  }

  // A new run empties the list first: that must come from a click on the
  // button made while no run was going on or one was winding down.
  void ListEmptied() {
    Expect(F().ListBox1->count() == 0, "the list is not empty after it was emptied");
    if (frames_.empty() || frames_.back().runningBefore || frames_.back().run) {
      Fail("the list was emptied outside a click that starts a run");
      return;
    }
    Expect(State.Running, "the list was emptied but the run is not running");
    int depth = 1;
    for (Frame& frame : frames_) {
      if (!frame.run) continue;
      frame.run->emptiedByNewer = true;
      ++depth;
    }
    auto run = std::make_unique<RunRecord>();
    run->digits = frames_.back().digits;
    run->start = Current();
    run->counts = {run->start.count};
    frames_.back().run = std::move(run);
    ++figures_.runs;
    if (depth > 1) ++figures_.nestedRuns;
    figures_.deepest = std::max(figures_.deepest, depth);
    Log(QString("run starts (depth %1)").arg(depth));
  }

  // Lines come from the innermost run only, while it runs.
  void LinesListed(int first, int last) {
    RunRecord* run = frames_.empty() ? nullptr : frames_.back().run.get();
    for (int row = first; row <= last; ++row) {
      const std::string line = F().ListBox1->item(row)->text().toStdString();
      ++figures_.lines;
      CountDown(Trigger::Line);
      if (run == nullptr) {
        Fail("line '" + line + "' listed outside a run");
        continue;
      }
      Expect(State.Running, "line '" + line + "' listed after a stop");
      Expect(F().Button1->text() == "Stop", "caption not \"Stop\" while a run lists lines");
      Expect(row == static_cast<int>(run->lines.size()), "line '" + line + "' out of place");
      run->lines.push_back(line);
      if (const auto problem = testing::HitProblem(line, State.Target, run->digits, run->counts)) {
        const std::string digits =
            run->digits.size() > 20 ? run->digits.substr(0, 20) + "..." : run->digits;
        Fail("line '" + line + "' (target " + std::to_string(State.Target) + ", digits '" + digits +
             "'): " + *problem);
      }
    }
  }

  void SettingsChanged() {
    const Settings now = Current();
    for (Frame& frame : frames_) {
      if (!frame.run) continue;
      RunRecord& run = *frame.run;
      if (std::find(run.counts.begin(), run.counts.end(), now.count) == run.counts.end())
        run.counts.push_back(now.count);
      if (now != run.start) run.settingsChanged = true;
    }
  }

  // A run nothing disturbed lists what the engine lists on its own for the
  // same input; a stopped one a first part of it.
  void CompareWithEngine(const RunRecord& run) {
    if (run.emptiedByNewer || run.settingsChanged || run.start.count > 4) return;
    ++figures_.engineCompared;
    const auto expected =
        testing::RunLines(run.digits, run.start.count, run.start.target, run.start.full);
    if (run.stopped) {
      Expect(run.lines.size() <= expected.size() &&
                 std::equal(run.lines.begin(), run.lines.end(), expected.begin()),
             "the lines of a stopped run are not the first ones the engine lists");
    } else {
      Expect(run.lines == expected, "the run's lines differ from the engine's");
    }
  }

  std::vector<std::string> ListLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < F().ListBox1->count(); ++i)
      lines.push_back(F().ListBox1->item(i)->text().toStdString());
    return lines;
  }

  void ExpectIdle(const char* when) {
    const std::string at = std::string(" ") + when;
    Expect(F().Button1->text() == "Run", "caption not \"Run\"" + at);
    Expect(F().ProgressBar1->value() == 0, "inner bar not at 0" + at);
    Expect(F().ProgressBar2->value() == 0, "outer bar not at 0" + at);
    Expect(!State.Running, "still running" + at);
    Expect(frames_.empty(), "events in progress" + at);
  }

  // Plain decimal texts, read here on their own: the target box sets the
  // target, the spin edit a positive digit count.
  void ExpectSettingsMatchTexts() {
    static const QRegularExpression kTarget(QStringLiteral("^-?[0-9]{1,9}$"));
    static const QRegularExpression kCount(QStringLiteral("^[0-9]{1,9}$"));
    const QString target = F().Edit2->text();
    if (kTarget.match(target).hasMatch()) {
      Expect(State.Target == target.toInt(), "target differs from the target box");
    }
    const QString count = F().SpinEdit1->text();
    if (kCount.match(count).hasMatch() && count.toInt() > 0) {
      Expect(State.DigitCount == count.toInt(), "digit count differs from the spin edit");
    }
  }

  // ---- Reporting ----

  void Expect(bool condition, const std::string& what) {
    if (!condition) Fail(what);
  }
  void Fail(const std::string& what) {
    Log(QString::fromStdString("FAILED: " + what));
    if (++failures_ <= 10) {
      ADD_FAILURE() << "sequence " << seed_ << ": " << what
                    << "\n  replay: NUMERAST_MONKEY_SEED=" << seed_;
    }
  }
  void Log(const QString& event) {
    log_.push_back(QString(static_cast<int>(2 * frames_.size()), ' ') + event);
  }
  void PrintLog() const {
    std::printf("sequence %ld:\n", seed_);
    for (const QString& line : log_) std::printf("  %s\n", line.toLocal8Bit().constData());
  }

  const long seed_;
  Dice dice_;
  const bool verbose_;
  Figures& figures_;
  TForm1* form_ = nullptr;
  std::unique_ptr<QObject> context_;  // owns the armed events and the watchers
  std::vector<Frame> frames_;
  std::vector<Trigger> triggers_;
  int budget_ = kEventBudget;
  bool everyRequest_ = false;
  bool closed_ = false;
  int failures_ = 0;
  std::vector<QString> log_;
};

TEST(WindowMonkey, RandomEventSequences) {
  const long only = EnvNumber("NUMERAST_MONKEY_SEED", -1);
  const long first = only >= 0 ? only : EnvNumber("NUMERAST_MONKEY_FIRST_SEED", 1);
  const long count = only >= 0 ? 1 : EnvNumber("NUMERAST_MONKEY_SEQUENCES", kDefaultSequences);
  const bool verbose = only >= 0 || EnvNumber("NUMERAST_MONKEY_VERBOSE", 0) != 0;

  previousHandler = qInstallMessageHandler(QuietHandler);
  Figures figures;
  Watchdog watchdog;
  const auto start = std::chrono::steady_clock::now();
  int failing = 0;
  for (long seed = first; seed < first + count && failing < 5; ++seed) {
    watchdog.Arm(seed);
    const auto begin = std::chrono::steady_clock::now();
    if (!Monkey(seed, verbose, figures).Play()) ++failing;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    if (took.count() > figures.slowest) {
      figures.slowest = took.count();
      figures.slowestSeed = seed;
    }
    watchdog.Disarm();
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

  std::printf(
      "window monkey: %ld sequences (seeds %ld..%ld) in %.1f s: %ld events (%ld during runs), "
      "%ld runs (%ld started in a wind-down, at most %d on the stack), %ld stops, %ld refused "
      "clicks, %ld lines checked, %ld runs compared with the engine, %ld closes (%ld during a "
      "run); slowest sequence %ld, %.2f s\n",
      figures.sequences, first, first + figures.sequences - 1, took.count(), figures.events,
      figures.eventsDuringRuns, figures.runs, figures.nestedRuns, figures.deepest, figures.stops,
      figures.refused, figures.lines, figures.engineCompared, figures.closed,
      figures.closedDuringRun, figures.slowestSeed, figures.slowest);
  qInstallMessageHandler(previousHandler);
}

}  // namespace
}  // namespace numerast
