/*
 * Turns typed text into a 32-bit integer and says where reading ended. TextToInt skips blanks and
 * picks the base from the prefix, then hands the remaining characters to ReadHex or ReadDecimal.
 * Both collect an unsigned value and test it before each multiplication, so it cannot wrap; the
 * sign is applied only once the whole text has been read.
 */
#include "search/text_to_int.h"

#include <cstddef>

#include "search/input_check.h"

namespace numerast {

namespace {

constexpr std::uint32_t kDecimalLimit = 214748364;  // 0x7FFFFFFF / 10
// 0x0FFFFFFF * 16 + 15 is 0xFFFFFFFF, the last value that fits.
constexpr std::uint32_t kHexLimit = 0x0FFFFFFF;

// Keeps the bits: "$FFFFFFFF" reads as -1.
std::int32_t AsSigned(std::uint32_t value) { return static_cast<std::int32_t>(value); }

int HexDigitValue(char c) {
  if (IsDecimalDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

IntConversion ReadHex(std::string_view digits) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int digit = HexDigitValue(digits[i]);
    if (digit < 0) return {AsSigned(value), false, i == 0 ? IntEnd::NoNumber : IntEnd::Other};
    if (value > kHexLimit) return {AsSigned(value), false, IntEnd::TooLarge};
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  if (digits.empty()) return {0, false, IntEnd::NoNumber};
  return {AsSigned(value), true, IntEnd::Whole};
}

IntConversion ReadDecimal(std::string_view digits, bool negative) {
  // The largest magnitude that fits 32 bits with the sign read.
  const std::uint32_t most = negative ? 0x80000000U : 0x7FFFFFFFU;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const char c = digits[i];
    if (c < '0' || c > '9') {
      // The limit of 214748364 still lets 2147483649 through, so the value is compared with the
      // true limit here: "2147483649x" is TooLarge, "12x" is Other.
      const IntEnd end = i == 0          ? IntEnd::NoNumber
                         : value <= most ? IntEnd::Other
                                         : IntEnd::TooLarge;
      return {AsSigned(value), false, end};
    }
    if (value > kDecimalLimit) return {AsSigned(value), false, IntEnd::TooLarge};
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (digits.empty()) return {0, false, IntEnd::NoNumber};
  const bool fits = value <= most;
  // Negating in unsigned arithmetic avoids signed overflow: 2147483648 with a minus becomes the
  // lowest 32-bit number.
  const std::int32_t read = negative ? AsSigned(0U - value) : AsSigned(value);
  return {read, fits, fits ? IntEnd::Whole : IntEnd::TooLarge};
}

}  // namespace

IntConversion TextToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string_view rest = text.substr(i);
  if (rest.empty()) return {0, false, IntEnd::NoNumber};
  const char first = rest[0];
  if (first == '$' || first == 'x' || first == 'X') return ReadHex(rest.substr(1));
  // Must come before the decimal reading, which would stop at the x after a 0. The size test lets
  // a lone "0" through as decimal.
  if (first == '0' && rest.size() >= 2 && (rest[1] == 'x' || rest[1] == 'X')) {
    return ReadHex(rest.substr(2));
  }
  if (first == '-') return ReadDecimal(rest.substr(1), true);
  if (first == '+') return ReadDecimal(rest.substr(1), false);
  return ReadDecimal(rest, false);
}

}  // namespace numerast
