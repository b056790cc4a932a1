// Whether a digit text and a digit count can be searched at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numerast {

inline constexpr std::int32_t MaxDigitCount = 9;

// "0" to "9", the only characters of a digit text and of a number.
constexpr bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// True when count lies in 1..9 and the first count characters of digits are
// all decimal digits.
bool UsableDigits(std::string_view digits, std::int32_t count);

// Why a run cannot be started: which input is at fault, and a short plain
// sentence that tells the user what to change.
struct InputProblem {
  enum class Field { DigitCount, Digits };
  Field field;
  std::string reason;
};

// Nothing when a run can be started on this input.
std::optional<InputProblem> CheckSearchInput(std::string_view digits, std::int32_t count);

}  // namespace numerast
