/*
 * Reads lines back into exact values and single steps, and writes values as text. LineReader
 * descends through the brackets and combines the operands on the way up, in fractions or, for
 * lines with ^, in PowerArithmetic. For 80-bit values, BinaryOf gives an exact whole number times
 * a power of two, which SameValue compares with a fraction and ExtendedText turns into decimal
 * digits.
 */
#include "search/line_value.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "search/arithmetic/signs.h"
#include "search/arithmetic/value_arithmetic.h"
#include "search/evaluation.h"
#include "search/input_check.h"

namespace numerast {

namespace {

// Reads a line back in the exact arithmetic Exact (PowerArithmetic for a
// line with ^). With steps (only in ExactArithmetic), each operation is also
// computed in 80-bit arithmetic and kept; a division by 0 in fractions then
// leaves the exact values out from there on rather than ending the reading.
template <class Exact = ExactArithmetic>
class LineReader {
 public:
  using Value = typename Exact::Value;

  explicit LineReader(std::string_view line, std::vector<LineStep>* steps = nullptr)
      : line_(line), steps_(steps) {}

  // The value counts only if the reading used up the line: "(1+2)3" gives none.
  std::optional<Value> Read() {
    const std::optional<Part> value = Expression();
    if (!value || at_ != line_.size()) return std::nullopt;
    return value->exact;
  }

  // Succeeds even when the exact value was lost to a division by 0, since the steps still hold the
  // 80-bit results.
  bool ReadSteps() {
    const std::optional<Part> value = Expression();
    return value && at_ == line_.size();
  }

 private:
  // An empty exact value means a division by 0 somewhere below; approx is carried upwards only
  // when steps are kept.
  struct Part {
    std::optional<Value> exact;
    Extended approx{};
  };

  // The '\0' at the end is no bracket, minus or digit, so callers need no bounds test of their
  // own.
  char Peek() const { return at_ < line_.size() ? line_[at_] : '\0'; }

  std::optional<Part> Expression() {
    // Bounds the recursion, so that a long row of opening brackets fails instead of using up the
    // stack.
    if (++depth_ > 2 * MaxSigns) return std::nullopt;
    std::optional<Part> value = Peek() == '(' ? Parenthesised() : Number();
    --depth_;
    return value;
  }

  std::optional<Part> Parenthesised() {
    const std::size_t start = at_++;
    std::optional<Part> left;
    // This default serves the leading minus, where (-x) is computed as 0 - x.
    OperatorCode sign = OperatorCode::Subtract;
    if (Peek() == '-') {
      left =
          Part{Exact::Number(0), Extended{0}};  // the leading minus: its 0 is left out of the text
    } else {
      left = Expression();
      if (!left) return std::nullopt;
      const std::optional<OperatorCode> code = OperatorFromSign(Peek());
      if (!code) return std::nullopt;
      sign = *code;
    }
    ++at_;
    const std::optional<Part> right = Expression();
    if (!right || Peek() != ')') return std::nullopt;
    ++at_;
    Part result;
    // A missing operand makes the result missing too, so the loss spreads to every enclosing
    // bracket.
    if (left->exact && right->exact) {
      Value exact;
      if (Exact::Apply(sign, *left->exact, *right->exact, exact)) result.exact = exact;
    }
    if (steps_ == nullptr) return result.exact ? std::optional<Part>(result) : std::nullopt;
    if constexpr (std::is_same_v<Exact, ExactArithmetic>) {
      // A zero divisor in 80-bit arithmetic ends the reading even with steps, as there is then no
      // value left to show.
      if (!ExtendedArithmetic::Apply(sign, left->approx, right->approx, result.approx)) {
        return std::nullopt;
      }
      // Added after both operands were read, so inner steps come first: ((1+2)*3) lists (1+2),
      // then the whole.
      steps_->push_back(LineStep{line_.substr(start, at_ - start), left->exact, right->exact,
                                 result.exact, OperatorSign(sign), result.approx});
    }
    return result;
  }

  std::optional<Part> Number() {
    const std::size_t start = at_;
    std::int64_t value = 0;
    while (IsDecimalDigit(Peek())) value = value * 10 + (line_[at_++] - '0');
    if (at_ == start || at_ - start > 9) return std::nullopt;
    return Part{Exact::Number(value), ExtendedArithmetic::Number(value)};
  }

  std::string_view line_;
  std::vector<LineStep>* steps_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

// A finite 80-bit value as n * 2^e exactly: its double and the rest, which
// the double's rounding leaves short of the 64-bit significand, are both
// exact doubles.
__extension__ using UnsignedWide = unsigned __int128;

// Stands for n * 2^e; zero is n = 0 with e = 0.
struct Binary {
  Wide n = 0;
  int e = 0;
};

// For 2^63 + 1, high is 2^63 and low is 1. They become 2^52 * 2^11 and 2^52 * 2^-52, are added at
// the lower exponent -52, and end as n = 2^63 + 1 with e = 0.
Binary BinaryOf(const Extended& value) {
  const auto high = static_cast<double>(value);
  const auto low = static_cast<double>(value - static_cast<Extended>(high));
  Binary b;
  bool first = true;
  for (const double part : {high, low}) {
    if (part == 0.0) continue;
    int exponent = 0;
    // The fraction from frexp has at most 53 bits, so scaling it by 2^53 gives a whole number
    // without rounding.
    const auto whole = static_cast<std::int64_t>(std::ldexp(std::frexp(part, &exponent), 53));
    exponent -= 53;
    if (first) {
      b = Binary{whole, exponent};
      first = false;
    } else if (exponent < b.e) {
      b.n = b.n * (static_cast<Wide>(1) << (b.e - exponent)) + whole;
      b.e = exponent;
    } else {
      b.n += static_cast<Wide>(whole) * (static_cast<Wide>(1) << (exponent - b.e));
    }
  }
  // Leaves n odd, which makes the form unique; SameValue depends on that when it compares n and e
  // directly.
  while (b.n != 0 && b.n % 2 == 0) {
    b.n /= 2;
    ++b.e;
  }
  return b;
}

// A whole number in base 10^9 digits, lowest first.
using Decimal = std::vector<std::uint32_t>;
constexpr std::uint32_t kDecimalBase = 1'000'000'000;

void MultiplyBy(Decimal& d, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& digit : d) {
    const std::uint64_t product = std::uint64_t{digit} * factor + carry;
    digit = static_cast<std::uint32_t>(product % kDecimalBase);
    carry = product / kDecimalBase;
  }
  // A factor of 2^30 is more than the base, so the carry can need two new digits.
  while (carry != 0) {
    d.push_back(static_cast<std::uint32_t>(carry % kDecimalBase));
    carry /= kDecimalBase;
  }
}

std::string DigitsOf(const Decimal& d) {
  std::string text = std::to_string(d.empty() ? 0 : d.back());
  for (std::size_t i = d.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(d[i]);
    // Every digit but the highest is padded to nine places: {5, 1} reads 1000000005.
    text += std::string(9 - part.size(), '0') + part;
  }
  return text;
}

}  // namespace

std::optional<Fraction> ExactLineValue(std::string_view line) { return LineReader<>(line).Read(); }

// The flag tells whether the line's exact value equals the target; a line without a value gives
// false.
LineValue ValueOfLine(std::string_view line, std::int32_t target) {
  if (line.find('^') != std::string_view::npos) {
    const std::optional<WideFraction> value = LineReader<PowerArithmetic>(line).Read();
    if (!value) return LineValue{std::nullopt, false};
    return LineValue{value->Text(), *value == WideFraction::Whole(target)};
  }
  const std::optional<Fraction> value = ExactLineValue(line);
  if (!value) return LineValue{std::nullopt, false};
  return LineValue{value->Text(), *value == Fraction::Whole(target)};
}

std::string FormatLine(std::string_view line, const LineValue& value, OutputFormat format) {
  switch (format) {
    case OutputFormat::Lines:
      return std::string(line);
    case OutputFormat::Tsv:
      // A missing value is an empty column here, but null in JSON.
      return std::string(line) + '\t' + value.value.value_or("") + '\t' +
             (value.exact ? "exact" : "approx");
    case OutputFormat::Json:
      break;
  }
  return "{\"line\":" + JsonString(line) +
         ",\"value\":" + (value.value ? JsonString(*value.value) : std::string("null")) +
         ",\"exact\":" + (value.exact ? "true" : "false") + "}";
}

std::optional<std::vector<LineStep>> LineSteps(std::string_view line) {
  std::vector<LineStep> steps;
  // Steps gathered before a failure are dropped with it.
  if (!LineReader<>(line, &steps).ReadSteps()) return std::nullopt;
  return steps;
}

bool SameValue(const Extended& approx, const Fraction& exact) {
  // Written as a negated "less than" and placed before BinaryOf, so that infinities never reach
  // the conversion to whole numbers.
  if (IsNaN(approx) || !(Abs(approx) < Extended{kFractionBound})) return false;
  const Binary b = BinaryOf(approx);
  const Fraction r = Reduced(exact);
  if (b.n == 0) return r.num == 0;
  if (b.e >= 0) {
    // A whole value needs denominator 1: 12 is held as 3 * 2^2 and compared as 3 * 4. The limit on
    // e is tested before the shift.
    return r.den == 1 && b.e < 40 && b.n * (static_cast<Wide>(1) << b.e) == r.num;
  }
  // With n odd, the reduced denominator must be exactly 2^-e: 0.75 is 3 * 2^-2 and matches 3/4,
  // while 1/3 matches no 80-bit value. The limit on e keeps the shift within 64 bits.
  return b.e > -62 && r.den == (std::int64_t{1} << -b.e) && b.n == r.num;
}

std::string ExtendedText(const Extended& value) {
  if (IsNaN(value)) return "nan";
  if (!(Abs(value) < Extended{kFractionBound} * Extended{kFractionBound})) {
    return value < Extended{0} ? "-inf" : "inf";
  }
  const Binary b = BinaryOf(value);
  // Works on the magnitude, negated in unsigned arithmetic so that it cannot overflow; the sign
  // returns in the last line.
  UnsignedWide n =
      b.n < 0 ? UnsignedWide{0} - static_cast<UnsignedWide>(b.n) : static_cast<UnsignedWide>(b.n);
  Decimal d;
  while (n != 0) {
    d.push_back(static_cast<std::uint32_t>(n % kDecimalBase));
    n /= kDecimalBase;
  }
  // n * 2^e = n * 5^-e / 10^-e.
  int point = 0;  // digits after the decimal point
  // Steps of 30 keep each factor within 32 bits: e = 70 multiplies by 2^30, 2^30 and 2^10.
  for (int e = b.e; e > 0; e -= 30) MultiplyBy(d, std::uint32_t{1} << std::min(e, 30));
  // 5^13 is 1220703125 and fits 32 bits, 5^14 does not. For 0.75, 3 * 2^-2 becomes 3 * 25 with two
  // places after the point.
  for (int e = b.e; e < 0; e += 13) {
    std::uint32_t power = 1;
    for (int i = 0; i < std::min(-e, 13); ++i) power *= 5;
    MultiplyBy(d, power);
  }
  if (b.e < 0) point = -b.e;
  std::string digits = DigitsOf(d);
  // Rounded to 21 significant digits, ties to even.
  constexpr std::size_t kSignificant = 21;
  if (digits.size() > kSignificant) {
    const std::size_t cut = digits.size() - kSignificant;
    const std::string_view rest = std::string_view(digits).substr(kSignificant);
    const bool above = rest[0] > '5' ||
                       (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos);
    const bool tie = rest[0] == '5' && !above;
    std::string kept = digits.substr(0, kSignificant);
    // On a tie only an odd last digit goes up, which makes it even.
    if (above || (tie && (kept.back() - '0') % 2 == 1)) {
      std::size_t i = kept.size();
      while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
      // All the kept digits were nines and are now zeros, so a 1 goes in front and the number
      // grows by one digit.
      if (i == 0) {
        kept.insert(kept.begin(), '1');
      } else {
        ++kept[i - 1];
      }
    }
    // Zeros replace the digits cut off, because the point is counted from the right end.
    digits = kept + std::string(cut, '0');
  }
  // Makes room for a digit before the point: 1 * 2^-5 gives "3125" with point 5, is padded to
  // "003125" and reads 0.03125.
  if (static_cast<int>(digits.size()) <= point) {
    digits.insert(0, static_cast<std::size_t>(point) + 1 - digits.size(), '0');
  }
  std::string text = digits.substr(0, digits.size() - static_cast<std::size_t>(point));
  std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(point));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return (b.n < 0 ? "-" : "") + text;
}

}  // namespace numerast
