#include "search/candidates.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

#include "search/fast/power_parts.h"
#include "search/input_check.h"
#include "search/order_search.h"

namespace numerast {

namespace {

// Largest number of sign slots: the leading one and 8 gaps of 9 digits.
constexpr int kMaxSlots = MaxDigitCount;

// max * step, wrapping like a 32-bit integer.
std::int32_t WrappedProduct(std::int32_t max, std::int64_t step) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(max) *
                                   static_cast<std::uint32_t>(step));
}

// Whether combination c of p slots (the leading sign in the lowest two
// bits) is tried under rules: a minus in front only if they allow it, and
// between the numbers only the signs they allow.
bool RulesAllow(const Rules& rules, std::uint64_t c, int p) {
  const SignRow row = SignRowOfCombination(c);
  if (HasLeadingMinus(row) && !rules.leadingMinus) return false;
  return SignSetHasAll(rules.signs, GapSignsOf(row), p - 1);
}

// With ^ allowed (see ForEachPowerCombination).
void AssignPowerOperators(SearchState& state, SearchHost& host, std::string& work,
                          const std::array<std::size_t, kMaxSlots>& slots, int p,
                          OrderSearcher& searcher) {
  ForEachPowerCombination(
      work, slots.data(), p, searcher.RunRules(),
      [&](std::string_view expression, int k, std::int64_t c, std::int64_t combinations) {
        host.PumpEvents();
        host.SetOperatorProgress(ProgressPosition(host.ProgressMax(ProgressBar::Operator), c,
                                                  static_cast<Extended>(combinations)));
        if (!expression.empty()) TryExpression(state, host, expression, k, searcher);
      });
  host.SetOperatorProgress(0);
  host.PumpEvents();
}

}  // namespace

std::int32_t ProgressPosition(std::int32_t max, std::int64_t step, Extended steps) {
  // The quotient is rounded to nearest with ties to even (the default
  // rounding mode; rint is nearbyint without the costly guard of the inexact
  // flag, which nothing reads).
  const std::int32_t product = WrappedProduct(max, step);
  const Extended position = RoundToInteger(static_cast<Extended>(product) / steps);
  if (!(position >= static_cast<Extended>(std::numeric_limits<std::int32_t>::min()) &&
        position <= static_cast<Extended>(std::numeric_limits<std::int32_t>::max()))) {
    return 0;
  }
  return static_cast<std::int32_t>(position);
}

std::int32_t ProgressPositionPow2(std::int32_t max, std::int64_t step, int shift) {
  const std::int32_t product = WrappedProduct(max, step);
  if (shift == 0) return product;
  // Floor of the quotient, then the remainder decides: above half up, a
  // half to the even neighbour.
  const std::int64_t quotient = std::int64_t{product} >> shift;
  const std::int64_t remainder = std::int64_t{product} - (quotient << shift);
  const std::int64_t half = std::int64_t{1} << (shift - 1);
  const bool up = remainder > half || (remainder == half && (quotient & 1) != 0);
  return static_cast<std::int32_t>(quotient + (up ? 1 : 0));
}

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

Candidate BuildCandidate(std::string_view digits, std::int32_t n, GapMask m) {
  Candidate candidate(1, digits[0]);
  for (std::int32_t i = 1; i <= n - 1; ++i) {
    if ((static_cast<unsigned>(m) >> (i - 1)) & 1U) candidate += ' ';
    candidate += digits[static_cast<std::size_t>(i)];
  }
  return candidate;
}

bool StartRun(SearchState& state, SearchHost& host, const std::string& digitText,
              OrderSearch orderSearch, Rules rules) {
  if (!UsableDigits(digitText, state.DigitCount)) return false;
  std::string text = digitText;  // the caller's text may change during the run
  OrderSearcher searcher(orderSearch, rules);
  state.Running = true;
  host.ClearResults();
  state.Digits = std::move(text);
  RunSearch(state, host, searcher);
  state.Running = false;
  return true;
}

void RequestStop(SearchState& state) { state.Running = false; }

void RunSearch(SearchState& state, SearchHost& host, OrderSearcher& searcher) {
  const std::int32_t n = state.DigitCount;
  const int masks = (n >= 1 && n <= MaxDigitCount) ? 1 << (n - 1) : 0;
  for (int m = 0; m < masks; ++m) {
    if (!state.Running) continue;
    // The digit count can change during the run. A count that the digit text
    // cannot serve (too long, non-digits, outside 1..9) makes this mask try
    // nothing rather than read past the text.
    const std::int32_t count = state.DigitCount;
    if (!UsableDigits(state.Digits, count)) continue;
    const Candidate candidate = BuildCandidate(state.Digits, count, static_cast<GapMask>(m));
    host.PumpEvents();
    // DigitCount is read again for the divisor 2^(DigitCount-1), after the
    // pump, so it may be any value here: 0.5 * 2^DigitCount needs no
    // subtraction that could overflow.
    host.SetSplitProgress(
        ProgressPosition(host.ProgressMax(ProgressBar::Split), m,
                         ScaleByPowerOfTwo(Extended{1} / Extended{2}, state.DigitCount)));
    AssignOperators(state, host, candidate, searcher);
  }
  host.SetSplitProgress(0);
}

void AssignOperators(SearchState& state, SearchHost& host, const Candidate& candidate,
                     OrderSearcher& searcher) {
  if (!state.Running) return;
  std::string work = " " + candidate;
  std::array<std::size_t, kMaxSlots> slots{};
  int p = 0;
  for (std::size_t i = 0; i < work.size(); ++i) {
    if (work[i] != ' ') continue;
    if (p == kMaxSlots) return;  // not a candidate of at most 9 digits
    slots[static_cast<std::size_t>(p++)] = i;
  }
  const Rules& rules = searcher.RunRules();
  if (SignSetHasPower(rules.signs)) {
    AssignPowerOperators(state, host, work, slots, p, searcher);
    return;
  }
  // Every combination writes a sign into every slot, so the rest of the
  // work text stays the template.
  const std::int64_t combinations = std::int64_t{1} << (2 * p);
  const bool allTried = rules.leadingMinus && rules.signs == AllSigns;
  for (std::int64_t c = 0; c < combinations; ++c) {
    host.PumpEvents();
    for (int j = 0; j < p; ++j) {
      work[slots[static_cast<std::size_t>(j)]] =
          OperatorSign(OperatorFromBits(static_cast<std::uint64_t>(c) >> (2 * j)));
    }
    host.SetOperatorProgress(
        ProgressPositionPow2(host.ProgressMax(ProgressBar::Operator), c, 2 * p));
    const std::string_view text(work);
    if (!allTried && !RulesAllow(rules, static_cast<std::uint64_t>(c), p)) continue;
    if (text[0] == '+') {
      TryExpression(state, host, text.substr(1), p - 1, searcher);
    } else if (text[0] == '-') {
      TryExpression(state, host, text, p, searcher);
    }
  }
  host.SetOperatorProgress(0);
  host.PumpEvents();
}

}  // namespace numerast
