// The points of a chart of ways per target. A chart is a few thousand pixels
// wide at most while a table may hold millions of targets, so neighbouring
// targets share a column and each column is drawn by its extremes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "search/target_table.h"

namespace numerast {

struct WaysPoint {
  std::int64_t target = 0;
  std::uint64_t ways = 0;
  friend bool operator==(const WaysPoint&, const WaysPoint&) = default;
};

struct WaysColumns {
  // The reached targets: every one when a column holds a single target; else
  // for each column its target with the fewest ways and its target with the
  // most (the lowest of equals), in target order.
  std::vector<WaysPoint> reached;
  // For each column that holds a target not reached: the first such target.
  std::vector<std::int64_t> unreached;
};

// More columns than this are never made.
inline constexpr std::int64_t kMaxWaysColumns = std::int64_t{1} << 20;

// The columns of the targets first..last (first <= last), at most columns of
// them (at least 1), the targets shared out evenly. rows ascend by target and
// may reach beyond first..last.
WaysColumns ColumnsOf(std::span<const TargetRow> rows, std::int64_t first, std::int64_t last,
                      std::int64_t columns);

}  // namespace numerast
