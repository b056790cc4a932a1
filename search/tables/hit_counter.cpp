/*
 * Owns the storage behind the counters and folds one counter into another. An Entries block comes
 * zeroed from calloc, so each new slot reads as free. Merge walks the other counter's target list
 * and calls Grow once the hashed slots pass half full.
 */
#include "search/tables/hit_counter.h"

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace numerast {

HitCounter::Entries::Entries(std::size_t size)
    : data_(static_cast<Entry*>(std::calloc(size, sizeof(Entry)))), size_(size) {
  static_assert(std::is_trivially_copyable_v<Entry>, "a zeroed entry is a free one");
  if (data_ == nullptr) throw std::bad_alloc();
}

HitCounter::Entries::Entries(Entries&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

HitCounter::Entries& HitCounter::Entries::operator=(Entries&& other) noexcept {
  std::free(data_);
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

HitCounter::Entries::~Entries() { std::free(data_); }

void HitCounter::Grow() {
  Entries old = std::move(slots_);
  slots_ = Entries(old.size() * 2);
  for (const Entry& e : old) {
    // A hashed place depends on the table size, so each taken entry is looked up anew; used_ stays
    // as it was.
    if (e.count != 0) Find(e.target) = e;
  }
}

void HitCounter::Merge(const HitCounter& other) {
  for (const std::int32_t target : other.targets_) {
    const Entry& theirs = other.Taken(target);
    Entry& e = Slot(target);
    if (e.count == 0) {
      e = theirs;
      targets_.push_back(target);
      // Only entries inside slots_ count towards used_: with 65536 slots, the 32769th doubles the
      // table. Grow leaves e dangling, so nothing may use it afterwards.
      if (&e >= slots_.begin() && &e < slots_.end() && ++used_ * 2 > slots_.size()) Grow();
      continue;
    }
    e.count += theirs.count;
    if (theirs.first < e.first || (theirs.first == e.first && theirs.key < e.key)) {
      e.first = theirs.first;
      e.key = theirs.key;
    }
  }
}

std::vector<HitCounter::Entry> HitCounter::Taken() const {
  std::vector<Entry> entries;
  entries.reserve(targets_.size());
  for (const std::int32_t target : targets_) entries.push_back(Taken(target));
  return entries;
}

}  // namespace numerast
