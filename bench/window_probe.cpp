// numerast-window-probe: how the real window fares during a long run.
//
//   numerast-window-probe [RUNS] [DIGITS] [TARGET]
//       (defaults 3, 123456789, 100)
//
// Shows the window, types the inputs into it and clicks Run RUNS times. For
// each run it prints the run's time (from the click until the click handler
// returns, all window work included), the number of times events were
// handled, the largest gap from the start of one event handling to the start
// of the next (the longest a click may wait), the longest event handling
// itself (painting included) and the number of gaps over 20 ms. The first
// gap runs from the click, the last one to the end of the run. The
// processor time of each gap is printed too; but a virtual machine that is
// paused now and then counts the pause as processor time. A last line gives
// the shortest run and the least of the runs' largest gaps: a long gap that
// only some runs show is the machine, not the window.
//
// Run it with QT_QPA_PLATFORM=offscreen, or on a real or virtual X display
// (xvfb-run) to include the painting of the screen.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "window/main_window.h"
#include "window/spin_edit.h"

namespace {

using numerast::TForm1;

double Ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

// Processor time of this thread: a gap much longer than the processor time
// spent in it is the machine (another process ran), not the window.
qint64 ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// The window, noting when each of its pumps really handles events: the
// event dispatcher says so ("awake") at the start of each processEvents.
class ProbeForm final : public TForm1 {
 public:
  ProbeForm() {
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                     [this] {
                       if (!measuring_ || inPump_) return;
                       inPump_ = true;
                       const qint64 now = clock_.nsecsElapsed();
                       NoteGap(now);
                       pumpStart_ = now;
                       ++pumps;
                     });
  }

  void PumpEvents() override {
    TForm1::PumpEvents();
    if (inPump_) {
      inPump_ = false;
      longestPump = std::max(longestPump, clock_.nsecsElapsed() - pumpStart_);
    }
  }

  // Clicks Run and returns when the run is over.
  void Measure() {
    pumps = 0;
    longestGap = longestPump = longestCpuGap = cpuOfLongestGap = 0;
    gapsOver20ms = 0;
    linesAtLongestGap = 0;
    const qint64 cpuAtStart = ThreadCpuNs();
    lastCpu_ = cpuAtStart;
    clock_.start();
    lastStart_ = 0;
    measuring_ = true;
    Button1->click();
    measuring_ = false;
    NoteGap(clock_.nsecsElapsed());
    runTime = clock_.nsecsElapsed();
    runCpu = ThreadCpuNs() - cpuAtStart;
  }

  long pumps = 0;
  qint64 longestGap = 0, longestPump = 0, runTime = 0, runCpu = 0;
  qint64 longestCpuGap = 0, cpuOfLongestGap = 0;
  int gapsOver20ms = 0, linesAtLongestGap = 0;

 private:
  void NoteGap(qint64 now) {
    const qint64 cpu = ThreadCpuNs();
    const qint64 gap = now - lastStart_, cpuGap = cpu - lastCpu_;
    if (gap > longestGap) {
      longestGap = gap;
      cpuOfLongestGap = cpuGap;
      linesAtLongestGap = ListBox1->count();
    }
    longestCpuGap = std::max(longestCpuGap, cpuGap);
    if (gap > 20'000'000) ++gapsOver20ms;
    lastStart_ = now;
    lastCpu_ = cpu;
  }

  QElapsedTimer clock_;
  bool measuring_ = false, inPump_ = false;
  qint64 lastStart_ = 0, pumpStart_ = 0, lastCpu_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  const QString digits = QString::fromLocal8Bit(argc > 2 ? argv[2] : "123456789");
  const QString target = QString::fromLocal8Bit(argc > 3 ? argv[3] : "100");

  ProbeForm form;
  numerast::Form1 = &form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) {
    std::fprintf(stderr, "the window was not shown\n");
    return 1;
  }
  form.SpinEdit1->setText(QString::number(digits.size()));
  form.Edit1->setText(digits);
  form.Edit2->setText(target);
  QTest::qWait(200);

  std::printf("platform %s, digits %s, target %s\n", qPrintable(QApplication::platformName()),
              qPrintable(digits), qPrintable(target));
  qint64 shortestRun = 0, leastLargestGap = 0;
  for (int run = 1; run <= runs; ++run) {
    form.Measure();
    if (run == 1 || form.runTime < shortestRun) shortestRun = form.runTime;
    if (run == 1 || form.longestGap < leastLargestGap) leastLargestGap = form.longestGap;
    std::printf(
        "run %d: %.0f ms (processor %.0f ms), %d lines, %ld pumps, largest gap %.2f ms "
        "(processor %.2f ms, at %d lines), largest processor time in a gap %.2f ms, "
        "longest pump %.2f ms, %d gaps over 20 ms\n",
        run, Ms(form.runTime), Ms(form.runCpu), form.ListBox1->count(), form.pumps,
        Ms(form.longestGap), Ms(form.cpuOfLongestGap), form.linesAtLongestGap,
        Ms(form.longestCpuGap), Ms(form.longestPump), form.gapsOver20ms);
    std::fflush(stdout);
    QTest::qWait(200);  // the last paints of the run, before the next one
  }
  if (runs > 0)
    std::printf("shortest run %.0f ms, largest gap %.2f ms (the least of the runs)\n",
                Ms(shortestRun), Ms(leastLargestGap));
  return 0;
}
