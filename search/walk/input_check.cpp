/*
 * Checks the digits and their count before a search, once as a plain yes or no and once as a
 * message tied to the input field.
 */
#include "search/input_check.h"

#include <algorithm>

namespace numerast {

bool UsableDigits(std::string_view digits, std::int32_t count) {
  // Tested first, since a negative count would turn huge in the cast below.
  if (count < 1 || count > MaxDigitCount) return false;
  if (digits.size() < static_cast<std::size_t>(count)) return false;
  // Characters after the first count are ignored: "12a" passes with a count of 2.
  const auto used = digits.substr(0, static_cast<std::size_t>(count));
  return std::all_of(used.begin(), used.end(), IsDecimalDigit);
}

std::optional<InputProblem> CheckSearchInput(std::string_view digits, std::int32_t count) {
  using Field = InputProblem::Field;
  if (count < 1 || count > MaxDigitCount)
    return InputProblem{Field::DigitCount, "Use 1 to 9 digits."};
  if (digits.empty()) return InputProblem{Field::Digits, "Type the digits to use."};
  if (digits.size() < static_cast<std::size_t>(count)) {
    return InputProblem{Field::Digits, "Type at least " + std::to_string(count) +
                                           (count == 1 ? " digit." : " digits.")};
  }
  // Count and length have passed by now, so only a character that is no digit can fail here.
  if (!UsableDigits(digits, count))
    return InputProblem{Field::Digits, "Use only the digits 0 to 9."};
  return std::nullopt;
}

}  // namespace numerast
