#include "search/table_view.h"

#include <algorithm>

namespace numerast {

std::int64_t UnreachedCount(std::span<const TargetRow> rows, std::int64_t from, std::int64_t to) {
  return to - from + 1 - static_cast<std::int64_t>(rows.size());
}

std::int64_t UnreachedAt(std::span<const TargetRow> rows, std::int64_t from, std::int64_t index) {
  // Before row k of the table lie rows[k].target - from - k targets nothing
  // reaches, a count that never falls: the index-th such target comes after
  // every row with no more than index of them before it.
  const auto reachedBefore =
      std::partition_point(rows.begin(), rows.end(), [&](const TargetRow& row) {
        const std::int64_t k = &row - rows.data();
        return row.target - from - k <= index;
      });
  return from + index + (reachedBefore - rows.begin());
}

std::int64_t UnreachedIndexOf(std::span<const TargetRow> rows, std::int64_t from, std::int64_t to,
                              std::int64_t target) {
  if (target < from || target > to) return -1;
  const auto it = std::lower_bound(rows.begin(), rows.end(), target,
                                   [](const TargetRow& r, std::int64_t t) { return r.target < t; });
  if (it != rows.end() && it->target == target) return -1;
  return target - from - (it - rows.begin());
}

bool WantsLogScale(std::span<const TargetRow> rows) {
  if (rows.empty()) return false;
  const auto [fewest, most] =
      std::minmax_element(rows.begin(), rows.end(),
                          [](const TargetRow& a, const TargetRow& b) { return a.count < b.count; });
  return most->count > 100 * fewest->count;
}

}  // namespace numerast
