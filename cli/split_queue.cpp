#include "cli/split_queue.h"

#include <algorithm>
#include <numeric>

namespace numerast {

SplitQueue::SplitQueue(std::vector<double> weights, unsigned workers)
    : weights_(std::move(weights)),
      handedOut_(weights_.size(), false),
      heaviest_(weights_.size()),
      workers_(std::max(workers, 1U)) {
  std::iota(heaviest_.begin(), heaviest_.end(), std::size_t{0});
  std::stable_sort(heaviest_.begin(), heaviest_.end(),
                   [&](std::size_t a, std::size_t b) { return weights_[a] > weights_[b]; });
  left_ = std::accumulate(weights_.begin(), weights_.end(), 0.0);
}

std::optional<std::size_t> SplitQueue::Next() {
  const std::lock_guard<std::mutex> lock(mutex_);
  while (nextInOrder_ < weights_.size() && handedOut_[nextInOrder_]) ++nextInOrder_;
  while (nextHeaviest_ < heaviest_.size() && handedOut_[heaviest_[nextHeaviest_]]) ++nextHeaviest_;
  if (nextInOrder_ == weights_.size()) return std::nullopt;
  // One worker gains nothing from another order than the run's.
  std::size_t split = nextInOrder_;
  if (workers_ > 1) {
    const std::size_t heavy = heaviest_[nextHeaviest_];
    if (weights_[heavy] >= kEarlyShare * left_ / workers_) split = heavy;
  }
  handedOut_[split] = true;
  left_ -= weights_[split];
  return split;
}

}  // namespace numerast
