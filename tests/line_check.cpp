#include "line_check.h"

#include <cmath>
#include <cstddef>

namespace numerast::testing {

namespace {

class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  // The value of the expression at the current place; sets fault_ instead
  // when the text is not one.
  long double Expression(bool leftmost) {
    if (depth_ > 64) return Fail("nested too deeply");
    if (Peek() == '(') {
      ++pos_;
      ++depth_;
      long double value = 0;
      if (Peek() == '-' && leftmost) {
        ++pos_;
        const long double right = Expression(false);
        value = 0.0L - right;
      } else {
        const long double left = Expression(leftmost);
        const char sign = Peek();
        if (sign != '+' && sign != '-' && sign != '*' && sign != '/') {
          return Fail("expected a sign at " + std::to_string(pos_ + 1));
        }
        ++pos_;
        const long double right = Expression(false);
        if (fault_) return 0;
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
            if (right == 0.0L) return Fail("divides by zero");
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
    long double value = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + static_cast<long double>(Peek() - '0');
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

  long double Fail(const std::string& why) {
    if (!fault_) fault_ = why;
    pos_ = line_.size();
    return 0;
  }

  std::string_view line_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  int signs_ = 0;
  std::string digits_;
  std::optional<std::string> fault_;
};

}  // namespace

std::optional<std::string> LineFault(std::string_view line, std::string_view digits,
                                     std::int32_t target) {
  LineReader reader(line);
  const long double value = reader.Expression(true);
  if (reader.fault()) return *reader.fault();
  if (!reader.AtEnd()) return std::string("text after the expression");
  if (reader.signs() == 0) return std::string("a plain number, without any sign");
  if (reader.digits() != digits) {
    return "uses the digits " + reader.digits() + ", not " + std::string(digits);
  }
  if (!(std::fabs(value - static_cast<long double>(target)) < 1e-5L)) {
    return "evaluates to " + std::to_string(value) + ", not within 1e-5 of " +
           std::to_string(target);
  }
  return std::nullopt;
}

}  // namespace numerast::testing
