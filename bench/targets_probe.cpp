// numerast-targets-probe: how the targets window fares with a large table.
//
//   numerast-targets-probe [DIGITS] [FROM] [TO] [RUNS] [search]
//       (defaults 123456789, 0, 11111, 3)
//
// Each run first computes the table with the engine alone on this thread
// (ComputeTargetTable, one worker per core, as the window asks), then clicks
// Compute in the targets window and waits until the chart has been painted
// with the table. It prints both times and their ratio, the largest gap
// between two event handlings of the windows' thread while the window
// computed (a 1 ms timer notes each; the longest a click on either window
// may wait), the time Stop takes to free the worker in the middle of a
// table, and at the end the process's peak memory. With "search", the main
// window also runs its own search for the same digits (target 100) while
// each table is computed, and its time is printed too.
//
// Run it with QT_QPA_PLATFORM=offscreen, or on a real or virtual X display
// (xvfb-run) to include the painting of the screen.
#include <sys/resource.h>

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "window/main_window.h"
#include "window/spin_edit.h"
#include "window/table_computer.h"
#include "window/targets_window.h"
#include "window/ways_chart.h"

namespace {

double Ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

// Notes the end of the first paint of a widget after Arm().
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
  void Arm(const QElapsedTimer& clock) {
    clock_ = &clock;
    armed_ = true;
  }
  qint64 paintedAt = -1;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (armed_ && event->type() == QEvent::Paint) {
      armed_ = false;
      QTimer::singleShot(0, this, [this] { paintedAt = clock_->nsecsElapsed(); });
    }
    return false;
  }

 private:
  const QElapsedTimer* clock_ = nullptr;
  bool armed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  const QString digits = QString::fromLocal8Bit(argc > 1 ? argv[1] : "123456789");
  const int from = argc > 2 ? std::atoi(argv[2]) : 0;
  const int to = argc > 3 ? std::atoi(argv[3]) : 11111;
  const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
  const bool search = argc > 5 && std::string_view(argv[5]) == "search";

  numerast::TForm1 form;
  numerast::Form1 = &form;
  form.show();
  form.SpinEdit1->setText(QString::number(digits.size()));
  form.Edit1->setText(digits);
  form.Edit2->setText(QStringLiteral("100"));
  form.ShowTargets();
  numerast::TargetsWindow& w = *form.Targets();
  if (!QTest::qWaitForWindowExposed(&w)) {
    std::fprintf(stderr, "the window was not shown\n");
    return 1;
  }
  {
    QSignalSpy idle(&w.Computer(), &numerast::TableComputer::Idle);
    w.Stop();  // the table it computes on opening
    if (w.Computer().InFlight() > 0) idle.wait(600000);
  }
  w.fromBox->setValue(from);
  w.toBox->setValue(to);
  const std::optional<numerast::TableRequest> request = w.Request();
  if (!request) return 2;
  std::printf("platform %s, digits %s, targets %d to %d\n",
              qPrintable(QApplication::platformName()), qPrintable(digits), from, to);

  PaintWatch paint(w.chart->viewport());
  QElapsedTimer clock;
  qint64 lastTick = 0, largestGap = 0;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    largestGap = std::max(largestGap, now - lastTick);
    lastTick = now;
  });

  double bestEngine = 0, bestWindow = 0, worstGap = 0;
  for (int run = 1; run <= runs; ++run) {
    clock.start();
    const numerast::TargetTable table = numerast::ComputeTargetTable(*request);
    const qint64 engine = clock.nsecsElapsed();

    QSignalSpy shown(&w, &numerast::TargetsWindow::TableShown);
    paint.paintedAt = -1;
    largestGap = 0;
    clock.start();
    lastTick = 0;
    ticker.start();
    // The first paint of the chart once the table is in it.
    const QMetaObject::Connection arm = QObject::connect(&w, &numerast::TargetsWindow::TableShown,
                                                         &paint, [&] { paint.Arm(clock); });
    w.computeButton->click();
    qint64 searchTime = -1;
    if (search) {
      QTimer::singleShot(0, &form, [&] {
        const qint64 start = clock.nsecsElapsed();
        form.Button1->click();  // returns when the run is over
        searchTime = clock.nsecsElapsed() - start;
      });
    }
    if (!shown.wait(600000)) return 1;
    while (paint.paintedAt < 0 || (search && searchTime < 0))
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ticker.stop();
    QObject::disconnect(arm);
    const qint64 window = paint.paintedAt;
    std::printf(
        "run %d: engine alone %.0f ms (%zu rows), window until the chart is painted %.0f ms "
        "(%.2f times; the worker's table %.0f ms, %zu rows), largest gap between event "
        "handlings %.1f ms\n",
        run, Ms(engine), table.rows.size(), Ms(window),
        static_cast<double>(window) / static_cast<double>(engine), w.Shown()->seconds * 1e3,
        w.Shown()->table.rows.size(), Ms(largestGap));
    if (search)
      std::printf("  the main window's search meanwhile: %.0f ms, %d lines\n", Ms(searchTime),
                  form.ListBox1->count());
    std::fflush(stdout);
    if (run == 1 || Ms(engine) < bestEngine) bestEngine = Ms(engine);
    if (run == 1 || Ms(window) < bestWindow) bestWindow = Ms(window);
    worstGap = std::max(worstGap, Ms(largestGap));
    QTest::qWait(200);
  }

  // Stop halfway through a table: how long until the worker is free.
  {
    QSignalSpy idle(&w.Computer(), &numerast::TableComputer::Idle);
    w.computeButton->click();
    QTest::qWait(static_cast<int>(bestEngine / 2));
    clock.start();
    w.stopButton->click();
    if (w.Computer().InFlight() > 0) idle.wait(600000);
    std::printf("stop halfway: the worker was free after %.1f ms\n", Ms(clock.nsecsElapsed()));
  }

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "best: engine alone %.0f ms, window %.0f ms (%.2f times); largest gap %.1f ms; "
      "peak memory %.0f MB\n",
      bestEngine, bestWindow, bestWindow / bestEngine, worstGap,
      static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
