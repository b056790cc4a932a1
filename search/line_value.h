// The exact value of a listed line, read back from its text; how the
// front ends write a line with its value; and the line's evaluation step by
// step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/arithmetic/extended.h"
#include "search/arithmetic/fraction.h"
#include "search/table_format.h"

namespace numerast {

// The value, in exact fractions, of a line as the search lists it: a number
// of 1 to 9 digits, "(" line sign line ")", or "(-" line ")" (the leading
// minus, 0 minus its operand). Nothing for any other text, and for a line
// that divides by zero.
std::optional<Fraction> ExactLineValue(std::string_view line);

// What the lines of a run say about their exact values.
struct LineValue {
  // In lowest terms: "7", "-22/3"; nothing when the line has no exact value
  // (it divides by a part that is 0 in fractions, though not after 80-bit
  // rounding). A line with ^ is read in the exact arithmetic of powers.
  std::optional<std::string> value;
  bool exact = false;  // the value is the target, not only within the tolerance
};
LineValue ValueOfLine(std::string_view line, std::int32_t target);

// A line of a run in format: the line itself (lines); the line, its exact
// value and "exact" or "approx", separated by tabs (tsv); or a JSON object
// {"line":...,"value":...,"exact":...} (json). A line without an exact value
// has an empty value field (tsv) or "value":null (json).
std::string FormatLine(std::string_view line, const LineValue& value, OutputFormat format);

// One operation of a line's evaluation: the part of the line it computes,
// its two operands' values (the leading minus is 0 minus its operand) and
// its value, in exact fractions (nothing once a part divides by 0 in
// fractions) and in the search's 80-bit arithmetic.
struct LineStep {
  std::string_view part;  // a view into the line
  std::optional<Fraction> left, right, exact;
  char sign = '+';
  Extended approx{};
};

// The operations of a line as the search lists it, each after the ones its
// operands need, from left to right; nothing for any other text and for a
// line that divides by 0 in 80-bit arithmetic.
std::optional<std::vector<LineStep>> LineSteps(std::string_view line);

// Whether an 80-bit value is exactly the fraction.
bool SameValue(const Extended& approx, const Fraction& exact);

// An 80-bit value in decimals, rounded to 21 significant digits (enough to
// tell any two apart), without an exponent: "0.333333333333333333342".
std::string ExtendedText(const Extended& value);

}  // namespace numerast
