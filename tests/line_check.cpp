#include "line_check.h"

#include <cmath>
#include <cstddef>

namespace numerast::testing {

namespace {

// The arithmetic of a check: 80-bit, as the search computes, or exact.
struct ExtendedValues {
  using Value = long double;
  static Value Zero() { return 0.0L; }
  static Value Digit(Value value, int digit) {
    return value * 10 + static_cast<long double>(digit);
  }
  static bool IsZero(Value v) { return v == 0.0L; }
};

struct ExactValues {
  using Value = Rational;
  static Value Zero() { return Rational{}; }
  static Value Digit(Value value, int digit) { return Rational{value.num * 10 + digit, 1}; }
  static bool IsZero(const Value& v) { return v.IsZero(); }
};

template <class Values>
class LineReader {
 public:
  using Value = typename Values::Value;

  explicit LineReader(std::string_view line) : line_(line) {}

  // The value of the expression at the current place; sets fault_ instead
  // when the text is not one.
  Value Expression(bool leftmost) {
    if (depth_ > 64) return Fail("nested too deeply");
    if (Peek() == '(') {
      ++pos_;
      ++depth_;
      Value value = Values::Zero();
      if (Peek() == '-' && leftmost) {
        ++pos_;
        const Value right = Expression(false);
        value = Values::Zero() - right;
      } else {
        const Value left = Expression(leftmost);
        const char sign = Peek();
        if (sign != '+' && sign != '-' && sign != '*' && sign != '/') {
          return Fail("expected a sign at " + std::to_string(pos_ + 1));
        }
        ++pos_;
        const Value right = Expression(false);
        if (fault_) return Values::Zero();
        switch (sign) {
          case '+':
            value = left + right;
            break;
          case '-':
            value = left - right;
            break;
          case '*':
            value = left * right;
            break;
          default:
            if (Values::IsZero(right)) return Fail("divides by zero");
            value = left / right;
            break;
        }
      }
      if (Peek() != ')') return Fail("expected ')' at " + std::to_string(pos_ + 1));
      ++pos_;
      --depth_;
      ++signs_;
      return value;
    }
    const std::size_t start = pos_;
    Value value = Values::Zero();
    while (Peek() >= '0' && Peek() <= '9') {
      value = Values::Digit(value, Peek() - '0');
      digits_ += Peek();
      ++pos_;
    }
    if (pos_ == start) return Fail("expected a number or '(' at " + std::to_string(pos_ + 1));
    if (pos_ - start > 9) return Fail("a number of more than 9 digits");
    return value;
  }

  bool AtEnd() const { return pos_ == line_.size(); }
  const std::optional<std::string>& fault() const { return fault_; }
  const std::string& digits() const { return digits_; }
  int signs() const { return signs_; }

 private:
  char Peek() const { return pos_ < line_.size() ? line_[pos_] : '\0'; }

  Value Fail(const std::string& why) {
    if (!fault_) fault_ = why;
    pos_ = line_.size();
    return Values::Zero();
  }

  std::string_view line_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  int signs_ = 0;
  std::string digits_;
  std::optional<std::string> fault_;
};

// What is wrong with the reading of line as a line of digits; its value in
// value when nothing is.
template <class Values>
std::optional<std::string> ReadLine(std::string_view line, std::string_view digits,
                                    typename Values::Value& value) {
  LineReader<Values> reader(line);
  value = reader.Expression(true);
  if (reader.fault()) return *reader.fault();
  if (!reader.AtEnd()) return std::string("text after the expression");
  if (reader.signs() == 0) return std::string("a plain number, without any sign");
  if (reader.digits() != digits) {
    return "uses the digits " + reader.digits() + ", not " + std::string(digits);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LineFault(std::string_view line, std::string_view digits,
                                     std::int32_t target) {
  long double value = 0;
  if (auto fault = ReadLine<ExtendedValues>(line, digits, value)) return fault;
  if (!(std::fabs(value - static_cast<long double>(target)) < 1e-5L)) {
    return "evaluates to " + std::to_string(value) + ", not within 1e-5 of " +
           std::to_string(target);
  }
  return std::nullopt;
}

std::optional<std::string> ExactLineFault(std::string_view line, std::string_view digits,
                                          std::int32_t target) {
  Rational value;
  if (auto fault = ReadLine<ExactValues>(line, digits, value)) return fault;
  if (!(value == Rational{target, 1})) {
    return "evaluates exactly to " + value.Text() + ", not " + std::to_string(target);
  }
  return std::nullopt;
}

std::optional<Rational> ExactLineValue(std::string_view line, std::string_view digits) {
  Rational value;
  if (ReadLine<ExactValues>(line, digits, value)) return std::nullopt;
  return value;
}

}  // namespace numerast::testing
