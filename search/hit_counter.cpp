/*
 * Rehashes, merges and lists the per-target hit counts, where a count of 0 marks a free slot to
 * skip.
 */
#include "search/hit_counter.h"

namespace numerast {

void HitCounter::Grow() {
  std::vector<Entry> old = std::move(slots_);
  slots_.assign(old.size() * 2, Entry{});
  for (const Entry& e : old) {
    // Each target is placed anew because its slot depends on the table size; used_ stays as it
    // was.
    if (e.count != 0) Find(e.target) = e;
  }
}

void HitCounter::Merge(const HitCounter& other) {
  for (const std::vector<Entry>* entries : {&other.near_, &other.slots_}) {
    for (const Entry& theirs : *entries) {
      if (theirs.count == 0) continue;
      Entry& e = Slot(theirs.target);
      if (e.count == 0) {
        e = theirs;
        // Only entries inside slots_ add to used_. Grow comes last, since it replaces the storage
        // e refers to.
        if (&e >= slots_.data() && &e < slots_.data() + slots_.size() &&
            ++used_ * 2 > slots_.size()) {
          Grow();
        }
        continue;
      }
      e.count += theirs.count;
      if (theirs.first < e.first || (theirs.first == e.first && theirs.key < e.key)) {
        e.first = theirs.first;
        e.key = theirs.key;
      }
    }
  }
}

std::vector<HitCounter::Entry> HitCounter::Entries() const {
  std::vector<Entry> entries;
  for (const std::vector<Entry>* slots : {&near_, &slots_}) {
    for (const Entry& e : *slots) {
      if (e.count != 0) entries.push_back(e);
    }
  }
  return entries;
}

}  // namespace numerast
