/*
 * Unpacks a run index into its expression text, and counts a run's expressions by summing the sign
 * choices of each digit split.
 */
#include "search/run_index.h"

#include <bit>

#include "search/candidates.h"
#include "search/evaluation.h"

namespace numerast {

IndexedExpression ExpressionAt(std::string_view digits, RunIndex index) {
  const auto n = static_cast<std::int32_t>(digits.size());
  const auto mask = static_cast<GapMask>(index >> 17);
  // The first gap's code sits lowest: the value 2 is read as code 2, then 0, giving '*' and then
  // '+'.
  std::uint32_t gapSigns = (index >> 1) & 0xFFFFU;
  const bool minus = (index & 1U) != 0;
  IndexedExpression expression;
  int k = 0;
  if (minus) {
    expression.text += '-';
    ++k;
  }
  // A space in the candidate marks a cut, and the next sign takes its place.
  for (const char c : BuildCandidate(digits, n, mask)) {
    if (c != ' ') {
      expression.text += c;
      continue;
    }
    expression.text += OperatorSign(static_cast<OperatorCode>(gapSigns & 3U));
    gapSigns >>= 2;
    ++k;
  }
  expression.k = k;
  return expression;
}

// With 3 digits, four signs, a leading minus and no uncut digits: 1 + 8 + 8 + 32 = 49.
std::uint64_t TriedExpressions(int digits, const Rules& rules) {
  const auto signs = static_cast<std::uint64_t>(std::popcount(rules.signs));
  std::uint64_t total = 0;
  for (unsigned mask = 0; mask < (1U << (digits - 1)); ++mask) {
    const int cuts = std::popcount(mask);
    std::uint64_t choices = 1;
    for (int c = 0; c < cuts; ++c) choices *= signs;
    // Without a leading minus a single number has no sign: it is not tried,
    // unless the digits left uncut count.
    total += (cuts >= 1 || rules.uncut ? choices : 0) + (rules.leadingMinus ? choices : 0);
  }
  return total;
}

}  // namespace numerast
