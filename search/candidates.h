// Run control and the enumeration of digit splittings and operator signs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "search/arithmetic/extended.h"
#include "search/order_search.h"
#include "search/search_state.h"

namespace numerast {

// Bit i-1 set: the gap between digit i and digit i+1 is cut.
using GapMask = std::uint8_t;

// The used digits with a single blank at every cut gap, e.g. '1 23 456'.
using Candidate = std::string;

// Runs one complete search over digitText. Refuses (returns false, touches
// nothing) when the text and the current DigitCount cannot be searched. The
// order search is the fast one unless the walk is asked for.
bool StartRun(SearchState& state, SearchHost& host, const std::string& digitText,
              OrderSearch orderSearch = OrderSearch::Fast, Rules rules = {});

// Asks a running search to stop; it winds down at its next checks.
void RequestStop(SearchState& state);

// The outer enumeration: every gap mask of Digits and DigitCount.
void RunSearch(SearchState& state, SearchHost& host, OrderSearcher& searcher);

// The inner enumeration: every sign for every slot of one candidate. The
// expressions the searcher's rules leave out are not tried; everything else
// (pumps, progress) is as for the others.
void AssignOperators(SearchState& state, SearchHost& host, const Candidate& candidate,
                     OrderSearcher& searcher);

// The candidate of mask m over the first n characters of digits (n >= 1,
// digits holding at least n characters).
Candidate BuildCandidate(std::string_view digits, std::int32_t n, GapMask m);

// How many expressions a run over that many digits (1 to 9) tries under
// rules: those with at least one sign that the rules allow, and the digits
// left uncut when the rules count them.
std::uint64_t TriedExpressions(int digits, const Rules& rules);

// Nearest integer, halves to even, of max * step / steps; the product is
// taken as a 32-bit integer and the division is done in floating point.
std::int32_t ProgressPosition(std::int32_t max, std::int64_t step, Extended steps);

// The same for steps = 2^shift (0 <= shift <= 30), where the quotient is exact
// and integers round it alike, without the floating-point division.
std::int32_t ProgressPositionPow2(std::int32_t max, std::int64_t step, int shift);

}  // namespace numerast
