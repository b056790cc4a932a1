/*
 * Reads a parenthesised line back, evaluating it while parsing, and tells what is wrong with it.
 * One reader template works in long double or in exact fractions, depending on the value policy it
 * is given. LineFault and HitProblem use the long double reading and accept a value within 1e-5 of
 * the target; ExactLineFault uses the fractions and demands equality. Faults in the text are
 * reported before wrong digits, and wrong digits before a wrong value. A reader serves one line,
 * because its state is never reset.
 */
#include "line_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "search/input_check.h"

namespace numerast::testing {

namespace {

// The arithmetic of a reading: 80-bit, as the search computes, or exact.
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
  // Used only while a number is being read, when the value is still whole, so the denominator can
  // be set to 1: 12 and the digit 3 give 123/1.
  static Value Digit(const Value& value, int digit) { return Rational{value.num * 10 + digit, 1}; }
  static bool IsZero(const Value& v) { return v.IsZero(); }
};

// A recursive-descent reader of one parenthesised expression.
template <class Values>
class LineReader {
 public:
  using Value = typename Values::Value;

  explicit LineReader(std::string_view line) : line_(line) {}

  // The value, or what is wrong with the text.
  std::variant<Value, std::string> Read() {
    const Value value = Expression(true);
    // Must come before the position check: Fail moves to the end of the line, so a failed reading
    // would look complete.
    if (fault_) return *fault_;
    if (pos_ != line_.size()) return std::string("text after the expression");
    if (signs_ == 0) return std::string("a plain number, without any sign");
    return value;
  }
  const std::string& digits() const { return digits_; }

 private:
  // The value of the expression at the current place; sets fault_ instead
  // when the text is not one.
  Value Expression(bool leftmost) {
    // Bounds the recursion: depth_ counts the open parentheses, so 64 nested pairs are read and a
    // 65th is refused.
    if (depth_ > 64) return Fail("nested too deeply");
    if (Peek() != '(') return Number();
    ++pos_;
    ++depth_;
    Value value = Values::Zero();
    // leftmost is true for the whole line and is handed on to left operands only. So '((-1)*2)' is
    // read, while the minus in '(1+(-2))' and the second one in '(-(-1))' are refused.
    if (Peek() == '-' && leftmost) {
      ++pos_;
      const Value right = Expression(false);
      value = Values::Zero() - right;
    } else {
      // A fault in the left operand needs no check here: the position is then at the end, no sign
      // is found, and Fail keeps the earlier reason.
      const Value left = Expression(leftmost);
      const char sign = Peek();
      if (sign != '+' && sign != '-' && sign != '*' && sign != '/') {
        return Fail("expected a sign at " + std::to_string(pos_ + 1));
      }
      ++pos_;
      const Value right = Expression(false);
      // After a fault the operand is only a placeholder zero, which must not enter the arithmetic.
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
          // The outcome can depend on the policy: (((1/41)*41)-1) is exactly 0 in fractions, but
          // in long double a rounding residue can remain and be divided by.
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

  Value Number() {
    const std::size_t start = pos_;
    Value value = Values::Zero();
    while (IsDecimalDigit(Peek())) {
      value = Values::Digit(value, Peek() - '0');
      digits_ += Peek();
      ++pos_;
    }
    if (pos_ == start) return Fail("expected a number or '(' at " + std::to_string(pos_ + 1));
    // Leading zeros count towards the nine digits as well.
    if (pos_ - start > 9) return Fail("a number of more than 9 digits");
    return value;
  }

  char Peek() const { return pos_ < line_.size() ? line_[pos_] : '\0'; }

  // Keeps the first reason and jumps to the end of the line, where Peek gives NUL, so the
  // enclosing calls unwind without reading on or replacing the reason.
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

std::optional<std::string> TargetFault(long double value, std::int32_t target) {
  // The bound itself is outside the tolerance. A NaN or an infinite value fails the comparison and
  // is reported as a fault.
  if (std::fabs(value - static_cast<long double>(target)) < 1e-5L) return std::nullopt;
  return "evaluates to " + std::to_string(value) + ", not within 1e-5 of " + std::to_string(target);
}

}  // namespace

std::variant<ReadLine, std::string> ReadBack(std::string_view line) {
  LineReader<ExtendedValues> reader(line);
  auto value = reader.Read();
  if (auto* fault = std::get_if<std::string>(&value)) return std::move(*fault);
  return ReadLine{std::get<long double>(value), reader.digits()};
}

std::variant<Rational, std::string> ReadBackExactly(std::string_view line,
                                                    std::string_view digits) {
  LineReader<ExactValues> reader(line);
  auto value = reader.Read();
  // Digits are compared only after a successful reading, so a fault in the text is passed on
  // unchanged.
  if (std::holds_alternative<Rational>(value) && reader.digits() != digits) {
    return "uses the digits " + reader.digits() + ", not " + std::string(digits);
  }
  return value;
}

std::optional<std::string> ExactLineFault(std::string_view line, std::string_view digits,
                                          std::int32_t target) {
  const auto read = ReadBackExactly(line, digits);
  if (const auto* fault = std::get_if<std::string>(&read)) return *fault;
  const Rational& value = std::get<Rational>(read);
  // No tolerance here: '((1+(2/3))*(4+56))' passes for 100 because it equals 100/1, while
  // '(1/234567)' fails for 0.
  if (value == Rational{target, 1}) return std::nullopt;
  return "evaluates exactly to " + value.Text() + ", not " + std::to_string(target);
}

std::optional<std::string> LineFault(std::string_view line, std::string_view digits,
                                     std::int32_t target) {
  const auto read = ReadBack(line);
  if (const auto* fault = std::get_if<std::string>(&read)) return *fault;
  const ReadLine& hit = std::get<ReadLine>(read);
  // The line must use all of digits, not just the first few.
  if (hit.digits != digits) {
    return "uses the digits " + hit.digits + ", not " + std::string(digits);
  }
  return TargetFault(hit.value, target);
}

// Unlike LineFault, accepts a line over a leading part of digits if its length is in counts:
// '((1+2)+3)' passes for 6 with '1234' and the counts 4 and 3.
std::optional<std::string> HitProblem(std::string_view line, std::int32_t target,
                                      std::string_view digits,
                                      const std::vector<std::int32_t>& counts) {
  const auto read = ReadBack(line);
  if (const auto* fault = std::get_if<std::string>(&read)) return *fault;
  const ReadLine& hit = std::get<ReadLine>(read);
  const auto length = static_cast<std::int32_t>(hit.digits.size());
  if (std::find(counts.begin(), counts.end(), length) == counts.end()) {
    return "uses " + std::to_string(length) + " digits, not a digit count of the run";
  }
  // If the line has more digits than were given, substr returns the shorter text and the
  // comparison fails.
  if (digits.substr(0, hit.digits.size()) != hit.digits) {
    return "digits " + hit.digits + " are not the first ones of " + std::string(digits);
  }
  return TargetFault(hit.value, target);
}

}  // namespace numerast::testing
