/*
 * Parses a fully parenthesised line by recursive descent, computing its value in long double on
 * the way, and tells why the line is not a hit. HitProblem takes the value and the digits from
 * ParseLine, then tests the value, the number of digits and the digits themselves, and returns the
 * first complaint. A LineReader serves one line, because its position, digits and leading-minus
 * flag are never reset.
 */
#include "hit_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace numerast::testing {

namespace {

// A recursive-descent reader of one parenthesised expression.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // Text left after a complete expression makes the line invalid, as the last parenthesis of
  // '((1+2)+3))' does.
  std::optional<ParsedLine> Read() {
    const auto value = Expression();
    if (!value || at_ != text_.size()) return std::nullopt;
    return ParsedLine{*value, digits_};
  }

 private:
  // The NUL given at the end matches no digit, sign or parenthesis, so the callers need no bounds
  // checks of their own.
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  std::optional<long double> Expression() {
    if (Peek() != '(') return Number();
    ++at_;
    long double left = 0;
    char sign = 0;
    // The flag is set by the first number or by the first leading minus, so in '(-(-1))' the
    // second minus is read as a number without digits and refused.
    if (Peek() == '-' && !sawNumber_) {
      // '(-x)': the 0 in front of the first number was left out.
      sawNumber_ = true;
      sign = '-';
    } else {
      const auto value = Expression();
      if (!value) return std::nullopt;
      left = *value;
      sign = Peek();
      if (sign != '+' && sign != '-' && sign != '*' && sign != '/') return std::nullopt;
    }
    ++at_;
    const auto right = Expression();
    if (!right || Peek() != ')') return std::nullopt;
    ++at_;
    switch (sign) {
      case '+':
        return left + *right;
      case '-':
        return left - *right;
      case '*':
        return left * *right;
      default:
        if (*right == 0.0L) return std::nullopt;
        return left / *right;
    }
  }

  std::optional<long double> Number() {
    const std::size_t start = at_;
    while (IsDigit(Peek())) ++at_;
    const std::size_t length = at_ - start;
    // Checked before the conversion: nine digits reach at most 999999999, which fits in 32 bits.
    if (length < 1 || length > 9) return std::nullopt;
    std::int32_t value = 0;
    for (std::size_t i = start; i < at_; ++i) value = value * 10 + (text_[i] - '0');
    digits_ += text_.substr(start, length);
    sawNumber_ = true;
    return static_cast<long double>(value);
  }

  std::string_view text_;
  std::size_t at_ = 0;
  bool sawNumber_ = false;
  std::string digits_;
};

}  // namespace

std::optional<ParsedLine> ParseLine(std::string_view line) { return LineReader(line).Read(); }

std::optional<std::string> HitProblem(std::string_view line, std::int32_t target,
                                      std::string_view digits,
                                      const std::vector<std::int32_t>& counts) {
  const auto parsed = ParseLine(line);
  if (!parsed) return "not a parenthesised expression";
  // Written as a negated 'less than' so that a NaN, which fails every such comparison, counts as a
  // miss.
  if (!(std::fabs(parsed->value - static_cast<long double>(target)) < 1e-5L)) {
    return "value " + std::to_string(static_cast<double>(parsed->value)) + " misses target " +
           std::to_string(target);
  }
  const auto length = static_cast<std::int32_t>(parsed->digits.size());
  if (std::find(counts.begin(), counts.end(), length) == counts.end()) {
    return "uses " + std::to_string(length) + " digits, not a digit count of the run";
  }
  // substr stops at the end of digits, so a line that uses more digits than were given compares
  // unequal.
  if (digits.substr(0, parsed->digits.size()) != parsed->digits) {
    return "digits " + parsed->digits + " are not the first ones of " + std::string(digits);
  }
  return std::nullopt;
}

}  // namespace numerast::testing
