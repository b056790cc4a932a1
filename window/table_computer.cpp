#include "window/table_computer.h"

#include <exception>
#include <string>
#include <utility>

namespace numerast {

TableComputer::TableComputer(QObject* parent) : QObject(parent), worker_(new TableWorker) {
  // Both are sent from the worker's thread: queued to this one.
  connect(worker_.get(), &TableWorker::Progressed, this, [this](quint64 id, int permille) {
    if (id == current_) emit Progressed(permille);
  });
  connect(worker_.get(), &TableWorker::Finished, this, &TableComputer::OnFinished);
}

TableComputer::~TableComputer() {
  worker_->Want(0);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  pool_.reset();  // after the computation in progress, if any
}

void TableComputer::Start(const TableRequest& request) {
  current_ = ++lastId_;
  worker_->Want(current_);
  ++inFlight_;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(Job{request, current_});
  }
  wake_.notify_one();
  if (!pool_) {
    pool_ = std::make_unique<WorkerPool>();
    pool_->Start(
        1, [this](unsigned) { Serve(); },
        [this] {
          QMetaObject::invokeMethod(this, &TableComputer::OnWorkerFailed, Qt::QueuedConnection);
        });
  }
}

void TableComputer::Stop() {
  current_ = 0;
  worker_->Want(0);
}

void TableComputer::Serve() {
  while (true) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
      if (closing_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    worker_->Compute(job.request, job.id);
  }
}

void TableComputer::OnFinished(quint64 id, const std::shared_ptr<const ComputedTable>& result) {
  if (inFlight_ > 0) --inFlight_;
  if (id == current_) {
    current_ = 0;
    if (!result->failure.empty()) {
      emit Failed(QString::fromStdString(result->failure));
    } else if (!result->table.stopped) {
      emit Done(result);
    }
  }
  if (inFlight_ == 0) emit Idle();
}

// The worker itself failed (it could not start, or ran out of memory between
// tables): the tables waiting for it fail; the next one starts a new worker.
void TableComputer::OnWorkerFailed() {
  if (!pool_) return;
  std::string why;
  try {
    pool_->Join();
  } catch (...) {
    why = FailureText(std::current_exception());
  }
  pool_.reset();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear();
  }
  inFlight_ = 0;
  if (current_ != 0) {
    current_ = 0;
    emit Failed(QString::fromStdString(why));
  }
  emit Idle();
}

}  // namespace numerast
