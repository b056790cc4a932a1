// Lines in the usual notation with the fewest brackets, checked against a
// reader of that notation of the tests' own: the minimal text has the listed
// line's exact value, keeps its grouping wherever the grouping matters, and
// loses any of its bracket pairs only at the cost of being read otherwise.
#include "search/notation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "line_check.h"
#include "rational.h"
#include "recording_host.h"
#include "search/evaluation.h"
#include "search/tables/run_index.h"

namespace numerast {
namespace {

using testing::Int128;
using testing::Rational;
__extension__ using UInt128 = unsigned __int128;

// Fractions modulo the prime 2^61 - 1: with random values in place of the
// numbers, two texts that read alike as formulas agree, and two that do not
// differ but for a chance of about 18 in 2^61.
struct Modular {
  static constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;
  std::uint64_t num = 0;
  std::uint64_t den = 1;

  static std::uint64_t Reduce(UInt128 x) {
    std::uint64_t r = static_cast<std::uint64_t>(x & kPrime) + static_cast<std::uint64_t>(x >> 61);
    r = (r & kPrime) + (r >> 61);
    return r >= kPrime ? r - kPrime : r;
  }
  static std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
    return Reduce(static_cast<UInt128>(a) * b);
  }
  friend Modular operator+(Modular a, Modular b) {
    return {Reduce(UInt128{Times(a.num, b.den)} + Times(b.num, a.den)), Times(a.den, b.den)};
  }
  friend Modular operator-(Modular a, Modular b) {
    return {Reduce(UInt128{Times(a.num, b.den)} + kPrime - Times(b.num, a.den)),
            Times(a.den, b.den)};
  }
  friend Modular operator*(Modular a, Modular b) {
    return {Times(a.num, b.num), Times(a.den, b.den)};
  }
  friend Modular operator/(Modular a, Modular b) {
    return {Times(a.num, b.den), Times(a.den, b.num)};
  }
  bool IsZero() const { return num == 0; }
  friend bool operator==(Modular a, Modular b) {
    return Times(a.num, b.den) == Times(b.num, a.den);
  }
};

// What a text reads as: nothing when it is no expression of the usual
// notation, or the value, or the news that it divides by zero.
template <class Value>
struct Reading {
  bool read = false;
  bool dividesByZero = false;
  Value value{};
};

// Reads the usual notation: sums of terms and products of factors from left
// to right, a factor being a number or a bracketed expression, and every
// expression may start with a minus, which takes 0 minus its first term.
// numberValue(digits, index) gives the value of the index-th number.
template <class Value, class NumberValue>
class UsualReader {
 public:
  UsualReader(std::string_view text, NumberValue numberValue)
      : text_(text), numberValue_(std::move(numberValue)) {}

  Reading<Value> Read() {
    Reading<Value> reading;
    const Value value = Sum();
    reading.read = !failed_ && at_ == text_.size();
    reading.dividesByZero = dividesByZero_;
    reading.value = value;
    return reading;
  }

 private:
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  Value Sum() {
    Value value{};
    if (Peek() == '-') {
      ++at_;
      value = Value{} - Product();
    } else {
      value = Product();
    }
    while (!failed_ && (Peek() == '+' || Peek() == '-')) {
      const char sign = text_[at_++];
      const Value right = Product();
      value = sign == '+' ? value + right : value - right;
    }
    return value;
  }

  Value Product() {
    Value value = Factor();
    while (!failed_ && (Peek() == '*' || Peek() == '/')) {
      const char sign = text_[at_++];
      const Value right = Factor();
      if (sign == '*') {
        value = value * right;
      } else if (right.IsZero()) {
        dividesByZero_ = true;
      } else {
        value = value / right;
      }
    }
    return value;
  }

  Value Factor() {
    if (Peek() == '(') {
      ++at_;
      const Value value = Sum();
      if (Peek() != ')') failed_ = true;
      ++at_;
      return value;
    }
    const std::size_t start = at_;
    while (Peek() >= '0' && Peek() <= '9') ++at_;
    if (at_ == start) {
      failed_ = true;
      return Value{};
    }
    return numberValue_(text_.substr(start, at_ - start), numbers_++);
  }

  std::string_view text_;
  NumberValue numberValue_;
  std::size_t at_ = 0;
  int numbers_ = 0;
  bool failed_ = false;
  bool dividesByZero_ = false;
};

Reading<Rational> ReadExactly(std::string_view text) {
  const auto number = [](std::string_view digits, int) {
    Int128 n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return Rational{n, 1};
  };
  return UsualReader<Rational, decltype(number)>(text, number).Read();
}

// The text with random values in place of its numbers (the same values for
// the same places).
Reading<Modular> ReadGenerally(std::string_view text, const std::vector<Modular>& values) {
  const auto number = [&values](std::string_view, int index) {
    return values[static_cast<std::size_t>(index) % values.size()];
  };
  return UsualReader<Modular, decltype(number)>(text, number).Read();
}

std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// What is wrong with the minimal form of a listed line; nothing when it is
// right.
std::optional<std::string> NotationFault(const std::string& line, std::mt19937_64& random) {
  const std::string minimal = MinimalBrackets(line);
  const std::string digits = DigitsOf(line);
  if (DigitsOf(minimal) != digits) return "other numbers: " + minimal;

  // The exact value, or no value, as the listed line.
  const Reading<Rational> exact = ReadExactly(minimal);
  if (!exact.read) return "not the usual notation: " + minimal;
  const auto listed = testing::ReadBackExactly(line, digits);
  if (const auto* fault = std::get_if<std::string>(&listed)) {
    if (*fault != "divides by zero") return "the listed line: " + *fault;
    if (!exact.dividesByZero) return minimal + " has a value, the listed line none";
  } else if (exact.dividesByZero || !(exact.value == std::get<Rational>(listed))) {
    return minimal + " reads as " +
           (exact.dividesByZero ? "a division by zero" : exact.value.Text()) + ", not " +
           std::get<Rational>(listed).Text();
  }

  // The same formula of its numbers as the listed line, and each bracket
  // pair needed for it.
  std::vector<Modular> values(10);
  for (Modular& value : values) value.num = random() % Modular::kPrime;
  const Reading<Modular> general = ReadGenerally(minimal, values);
  const Reading<Modular> listedGenerally = ReadGenerally(line, values);
  if (!general.read || !listedGenerally.read || general.dividesByZero ||
      !(general.value == listedGenerally.value)) {
    return minimal + " groups otherwise than " + line;
  }
  for (std::size_t open = 0; open < minimal.size(); ++open) {
    if (minimal[open] != '(') continue;
    std::size_t close = open;
    for (int depth = 0;; ++close) {
      if (minimal[close] == '(') ++depth;
      if (minimal[close] == ')' && --depth == 0) break;
    }
    std::string without = minimal;
    without.erase(close, 1);
    without.erase(open, 1);
    const Reading<Modular> reading = ReadGenerally(without, values);
    if (reading.read && !reading.dividesByZero && reading.value == general.value) {
      return "the brackets of " + minimal.substr(open, close - open + 1) + " in " + minimal +
             " are not needed";
    }
  }
  return std::nullopt;
}

void ExpectMinimalForms(const std::vector<std::string>& lines, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  int faults = 0;
  for (const std::string& line : lines) {
    if (const auto fault = NotationFault(line, random)) {
      ADD_FAILURE() << line << ": " << *fault;
      if (++faults == 10) return;
    }
  }
}

TEST(MinimalBrackets, WritesTheUsualNotation) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      // Brackets that the grouping needs stay; the others go.
      {"(1+(2+3))", "1+2+3"},
      {"(1+(2-3))", "1+2-3"},
      {"(1*(2*3))", "1*2*3"},
      {"(1*(2/3))", "1*2/3"},
      {"(1-(2+3))", "1-(2+3)"},
      {"(1-(2-3))", "1-(2-3)"},
      {"(1/(2*3))", "1/(2*3)"},
      {"(1/(2/3))", "1/(2/3)"},
      {"((1-2)-3)", "1-2-3"},
      {"((1/2)/3)", "1/2/3"},
      {"((1/2)*3)", "1/2*3"},
      {"((1*2)+3)", "1*2+3"},
      {"(1+(2*3))", "1+2*3"},
      {"((1+2)*3)", "(1+2)*3"},
      {"(1/(2+3))", "1/(2+3)"},
      {"(((12+3)/45)*6)", "(12+3)/45*6"},
      // The leading minus, in front.
      {"(-5)", "-5"},
      {"(-10)", "-10"},
      {"(-0)", "-0"},
      {"((-1)*2)", "-1*2"},
      {"(-(1*2))", "-1*2"},
      {"((-(1/2))*3)", "-1/2*3"},
      {"(((-1)/2)/3)", "-1/2/3"},
      {"(-(1+2))", "-(1+2)"},
      {"(-(1-2))", "-(1-2)"},
      {"((-1)-2)", "-1-2"},
      {"((-1)*(2+3))", "-1*(2+3)"},
      {"(((-1)*2)*(3-4))", "-1*2*(3-4)"},
      {"(((-(1+2))+3)*456)", "(-(1+2)+3)*456"},
      // ^ binds tighter than * and / and groups from the right; a leading
      // minus under it keeps its brackets, one above it needs none.
      {"(2^(3^2))", "2^3^2"},
      {"((2^3)^2)", "(2^3)^2"},
      {"((-2)^2)", "(-2)^2"},
      {"(-(2^2))", "-2^2"},
      {"(2^(1-3))", "2^(1-3)"},
      {"((1*2)^3)", "(1*2)^3"},
      {"(1*(2^3))", "1*2^3"},
      {"((1^2)*3)", "1^2*3"},
      {"(1/(2^3))", "1/2^3"},
      {"(2^(3*4))", "2^(3*4)"},
      {"(((-1)*2)^3)", "(-1*2)^3"},
      {"(((-1)^2)+3)", "(-1)^2+3"},
      {"((1+2)^(3^4))", "(1+2)^3^4"},
      // Numbers as written; the uncut digits; texts that are no listed line.
      {"(1+00)", "1+00"},
      {"007", "007"},
      {"123456789", "123456789"},
      {"", ""},
      {"(1+2", "(1+2"},
      {"1+2", "1+2"},
      {"((1+2))", "((1+2))"},
      {"(1+(-2))", "(1+(-2))"},
      {"(1+2)x", "(1+2)x"},
  };
  for (const auto& [line, minimal] : cases) {
    EXPECT_EQ(MinimalBrackets(line), minimal) << line;
    EXPECT_EQ(LineIn(Brackets::Full, line), line);
    EXPECT_EQ(LineIn(Brackets::Minimal, line), minimal);
  }
  EXPECT_EQ(BracketsNamed("minimal"), Brackets::Minimal);
  EXPECT_EQ(BracketsNamed("full"), Brackets::Full);
  EXPECT_EQ(BracketsNamed("Full"), std::nullopt);
}

// The eleven lines of 123456 100, in the same order.
TEST(MinimalBrackets, TheDefaultRun) {
  const std::vector<std::string> lines = testing::RunLines("123456", 6, 100);
  const std::vector<std::string> expected = {
      "(1+2/3)*(4+56)",   "-1+(23-4)*5+6",  "-(1-(23-4)*5)+6",  "-(1-(23-4)*5-6)",
      "1+(2+3+4)*(5+6)",  "-1*2+(3*4+5)*6", "-1*(2-(3*4+5)*6)", "(-1*2/3+4)*5*6",
      "-1*(2+(3-4*5)*6)", "-1*2-(3-4*5)*6", "-1*(2/3-4)*5*6"};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(MinimalBrackets(lines[i]), expected[i]);
  ExpectMinimalForms(lines, 1);
}

TEST(MinimalBrackets, WholeNineDigitRuns) {
  for (const std::int32_t target : {100, 0}) {
    const std::vector<std::string> lines = testing::RunLines("123456789", 9, target);
    EXPECT_EQ(lines.size(), target == 0 ? 167372U : 17018U);
    ExpectMinimalForms(lines, static_cast<std::uint64_t>(target) + 2);
  }
}

// Lines that hit within the tolerance although they divide by a part that
// is exactly 0 have no value, written minimally or not.
TEST(MinimalBrackets, LinesWithoutAnExactValue) {
  const std::vector<std::string> lines = testing::RunLines("98141411", 8, 0);
  int withoutValue = 0;
  for (const std::string& line : lines) {
    if (std::holds_alternative<std::string>(testing::ReadBackExactly(line, "98141411"))) {
      ++withoutValue;
    }
  }
  EXPECT_GT(withoutValue, 0);
  EXPECT_EQ(MinimalBrackets("(9/(8/(((1/41)*41)-1)))"), "9/(8/(1/41*41-1))");
  ExpectMinimalForms(lines, 3);
}

// Seeded random digits, zeros among them, with their hits, and random
// expressions under random orders, divisions by zero and all.
TEST(MinimalBrackets, RandomLines) {
  std::mt19937 random(21);
  const std::string digitPool = "00011234567899";
  for (int input = 0; input < 40; ++input) {
    std::string digits;
    const int count = 3 + static_cast<int>(random() % 5);
    for (int d = 0; d < count; ++d) digits += digitPool[random() % digitPool.size()];
    const auto target = static_cast<std::int32_t>(random() % 41) - 20;
    SCOPED_TRACE(digits + " " + std::to_string(target));
    ExpectMinimalForms(testing::RunLines(digits, count, target), random());
  }
  std::vector<std::string> lines;
  for (int expression = 0; expression < 3000; ++expression) {
    std::string digits;
    const int count = 2 + static_cast<int>(random() % 8);
    for (int d = 0; d < count; ++d) digits += digitPool[random() % digitPool.size()];
    const auto mask = static_cast<RunIndex>(random() % (1U << (count - 1)));
    const auto gapSigns = static_cast<std::uint32_t>(random() & 0xFFFFU);
    const IndexedExpression e =
        ExpressionAt(digits, MakeRunIndex(mask, gapSigns, (random() & 1U) != 0));
    if (e.k == 0) continue;
    EvaluationOrder order{};
    for (int s = 0; s < e.k; ++s) order[static_cast<std::size_t>(s)] = s + 1;
    std::shuffle(order.begin(), order.begin() + e.k, random);
    std::string line;
    if (ExactValue(e.text, e.k, order, &line)) lines.push_back(line);
  }
  EXPECT_GT(lines.size(), 2000U);
  ExpectMinimalForms(lines, 4);
}

}  // namespace
}  // namespace numerast
