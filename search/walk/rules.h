// The rules a search plays by. The window always plays by the defaults; the
// command can switch them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "search/arithmetic/signs.h"

namespace numerast {

// A set of signs, one bit per OperatorCode (bit 0 '+', 1 '-', 2 '*', 3 '/',
// 4 '^'). AllSigns, the default, is the four usual signs.
using SignSet = std::uint8_t;
inline constexpr SignSet AllSigns = 0xF;
inline constexpr SignSet PowerSign = 0x10;

constexpr bool SignSetHas(SignSet set, OperatorCode code) {
  return ((set >> static_cast<unsigned>(code)) & 1U) != 0;
}

// Whether set allows ^ (which only exact runs can).
constexpr bool SignSetHasPower(SignSet set) { return (set & PowerSign) != 0; }

// Whether every one of count signs (two bits each, the first lowest) is in set.
constexpr bool SignSetHasAll(SignSet set, std::uint32_t signs, int count) {
  for (int s = 0; s < count; ++s) {
    if (!SignSetHas(set, OperatorFromBits(signs >> (2 * s)))) return false;
  }
  return true;
}

// The set of the signs written in text ("+-", "*/+"); nothing when text is
// empty or holds anything but the signs + - * / ^.
constexpr std::optional<SignSet> SignSetOf(std::string_view text) {
  if (text.empty()) return std::nullopt;
  SignSet set = 0;
  for (const char c : text) {
    const std::optional<OperatorCode> code = OperatorFromSign(c);
    if (!code) return std::nullopt;
    set = static_cast<SignSet>(set | (1U << static_cast<unsigned>(*code)));
  }
  return set;
}

struct Rules {
  bool exact = false;        // a value hits only when it equals the target in exact fractions
  bool leadingMinus = true;  // expressions with a minus in front of the first number are tried
  SignSet signs = AllSigns;  // the signs allowed between numbers (never empty)
  bool uncut = false;        // the digits left uncut, without a sign, count as an expression too

  bool IsDefault() const { return !exact && leadingMinus && signs == AllSigns && !uncut; }
};

}  // namespace numerast
