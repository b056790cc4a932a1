// What the front ends show of a target table beside its rows: the targets of
// its range that nothing reaches, and the scale its ways want.
#pragma once

#include <cstdint>
#include <span>

#include "search/target_table.h"

namespace numerast {

// rows: a table's rows, ascending by target, all within from..to.

// How many targets of from..to no row reaches.
std::int64_t UnreachedCount(std::span<const TargetRow> rows, std::int64_t from, std::int64_t to);

// The index-th of them (from 0, below UnreachedCount), ascending.
std::int64_t UnreachedAt(std::span<const TargetRow> rows, std::int64_t from, std::int64_t index);

// Where target stands among them (from 0); -1 when a row reaches it or it is
// outside from..to.
std::int64_t UnreachedIndexOf(std::span<const TargetRow> rows, std::int64_t from, std::int64_t to,
                              std::int64_t target);

// Calls visit(target) for each of them, ascending, while it returns true;
// false when it stopped the visit.
template <class Visit>
bool VisitUnreached(std::span<const TargetRow> rows, std::int64_t from, std::int64_t to,
                    Visit&& visit) {
  auto row = rows.begin();
  for (std::int64_t t = from; t <= to; ++t) {
    if (row != rows.end() && row->target == t) {
      ++row;
      continue;
    }
    if (!visit(t)) return false;
  }
  return true;
}

// Whether the ways of these rows span more than two decades: then a linear
// scale shows a few spikes over a flat line, and the log scale is the one to
// start with.
bool WantsLogScale(std::span<const TargetRow> rows);

}  // namespace numerast
