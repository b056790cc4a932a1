#include "window/table_worker.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "search/worker_pool.h"

namespace numerast {

namespace {

// Passes progress on in thousandths, only when that figure changes, and
// stops the table once its request is no longer wanted.
class Reporter final : public TableObserver {
 public:
  Reporter(TableWorker& worker, quint64 id) : worker_(worker), id_(id) {}

  bool Progress(double fraction) override {
    const int permille = static_cast<int>(std::clamp(std::floor(fraction * 1000.0), 0.0, 1000.0));
    if (permille != last_) {
      last_ = permille;
      emit worker_.Progressed(id_, permille);
    }
    return worker_.Wanted(id_);
  }

 private:
  TableWorker& worker_;
  quint64 id_;
  int last_ = -1;
};

// Tables give way to the windows' thread, whose searches and clicks should
// not wait for them: the computing thread runs at a lower priority, and so do
// the engine's workers, which it starts (Linux threads inherit the nice value
// of the thread that starts them). With nothing else to run, a table still
// has every core.
void GiveWay() {
#ifdef __linux__
  constexpr int kNice = 5;
  const auto self = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, self);
  if (errno == 0 && now < kNice) setpriority(PRIO_PROCESS, self, kNice);
#else
  QThread::currentThread()->setPriority(QThread::LowPriority);
#endif
}

}  // namespace

void TableWorker::Compute(const TableRequest& request, quint64 id) {
  auto result = std::make_shared<ComputedTable>();
  result->request = request;
  if (!Wanted(id)) {  // stopped while it waited its turn
    result->table.stopped = true;
    emit Finished(id, result);
    return;
  }
  GiveWay();
  QElapsedTimer clock;
  clock.start();
  Reporter reporter(*this, id);
  try {
    result->table = ComputeTargetTable(request, &reporter);
    if (!result->table.stopped) {
      result->summary = Summarize(result->table, request.from, request.to);
    }
  } catch (...) {
    // Out of memory, or its workers could not start: the window says so.
    result->table = TargetTable{};
    result->failure = FailureText(std::current_exception());
  }
  result->seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  emit Finished(id, result);
}

}  // namespace numerast
