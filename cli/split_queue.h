// Which digit split a worker searches next. Mostly the run's order, so that
// the first lines are known early; but a split heavy enough to leave the
// other workers idle at the end if it came last is taken early.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace numerast {

class SplitQueue {
 public:
  // weights: each split's work, in the run's order.
  SplitQueue(std::vector<double> weights, unsigned workers);

  // The next split to search; nothing when every split has been handed out.
  std::optional<std::size_t> Next();

  // A split is taken out of order when its weight is at least this share
  // of the work not yet handed out per worker.
  static constexpr double kEarlyShare = 0.25;

 private:
  std::mutex mutex_;
  std::vector<double> weights_;
  std::vector<bool> handedOut_;
  std::vector<std::size_t> heaviest_;  // splits by weight, heaviest first
  std::size_t nextInOrder_ = 0;
  std::size_t nextHeaviest_ = 0;
  double left_ = 0.0;  // weight not yet handed out
  unsigned workers_;
};

}  // namespace numerast
