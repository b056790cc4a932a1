#include "window/table_computer.h"

namespace numerast {

TableComputer::TableComputer(QObject* parent) : QObject(parent), worker_(new TableWorker) {
  thread_.setObjectName(QStringLiteral("numerast targets"));
  worker_->moveToThread(&thread_);
  // Both are sent from the worker's thread: queued to this one.
  connect(worker_, &TableWorker::Progressed, this, [this](quint64 id, int permille) {
    if (id == current_) emit Progressed(permille);
  });
  connect(worker_, &TableWorker::Finished, this, &TableComputer::OnFinished);
  thread_.start();
}

TableComputer::~TableComputer() {
  worker_->Want(0);
  thread_.quit();  // after the computation in progress, if any
  thread_.wait();
  delete worker_;  // its thread has ended: nothing of it runs any more
}

void TableComputer::Start(const TableRequest& request) {
  current_ = ++lastId_;
  worker_->Want(current_);
  ++inFlight_;
  QMetaObject::invokeMethod(
      worker_, [worker = worker_, request, id = current_] { worker->Compute(request, id); },
      Qt::QueuedConnection);
}

void TableComputer::Stop() {
  current_ = 0;
  worker_->Want(0);
}

void TableComputer::OnFinished(quint64 id, const std::shared_ptr<const ComputedTable>& result) {
  --inFlight_;
  if (id == current_) {
    current_ = 0;
    if (!result->table.stopped) emit Done(result);
  }
  if (inFlight_ == 0) emit Idle();
}

}  // namespace numerast
