// How a table's work is shared: among the threads of the engine's pool, the
// caller told how far they are; and among the shares that the page's
// workers compute apart.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <vector>

#include "search/target_table.h"
#include "search/worker_pool.h"

namespace numerast {

// Runs work(w, stop) for each worker w on the engine's pool (on this thread,
// without a stop flag, for one worker and no observer), telling observer
// every 100 ms the fraction of the work that fraction() gives. False when the
// observer stopped the run. A worker's failure goes on to the caller.
template <class Work, class Fraction>
bool RunTableWorkers(unsigned workers, TableObserver* observer, Fraction fraction, Work work) {
  if (observer == nullptr && workers == 1) {
    work(0U, static_cast<const std::atomic<bool>*>(nullptr));
    return true;
  }
  WorkerPool pool;
  pool.Start(workers, [&](unsigned w) { work(w, &pool.StopFlag()); });
  bool stopped = false;
  while (!pool.WaitFor(std::chrono::milliseconds(100))) {
    if (observer != nullptr && !stopped && !pool.Stopping() &&
        !observer->Progress(std::min(1.0, fraction()))) {
      stopped = true;
      pool.Stop();
    }
  }
  pool.Join();
  return !stopped;
}

// The places of the items (their weights in the order they are handed out)
// that go to share part of parts: each item to the share with the least
// weight so far.
inline std::vector<std::size_t> ShareItems(const std::vector<double>& weights, unsigned part,
                                           unsigned parts) {
  std::vector<double> loads(parts, 0.0);
  std::vector<std::size_t> mine;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const auto least =
        static_cast<unsigned>(std::min_element(loads.begin(), loads.end()) - loads.begin());
    loads[least] += weights[i];
    if (least == part) mine.push_back(i);
  }
  return mine;
}

}  // namespace numerast
