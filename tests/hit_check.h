// An independent check of a listed line: parses the fully parenthesised
// text back, evaluates it in 80-bit arithmetic and compares its value and
// its digits with what the run that listed it was given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numerast::testing {

// A line read back: its value and the digits of its numbers in order.
struct ParsedLine {
  long double value = 0;
  std::string digits;
};

// Reads a line such as '((1+(2/3))*(4+56))' or '((-1)*2)': numbers of 1 to 9
// digits, every sign with both operands in one pair of parentheses, and a
// leading minus written '(-x)' only in front of the first number. Each sign
// is applied in the order the parentheses give, rounded once to the 64-bit
// significand. Nothing for text that is not such a line, and for a division
// by an exact zero (never a hit).
std::optional<ParsedLine> ParseLine(std::string_view line);

// Why line is not a hit for target over the first count characters of
// digits, for some count in counts (the digit counts in effect during the
// run); nothing when it is one.
std::optional<std::string> HitProblem(std::string_view line, std::int32_t target,
                                      std::string_view digits,
                                      const std::vector<std::int32_t>& counts);

}  // namespace numerast::testing
