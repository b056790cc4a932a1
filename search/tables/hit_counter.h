// Counts, per whole-number target, the expressions that hit it, and keeps
// the first of them in run order with its first hitting order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/tables/run_index.h"
#include "search/walk/order_key.h"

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
    // The targets hit most lie close together around 0: those have a place
    // of their own, where neighbours share cache lines; the others are
    // hashed.
    const auto near = static_cast<std::uint32_t>(target) + kNear;
    Entry& e = near < 2 * kNear ? Near(near) : Find(target);
    if (e.count == 0) {
      e = Entry{target, 1, expression, expression, key};
      targets_.push_back(target);
      if (near >= 2 * kNear && ++used_ * 2 > slots_.size()) Grow();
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
  std::vector<Entry> Taken() const;

 private:
  static constexpr std::uint32_t kNear = std::uint32_t{1} << 15;  // targets -kNear..kNear-1

  // Entries that start as zeros (free), from pages the system hands out
  // zeroed: only the pages touched cost anything, which keeps small tables
  // quick to start.
  class Entries {
   public:
    Entries() = default;
    explicit Entries(std::size_t size);
    Entries(Entries&& other) noexcept;
    Entries& operator=(Entries&& other) noexcept;
    ~Entries();
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    Entry* data() const { return data_; }
    Entry& operator[](std::size_t i) const { return data_[i]; }
    Entry* begin() const { return data_; }
    Entry* end() const { return data_ + size_; }

   private:
    Entry* data_ = nullptr;
    std::size_t size_ = 0;
  };

  Entry& Near(std::uint32_t near) {
    if (near_.empty()) near_ = Entries(2 * kNear);
    return near_[near];
  }
  Entry& Find(std::int32_t target) {
    if (slots_.empty()) slots_ = Entries(kInitialSlots);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = (static_cast<std::uint32_t>(target) * 0x9E3779B1U) & mask;
    while (slots_[at].count != 0 && slots_[at].target != target) at = (at + 1) & mask;
    return slots_[at];
  }
  Entry& Slot(std::int32_t target) {
    const auto near = static_cast<std::uint32_t>(target) + kNear;
    return near < 2 * kNear ? Near(near) : Find(target);
  }
  // The entry of a target that has one.
  const Entry& Taken(std::int32_t target) const {
    const auto near = static_cast<std::uint32_t>(target) + kNear;
    if (near < 2 * kNear) return near_[near];
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = (static_cast<std::uint32_t>(target) * 0x9E3779B1U) & mask;
    while (slots_[at].target != target) at = (at + 1) & mask;
    return slots_[at];
  }
  void Grow();

  static constexpr std::size_t kInitialSlots = std::size_t{1} << 16;
  Entries near_;                       // target + kNear for targets near 0
  Entries slots_;                      // hashed, at most half full
  std::vector<std::int32_t> targets_;  // those with an entry, in no order
  std::size_t used_ = 0;               // in slots_
};

}  // namespace numerast
