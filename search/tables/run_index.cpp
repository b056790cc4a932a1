/*
 * Turns a run index back into expression text, undoing MakeRunIndex: the bits from 18 up select
 * the digit split, the lower ones the signs.
 */
#include "search/tables/run_index.h"

#include "search/candidates.h"
#include "search/evaluation.h"

namespace numerast {

IndexedExpression ExpressionAt(std::string_view digits, RunIndex index) {
  const auto n = static_cast<std::int32_t>(digits.size());
  const auto mask = static_cast<GapMask>(index >> 18);
  const SignRow row = SignRowOfCombination(index & ((RunIndex{1} << 18) - 1U));
  std::uint32_t gapSigns = GapSignsOf(row);
  const bool minus = HasLeadingMinus(row);
  IndexedExpression expression;
  int k = 0;
  if (minus) {
    expression.text += '-';
    ++k;
  }
  for (const char c : BuildCandidate(digits, n, mask)) {
    if (c != ' ') {
      expression.text += c;
      continue;
    }
    // Blanks take two bits each, lowest first: 0b0110 puts code 2 in the first gap and code 1 in
    // the second.
    expression.text += OperatorSign(static_cast<OperatorCode>(gapSigns & 3U));
    gapSigns >>= 2;
    ++k;
  }
  expression.k = k;
  return expression;
}

}  // namespace numerast
