// Computes target tables on the worker's thread (TableComputer's), one
// request at a time, in the order they were queued; its signals are queued to
// the window's thread, where it lives.
#pragma once

#include <QMetaType>
#include <QObject>
#include <atomic>
#include <memory>
#include <string>

#include "search/target_table.h"

namespace numerast {

// A table with what it was computed for and what it sums up to.
struct ComputedTable {
  TableRequest request;
  TargetTable table;
  TableSummary summary;  // of a complete table only
  double seconds = 0;    // the computation's wall time
  std::string failure;   // why it could not be computed (out of memory); empty when it was
};

class TableWorker : public QObject {
  Q_OBJECT

 public:
  // Makes id the only request worth finishing: any other one, running or
  // queued, stops at its next progress report. 0 stops them all. Any thread.
  void Want(quint64 id) { wanted_.store(id, std::memory_order_relaxed); }
  bool Wanted(quint64 id) const { return wanted_.load(std::memory_order_relaxed) == id; }

  // Computes the table on the calling thread (the worker's own), telling the
  // way with Progressed, and always ends with Finished, stopped, failed or not.
  void Compute(const TableRequest& request, quint64 id);

 signals:
  void Progressed(quint64 id, int permille);
  void Finished(quint64 id, std::shared_ptr<const numerast::ComputedTable> result);

 private:
  std::atomic<quint64> wanted_{0};
};

}  // namespace numerast
