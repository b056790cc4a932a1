// An independent check of a listed line: read it back as the fully
// parenthesised expression it claims to be, evaluate it in 80-bit
// arithmetic (or exactly) and compare it with the target and the digits of
// the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rational.h"

namespace numerast::testing {

// What is wrong with line as a hit for digits (the used digits, in order)
// and target; nothing when it is a valid hit. A line is a number, or
// "(" line sign line ")" with sign one of + - * /, or, for the leftmost
// operand only, "(-" line ")" (a leading minus, 0 minus its operand).
// Every sign is evaluated once in long double, like the search does; a
// division by an exact zero is a fault, since the search never lists one.
std::optional<std::string> LineFault(std::string_view line, std::string_view digits,
                                     std::int32_t target);

// The same for a line listed with exact hits: its exact value must be the
// target.
std::optional<std::string> ExactLineFault(std::string_view line, std::string_view digits,
                                          std::int32_t target);

// The exact value of a line of digits; nothing when it is not such a line.
std::optional<Rational> ExactLineValue(std::string_view line, std::string_view digits);

}  // namespace numerast::testing
