// The lines of a whole run with exact hits, found the plain way and sharing
// no code with the engine: every expression of the run in its order, every
// evaluation order of each in lexicographic order, each evaluated step by
// step in exact rationals (tests/rational.h) while its text is built, until
// one equals the target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace numerast::testing {

struct ReferenceRules {
  bool leadingMinus = true;
  unsigned signs = 0xF;  // bit 0 '+', 1 '-', 2 '*', 3 '/'
  bool fullList = false;
};

// The numbers of the cut with this gap mask (gap i, after digit i, is cut
// when bit i-1 is set): '1', '23' for '123' and mask 1.
std::vector<std::string> ReferenceNumbers(const std::string& digits, unsigned mask);

// The expressions a run tries, in its order: '1+23', '-1+23', ...
std::vector<std::string> ReferenceExpressions(const std::string& digits,
                                              const ReferenceRules& rules = {});

// digits: the used digits (1 to 7 of them: the walk is slow).
std::vector<std::string> ExactReferenceRun(const std::string& digits, std::int32_t target,
                                           const ReferenceRules& rules = {});

}  // namespace numerast::testing
