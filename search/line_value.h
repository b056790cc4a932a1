// The exact value of a listed line, read back from its text.
#pragma once

#include <optional>
#include <string_view>

#include "search/arithmetic/fraction.h"

namespace numerast {

// The value, in exact fractions, of a line as the search lists it: a number
// of 1 to 9 digits, "(" line sign line ")", or "(-" line ")" (the leading
// minus, 0 minus its operand). Nothing for any other text, and for a line
// that divides by zero.
std::optional<Fraction> ExactLineValue(std::string_view line);

}  // namespace numerast
