#include "search/line_value.h"

#include <cstddef>
#include <cstdint>

#include "search/arithmetic/signs.h"
#include "search/arithmetic/value_arithmetic.h"
#include "search/evaluation.h"
#include "search/input_check.h"

namespace numerast {

namespace {

class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  std::optional<Fraction> Read() {
    std::optional<Fraction> value = Expression();
    if (at_ != line_.size()) return std::nullopt;
    return value;
  }

 private:
  char Peek() const { return at_ < line_.size() ? line_[at_] : '\0'; }

  std::optional<Fraction> Expression() {
    if (++depth_ > 2 * MaxSigns) return std::nullopt;
    std::optional<Fraction> value = Peek() == '(' ? Parenthesised() : Number();
    --depth_;
    return value;
  }

  std::optional<Fraction> Parenthesised() {
    ++at_;
    std::optional<Fraction> left;
    OperatorCode sign = OperatorCode::Subtract;
    if (Peek() == '-') {
      left = Fraction::Whole(0);  // the leading minus: its 0 is left out of the text
    } else {
      left = Expression();
      if (!left) return std::nullopt;
      const std::optional<OperatorCode> code = OperatorFromSign(Peek());
      if (!code) return std::nullopt;
      sign = *code;
    }
    ++at_;
    const std::optional<Fraction> right = Expression();
    if (!right || Peek() != ')') return std::nullopt;
    ++at_;
    Fraction result;
    if (!ExactArithmetic::Apply(sign, *left, *right, result)) return std::nullopt;
    return result;
  }

  std::optional<Fraction> Number() {
    const std::size_t start = at_;
    std::int64_t value = 0;
    while (IsDecimalDigit(Peek())) value = value * 10 + (line_[at_++] - '0');
    if (at_ == start || at_ - start > 9) return std::nullopt;
    return Fraction::Whole(value);
  }

  std::string_view line_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace

std::optional<Fraction> ExactLineValue(std::string_view line) { return LineReader(line).Read(); }

}  // namespace numerast
