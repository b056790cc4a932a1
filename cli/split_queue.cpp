/*
 * Gives each position below units_ to exactly one caller; the shared counter never passes units_.
 */
#include "cli/split_queue.h"

namespace numerast {

std::optional<std::size_t> SplitQueue::Next() {
  std::size_t unit = next_.load(std::memory_order_relaxed);
  do {
    if (unit >= units_) return std::nullopt;
  } while (!next_.compare_exchange_weak(unit, unit + 1, std::memory_order_relaxed));
  return unit;
}

}  // namespace numerast
