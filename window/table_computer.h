// Target tables computed off the window's thread: a worker thread of its
// own, a stop flag the engine reads at each progress report, and queued
// signals back to the window's thread.
#pragma once

#include <QObject>
#include <QThread>
#include <memory>

#include "window/table_worker.h"

namespace numerast {

class TableComputer : public QObject {
  Q_OBJECT

 public:
  explicit TableComputer(QObject* parent = nullptr);
  // Stops the work and waits for the thread to end: the engine notices the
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
  // The worker has nothing left to do.
  void Idle();

 private:
  void OnFinished(quint64 id, const std::shared_ptr<const ComputedTable>& result);

  QThread thread_;
  TableWorker* worker_;  // lives on thread_; deleted once thread_ has ended
  quint64 lastId_ = 0;
  quint64 current_ = 0;  // the id of the table being computed, 0 for none
  int inFlight_ = 0;
};

}  // namespace numerast
