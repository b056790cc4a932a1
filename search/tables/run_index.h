// Names one expression of a run by where it stands: its digit split (gap
// mask) first, then its combination of signs with the leading sign changing
// fastest, as AssignOperators hands them over. Comparing two such indexes
// compares their places in the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "search/walk/rules.h"

namespace numerast {

using RunIndex = std::uint32_t;

// The expression of split mask with the signs of row.
inline constexpr RunIndex MakeRunIndex(unsigned mask, SignRow row) {
  return (static_cast<RunIndex>(mask) << 18) | CombinationOf(row);
}

// The same from the signs between the numbers (two bits each, the first gap
// lowest) and whether a minus stands in front.
inline constexpr RunIndex MakeRunIndex(unsigned mask, std::uint32_t gapSigns, bool leadingMinus) {
  return MakeRunIndex(mask, SignRowOf(gapSigns, leadingMinus));
}

struct IndexedExpression {
  std::string text;  // as TryExpression receives it, e.g. '-1*23+4'
  int k = 0;         // its number of signs
};

// The expression at index over the used digits (1 to 9 decimal digits).
IndexedExpression ExpressionAt(std::string_view digits, RunIndex index);

}  // namespace numerast
