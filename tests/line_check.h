// An independent check of a listed line: read it back as the fully
// parenthesised expression it claims to be, evaluate it in 80-bit
// arithmetic (or exactly, for exact hits) and compare it with the target and
// the digits of the run. The one reader of result lines for the tests and
// the fuzz targets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rational.h"

namespace numerast::testing {

// A line read back: its value and the digits of its numbers in order.
struct ReadLine {
  long double value = 0;
  std::string digits;
};

// Reads a line: a line is a number, or "(" line sign line ")" with sign one
// of + - * /, or, for the leftmost operand only, "(-" line ")" (a leading
// minus, 0 minus its operand); numbers have 1 to 9 digits, and a whole line
// has at least one sign (the search never lists a plain number). Every sign
// is evaluated once in long double, as the search does; a division by an
// exact zero is a fault, since the search never lists one. Either the
// reading or what is wrong with the text.
std::variant<ReadLine, std::string> ReadBack(std::string_view line);

// The same reading in exact rationals (tests/rational.h), for digits: the
// exact value, or what is wrong with the text.
std::variant<Rational, std::string> ReadBackExactly(std::string_view line, std::string_view digits);

// What is wrong with line as a hit for digits (the used digits, in order)
// and target; nothing when it is a valid hit.
std::optional<std::string> LineFault(std::string_view line, std::string_view digits,
                                     std::int32_t target);

// The same for a line listed with exact hits: its exact value must be the
// target.
std::optional<std::string> ExactLineFault(std::string_view line, std::string_view digits,
                                          std::int32_t target);

// The same for a run whose digit count changed while it ran: line must use
// the first count characters of digits for one of counts.
std::optional<std::string> HitProblem(std::string_view line, std::int32_t target,
                                      std::string_view digits,
                                      const std::vector<std::int32_t>& counts);

}  // namespace numerast::testing
