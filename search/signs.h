// The four signs: how the engine numbers them, writes them and applies them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "search/extended.h"

namespace numerast {

// A sign between two numbers. The codes are the base-4 digits of a sign
// combination (see AssignOperators) and the 2-bit fields of a row's signs
// (see ValueTables).
enum class OperatorCode : std::uint8_t { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };

inline constexpr std::array<OperatorCode, 4> AllOperators = {
    OperatorCode::Add, OperatorCode::Subtract, OperatorCode::Multiply, OperatorCode::Divide};

// The sign written for an operator code: '+', '-', '*' or '/'.
constexpr char OperatorSign(OperatorCode code) {
  constexpr char kSigns[4] = {'+', '-', '*', '/'};
  return kSigns[static_cast<std::size_t>(code)];
}

// The code of a written sign; nothing for any other character.
namespace detail {
// The code of every character, 0xFF for those that are no sign.
inline constexpr std::array<std::uint8_t, 256> kCodeOfCharacter = [] {
  std::array<std::uint8_t, 256> codes{};
  codes.fill(0xFF);
  for (const OperatorCode code : AllOperators) {
    codes[static_cast<unsigned char>(OperatorSign(code))] = static_cast<std::uint8_t>(code);
  }
  return codes;
}();
}  // namespace detail

constexpr std::optional<OperatorCode> OperatorFromSign(char sign) {
  const std::uint8_t code = detail::kCodeOfCharacter[static_cast<unsigned char>(sign)];
  if (code == 0xFF) return std::nullopt;
  return static_cast<OperatorCode>(code);
}

// The code held in the low two bits of bits.
constexpr OperatorCode OperatorFromBits(std::uint64_t bits) {
  return static_cast<OperatorCode>(bits & 3U);
}

// left op right, rounded once as the walk does; false for a division by an
// exact zero (a negative zero included), which ends an evaluation.
inline bool ApplyOperator(OperatorCode op, Extended left, Extended right, Extended& result) {
  switch (op) {
    case OperatorCode::Add:
      result = left + right;
      return true;
    case OperatorCode::Subtract:
      result = left - right;
      return true;
    case OperatorCode::Multiply:
      result = left * right;
      return true;
    case OperatorCode::Divide:
      break;
  }
  if (right == Extended{0}) return false;
  result = left / right;
  return true;
}

}  // namespace numerast
