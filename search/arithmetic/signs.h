// The signs: how the engine numbers them, writes them and applies them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "search/arithmetic/extended.h"

namespace numerast {

// A sign between two numbers. The codes of the four usual signs are the
// base-4 digits of a sign combination (see AssignOperators) and the 2-bit
// fields of a SignRow. Power (^) comes only with exact values: runs that
// allow it count their sign combinations in base 5 and never use a SignRow.
enum class OperatorCode : std::uint8_t {
  Add = 0,
  Subtract = 1,
  Multiply = 2,
  Divide = 3,
  Power = 4
};

inline constexpr std::array<OperatorCode, 4> AllOperators = {
    OperatorCode::Add, OperatorCode::Subtract, OperatorCode::Multiply, OperatorCode::Divide};

// With the power sign, in the same order.
inline constexpr std::array<OperatorCode, 5> AllOperatorsWithPower = {
    OperatorCode::Add, OperatorCode::Subtract, OperatorCode::Multiply, OperatorCode::Divide,
    OperatorCode::Power};

// The sign written for an operator code: '+', '-', '*', '/' or '^'.
constexpr char OperatorSign(OperatorCode code) {
  constexpr char kSigns[5] = {'+', '-', '*', '/', '^'};
  return kSigns[static_cast<std::size_t>(code)];
}

// The code of a written sign; nothing for any other character.
namespace detail {
// The code of every character, 0xFF for those that are no sign.
inline constexpr std::array<std::uint8_t, 256> kCodeOfCharacter = [] {
  std::array<std::uint8_t, 256> codes{};
  codes.fill(0xFF);
  for (const OperatorCode code : AllOperatorsWithPower) {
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

// The signs of one expression, two bits each (an OperatorCode): sign 1, in
// front of the first number, at bits 2-3 (Subtract for a leading minus, Add
// for none), and sign g (2..9), between numbers g-1 and g, at bits 2g; bits
// 0-1 are clear. Shifted down by two it is the combination AssignOperators
// hands over (the sign in front lowest), so rows compare as the run tries
// them. The value tables read sign 1 as the sign between an added 0 and the
// first number.
using SignRow = std::uint32_t;

constexpr OperatorCode SignAt(SignRow row, int g) { return OperatorFromBits(row >> (2 * g)); }

// The row with sign g set to op (the field must be clear).
constexpr SignRow WithSign(SignRow row, int g, OperatorCode op) {
  return row | static_cast<SignRow>(static_cast<SignRow>(op) << (2 * g));
}

// From the signs between the numbers (two bits each, the first gap lowest)
// and whether a minus stands in front; and back.
constexpr SignRow SignRowOf(std::uint32_t gapSigns, bool leadingMinus) {
  return (static_cast<SignRow>(gapSigns) << 4) | (leadingMinus ? SignRow{1} << 2 : SignRow{0});
}
constexpr std::uint32_t GapSignsOf(SignRow row) { return row >> 4; }
constexpr bool HasLeadingMinus(SignRow row) { return SignAt(row, 1) == OperatorCode::Subtract; }

// From a combination as AssignOperators counts them (the sign in front in
// the lowest two bits), and back.
constexpr SignRow SignRowOfCombination(std::uint64_t combination) {
  return static_cast<SignRow>(combination << 2);
}
constexpr std::uint32_t CombinationOf(SignRow row) { return row >> 2; }

// left op right, rounded once as the walk does; false for a division by an
// exact zero (a negative zero included), which ends an evaluation. A power
// has no 80-bit value: false as well (runs with ^ are exact).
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
    case OperatorCode::Power:
      return false;
  }
  if (right == Extended{0}) return false;
  result = left / right;
  return true;
}

}  // namespace numerast
