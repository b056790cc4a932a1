// The integer conversion of typed texts: the window applies it to the texts
// of the target box and the spin edit, the page to its number boxes.
#pragma once

#include <cstdint>
#include <string_view>

namespace numerast {

// Where the reading of a text ended.
enum class IntEnd : std::uint8_t {
  Whole,     // at the text's end, on a number that fits (valid)
  NoNumber,  // before any digit (after the blanks, a sign or a prefix)
  Other,     // at a character that is no digit, after a number that fits 32 bits
  TooLarge,  // on a number (with its sign) that does not fit 32 bits
};

struct IntConversion {
  std::int32_t value = 0;
  bool valid = false;  // the whole text was a number that fits
  IntEnd end = IntEnd::NoNumber;
};

// Reads text as an integer:
// - leading blanks (' ' only) are skipped;
// - '$', 'x', 'X', "0x" or "0X" start hexadecimal digits; otherwise an
//   optional '+' or '-' is followed by decimal digits;
// - reading stops at the first character that does not fit and also, to
//   stay within 32 bits, before a decimal digit when the value exceeds
//   214748364 or before a hexadecimal digit when it exceeds 0x0FFFFFFF;
//   an early stop makes the text invalid and gives the value read so far,
//   without its sign;
// - a text read to its end gives its value as a signed 32-bit number;
//   decimal without '-' is valid up to 2147483647, with '-' it is negated in
//   32 bits and valid when the result is 0 or negative.
// An empty text, one of blanks only, or a sign or prefix with nothing after
// it gives 0 and is invalid.
IntConversion TextToInt(std::string_view text);

}  // namespace numerast
