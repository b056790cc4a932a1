// Target tables computed off the window's thread: one worker of the engine's
// pool serves the requests in order, a stop flag the engine reads at each
// progress report, and queued signals back to the window's thread.
#pragma once

#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "search/worker_pool.h"
#include "window/table_worker.h"

namespace numerast {

class TableComputer : public QObject {
  Q_OBJECT

 public:
  explicit TableComputer(QObject* parent = nullptr);
  // Stops the work and waits for the worker to end: the engine notices the
  // stop at its next progress report, a fraction of a second at most.
  ~TableComputer() override;
  TableComputer(const TableComputer&) = delete;
  TableComputer& operator=(const TableComputer&) = delete;

  // Starts a table; one started before is stopped and never reported.
  void Start(const TableRequest& request);
  // Stops the table being computed; nothing more is reported of it.
  void Stop();

  bool Computing() const { return current_ != 0; }
  // Tables started and not yet wound down, stopped ones included.
  int InFlight() const { return inFlight_; }

 signals:
  // Of the table being computed only.
  void Progressed(int permille);
  void Done(std::shared_ptr<const numerast::ComputedTable> result);
  // The table could not be computed (out of memory, a worker that could not
  // start): why, in a few words.
  void Failed(const QString& why);
  // The worker has nothing left to do.
  void Idle();

 private:
  struct Job {
    TableRequest request;
    quint64 id = 0;
  };

  void Serve();  // the worker's loop, on its own thread
  void OnFinished(quint64 id, const std::shared_ptr<const ComputedTable>& result);
  void OnWorkerFailed();

  std::unique_ptr<TableWorker> worker_;  // computes on the pool's thread
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;  // waiting for the worker
  bool closing_ = false;
  std::unique_ptr<WorkerPool> pool_;  // one worker, started with the first table
  quint64 lastId_ = 0;
  quint64 current_ = 0;  // the id of the table being computed, 0 for none
  int inFlight_ = 0;
};

}  // namespace numerast
