// The rules a search plays by. The window always plays by the defaults; the
// command can switch them.
#pragma once

#include <cstdint>

namespace numerast {

// A set of the four signs, one bit per OperatorCode (bit 0 '+', 1 '-', 2 '*', 3 '/').
using SignSet = std::uint8_t;
inline constexpr SignSet AllSigns = 0xF;

struct Rules {
  bool exact = false;        // a value hits only when it equals the target in exact fractions
  bool leadingMinus = true;  // expressions with a minus in front of the first number are tried
  SignSet signs = AllSigns;  // the signs allowed between numbers (never empty)

  bool IsDefault() const { return !exact && leadingMinus && signs == AllSigns; }
};

}  // namespace numerast
