// The rules a search plays by, the sets of allowed signs and the signs as
// text: what the front ends read, set and show of them.
#pragma once

#include <string>

#include "search/arithmetic/signs.h"
#include "search/walk/rules.h"

namespace numerast {

// set with the sign code allowed, or not.
constexpr SignSet WithSignAllowed(SignSet set, OperatorCode code, bool allowed) {
  const auto bit = static_cast<SignSet>(1U << static_cast<unsigned>(code));
  return allowed ? static_cast<SignSet>(set | bit) : static_cast<SignSet>(set & ~bit);
}

// The signs of set as written, in their usual order ("+-*/" for all four):
// the text SignSetOf reads back.
inline std::string SignsText(SignSet set) {
  std::string text;
  for (const OperatorCode code : AllOperatorsWithPower) {
    if (SignSetHas(set, code)) text += OperatorSign(code);
  }
  return text;
}

}  // namespace numerast
