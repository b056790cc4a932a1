// The integer conversion of typed texts on any bytes: no crash, and for texts
// that are plain decimal numbers ([+-]digits) validity and value agree with
// an independent reading.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "search/text_to_int.h"

namespace {

// The digits without leading zeros, compared as numbers by length then text.
bool NotAbove(std::string_view digits, std::string_view limit) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() != limit.size()) return digits.size() < limit.size();
  return digits <= limit;
}

void CheckPlainDecimal(std::string_view text, numerast::IntConversion got) {
  bool negative = false;
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return;
  for (const char c : digits) {
    if (c < '0' || c > '9') return;
  }
  // In range: at most 2147483647, or 2147483648 with a minus.
  const bool inRange = NotAbove(digits, negative ? "2147483648" : "2147483647");
  const std::string context = "text '" + numerast::fuzz::Escaped(text) + "' gave " +
                              std::to_string(got.value) + (got.valid ? " valid" : " invalid");
  if (got.valid != inRange) numerast::fuzz::Fail("validity disagrees", context);
  if (!inRange) return;
  std::int64_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  if (negative) value = -value;
  if (got.value != value) numerast::fuzz::Fail("value disagrees", context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const numerast::IntConversion got = numerast::TextToInt(text);
  CheckPlainDecimal(text, got);
  return 0;
}
