#include "search/text_to_int.h"

#include <cstddef>

#include "search/input_check.h"

namespace numerast {

namespace {

constexpr std::uint32_t kDecimalLimit = 214748364;  // 0x7FFFFFFF / 10
constexpr std::uint32_t kHexLimit = 0x0FFFFFFF;

std::int32_t AsSigned(std::uint32_t value) { return static_cast<std::int32_t>(value); }

int HexDigitValue(char c) {
  if (IsDecimalDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

IntConversion ReadHex(std::string_view digits) {
  if (digits.empty()) return {0, false};
  std::uint32_t value = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0 || value > kHexLimit) return {AsSigned(value), false};
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return {AsSigned(value), true};
}

IntConversion ReadDecimal(std::string_view digits, bool negative) {
  if (digits.empty()) return {0, false};
  std::uint32_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9' || value > kDecimalLimit) return {AsSigned(value), false};
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (!negative) return {AsSigned(value), value <= 0x7FFFFFFFU};
  const std::int32_t negated = AsSigned(0U - value);
  return {negated, negated <= 0};
}

}  // namespace

IntConversion TextToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string_view rest = text.substr(i);
  if (rest.empty()) return {0, false};
  const char first = rest[0];
  if (first == '$' || first == 'x' || first == 'X') return ReadHex(rest.substr(1));
  if (first == '0' && rest.size() >= 2 && (rest[1] == 'x' || rest[1] == 'X')) {
    return ReadHex(rest.substr(2));
  }
  if (first == '-') return ReadDecimal(rest.substr(1), true);
  if (first == '+') return ReadDecimal(rest.substr(1), false);
  return ReadDecimal(rest, false);
}

}  // namespace numerast
