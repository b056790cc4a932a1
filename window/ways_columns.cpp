/*
 * Thins the rows to at most two reached points and one unreached target per column, in a single
 * forward pass whose cost does not grow with the gaps between rows.
 */
#include "window/ways_columns.h"

#include <algorithm>

namespace numerast {

WaysColumns ColumnsOf(std::span<const TargetRow> rows, std::int64_t first, std::int64_t last,
                      std::int64_t columns) {
  WaysColumns out;
  if (first > last) return out;
  const std::int64_t width = last - first + 1;  // at most 2^32 for 32-bit targets
  // No more columns than targets, so that no column is empty.
  columns = std::clamp<std::int64_t>(columns, 1, std::min(width, kMaxWaysColumns));
  auto row = std::lower_bound(rows.begin(), rows.end(), first,
                              [](const TargetRow& r, std::int64_t t) { return r.target < t; });
  for (std::int64_t column = 0; column < columns; ++column) {
    // Ten targets from 0 in 4 columns give 0..1, 2..4, 5..6 and 7..9. The products stay within
    // 2^20 * 2^32 = 2^52.
    const std::int64_t low = first + column * width / columns;
    const std::int64_t high = first + (column + 1) * width / columns - 1;
    const TargetRow* fewest = nullptr;
    const TargetRow* most = nullptr;
    std::int64_t next = low;  // the next target if no target has been missed so far
    bool missed = false;
    for (; row != rows.end() && row->target <= high; ++row) {
      if (!missed) {
        // From here next stays put: rows 5 and 7 in a column from 5 leave it at 6.
        if (row->target != next)
          missed = true;
        else
          ++next;
      }
      if (fewest == nullptr || row->count < fewest->count) fewest = &*row;
      if (most == nullptr || row->count > most->count) most = &*row;
    }
    // Catches a gap after the column's last row, or a column without rows.
    if (next <= high) missed = true;
    if (fewest != nullptr) {
      const TargetRow* left = fewest->target < most->target ? fewest : most;
      const TargetRow* right = fewest->target < most->target ? most : fewest;
      out.reached.push_back({left->target, left->count});
      // One row, or equal counts throughout, gives one point.
      if (right != left) out.reached.push_back({right->target, right->count});
    }
    if (missed) out.unreached.push_back(next);
  }
  return out;
}

}  // namespace numerast
