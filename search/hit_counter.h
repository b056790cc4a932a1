// Counts, per whole-number target, the expressions that hit it, and keeps
// the first of them in run order with its first hitting order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/order_key.h"
#include "search/run_index.h"

namespace numerast {

class HitCounter {
 public:
  struct Entry {
    std::int32_t target = 0;
    std::uint32_t count = 0;  // 0: a free slot
    RunIndex last = 0;        // the last expression counted
    RunIndex first = 0;       // the first expression, in run order, that hits
    OrderKey key = 0;         // its first order that hits
  };

  // One tree of expression hits target, under the order key. All trees of
  // one expression must come before those of the next; expressions may come
  // in any order.
  void Hit(std::int32_t target, RunIndex expression, OrderKey key) {
    Entry& e = Find(target);
    if (e.count == 0) {
      e = Entry{target, 1, expression, expression, key};
      if (++used_ * 2 > slots_.size()) Grow();
      return;
    }
    if (e.last != expression) {
      ++e.count;
      e.last = expression;
    }
    if (expression < e.first || (expression == e.first && key < e.key)) {
      e.first = expression;
      e.key = key;
    }
  }

  // Adds another counter's entries (of other expressions) to this one.
  void Merge(const HitCounter& other);

  // The entries, in no particular order.
  std::vector<Entry> Entries() const;
  std::size_t Size() const { return used_; }

 private:
  Entry& Find(std::int32_t target) {
    if (slots_.empty()) slots_.resize(kInitialSlots);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = (static_cast<std::uint32_t>(target) * 0x9E3779B1U) & mask;
    while (slots_[at].count != 0 && slots_[at].target != target) at = (at + 1) & mask;
    return slots_[at];
  }
  void Grow();

  static constexpr std::size_t kInitialSlots = std::size_t{1} << 14;
  std::vector<Entry> slots_;
  std::size_t used_ = 0;
};

}  // namespace numerast
