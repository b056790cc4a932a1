// Names one expression of a run by where it stands: its digit split (gap
// mask) first, then its combination of signs with the leading sign changing
// fastest, as AssignOperators hands them over. Comparing two such indexes
// compares their places in the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "search/rules.h"

namespace numerast {

using RunIndex = std::uint32_t;

// gapSigns: the operator codes of the signs between the numbers, two bits
// each, the first gap lowest (at most 8 gaps: 16 bits).
inline constexpr RunIndex MakeRunIndex(unsigned mask, std::uint32_t gapSigns, bool leadingMinus) {
  return (static_cast<RunIndex>(mask) << 17) | (gapSigns << 1) | (leadingMinus ? 1U : 0U);
}

struct IndexedExpression {
  std::string text;  // as TryExpression receives it, e.g. '-1*23+4'
  int k = 0;         // its number of signs
};

// The expression at index over the used digits (1 to 9 decimal digits).
IndexedExpression ExpressionAt(std::string_view digits, RunIndex index);

// How many expressions a run over that many digits (1 to 9) tries under
// rules: those with at least one sign that the rules allow, and the digits
// left uncut when the rules count them.
std::uint64_t TriedExpressions(int digits, const Rules& rules);

}  // namespace numerast
