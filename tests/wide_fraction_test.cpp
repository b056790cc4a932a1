// The wide exact values that powers need: every result in lowest terms, and
// no value where a division by zero or the 64-bit bound leaves none.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "search/arithmetic/fraction.h"

namespace numerast {
namespace {

// Odd, and without a common factor with kMax - 1 or kMax - 2, so fractions built from these
// neighbours are already in lowest terms while their cross products need about 128 bits.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();  // 2^64 - 1
// The magnitude of the lowest std::int64_t; twice this value is 2^64, one more than kMax.
constexpr std::uint64_t kTwoTo63 = std::uint64_t{1} << 63;

// Passes the parts on without reducing them, so the cases write their operands in lowest terms and
// give zero no sign.
WideFraction Value(std::uint64_t num, std::uint64_t den = 1, bool negative = false) {
  return WideFraction{num, den, negative};
}
WideFraction Negative(std::uint64_t num, std::uint64_t den = 1) { return Value(num, den, true); }

// The first three fields read like the expression under test. The expected value is text, so the
// sign and both parts of the result are pinned down at once.
struct Case {
  WideFraction a;
  char sign;
  WideFraction b;
  const char* value;  // nothing: no value (a division by zero, 0 to a negative power, too large)
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.a.Text() << " " << c.sign << " " << c.b.Text();
}

// Returns whether the operation has a value; the result is meaningful only then. Any sign other
// than the four basic ones, in these tables '^', goes to Power.
bool Apply(const Case& c, WideFraction& result) {
  switch (c.sign) {
    case '+':
      return Add(c.a, c.b, result);
    case '-':
      return Subtract(c.a, c.b, result);
    case '*':
      return Multiply(c.a, c.b, result);
    case '/':
      return Divide(c.a, c.b, result);
    default:
      return Power(c.a, c.b, result);
  }
}

class WideFractions : public ::testing::TestWithParam<Case> {};

TEST_P(WideFractions, ComputeExactlyInLowestTerms) {
  const Case& c = GetParam();
  // Starts as -7/3, so a part or sign that an operation forgets to write shows up as a wrong text
  // or a negative zero.
  WideFraction result{7, 3, true};
  const bool ok = Apply(c, result);
  // A mismatch ends the test here. Past the next line the expected text is therefore not null and
  // can be compared.
  ASSERT_EQ(ok, c.value != nullptr);
  if (!ok) return;
  EXPECT_EQ(result.Text(), c.value);
  // gcd(0, den) is den, so a zero result needs its own expected value; for any other result, such
  // as 8/27, the gcd must be 1.
  EXPECT_EQ(std::gcd(result.num, result.den), result.num == 0 ? result.den : 1U);
  // Guards results such as -3 * 0 and -kMax + kMax, where the sign of an operand must not survive
  // in the zero.
  EXPECT_FALSE(result.num == 0 && result.negative);
}

// A negative exponent swaps the parts: (-2/3)^-3 is (-3/2)^3, or -27/8. The bound holds for each
// part alone, so (2/3)^41 fails because 3^41 passes 2^64, although 2^41 fits. Most edges come in
// pairs, the last power that fits and the next one: 3^40 and 3^41, 10^19 and 10^20. As kMax is
// odd, -1 to that power is -1, and to kMax - 1 it is 1. A fractional exponent has no value even
// where the root is whole, as in 4^(1/2).
INSTANTIATE_TEST_SUITE_P(
    Powers, WideFractions,
    ::testing::Values(
        // Zero: 0^0 is 1, 0^-n has no value.
        Case{Value(0), '^', Value(0), "1"}, Case{Value(0), '^', Value(5), "0"},
        Case{Value(0), '^', Negative(1), nullptr}, Case{Value(0), '^', Negative(kMax), nullptr},
        Case{Negative(5), '^', Value(0), "1"}, Case{Value(1, 3), '^', Value(0), "1"},
        // Negative bases and exponents.
        Case{Value(2), '^', Negative(3), "1/8"}, Case{Negative(2), '^', Value(3), "-8"},
        Case{Negative(2), '^', Value(2), "4"}, Case{Negative(2), '^', Negative(3), "-1/8"},
        Case{Negative(2), '^', Negative(2), "1/4"},
        // Fractions to a power.
        Case{Value(2, 3), '^', Value(3), "8/27"}, Case{Negative(2, 3), '^', Negative(3), "-27/8"},
        // 1 and -1 to any power, with no step taken.
        Case{Value(1), '^', Value(kMax), "1"}, Case{Value(1), '^', Negative(kMax), "1"},
        Case{Negative(1), '^', Value(kMax), "-1"}, Case{Negative(1), '^', Value(kMax - 1), "1"},
        Case{Negative(1), '^', Negative(3), "-1"},
        // The 64-bit edges.
        Case{Value(2), '^', Value(63), "9223372036854775808"},
        Case{Value(2), '^', Value(64), nullptr},
        Case{Negative(2), '^', Value(63), "-9223372036854775808"},
        Case{Negative(2), '^', Value(64), nullptr},
        Case{Value(1, 2), '^', Value(63), "1/9223372036854775808"},
        Case{Value(2), '^', Negative(63), "1/9223372036854775808"},
        Case{Value(1, 2), '^', Value(64), nullptr}, Case{Value(2), '^', Negative(64), nullptr},
        Case{Value(3), '^', Value(40), "12157665459056928801"},
        Case{Value(3), '^', Value(41), nullptr},
        Case{Value(7), '^', Value(22), "3909821048582988049"},
        Case{Value(7), '^', Value(23), nullptr},
        Case{Value(4294967295), '^', Value(2), "18446744065119617025"},
        Case{Value(4294967296), '^', Value(2), nullptr},
        Case{Value(10), '^', Value(19), "10000000000000000000"},
        Case{Value(10), '^', Value(20), nullptr},
        Case{Value(kMax), '^', Value(1), "18446744073709551615"},
        Case{Value(kMax), '^', Value(2), nullptr}, Case{Value(2, 3), '^', Value(41), nullptr},
        // Huge exponents end at once.
        Case{Value(2), '^', Value(kMax), nullptr}, Case{Value(1, 2), '^', Negative(kMax), nullptr},
        // Only whole exponents.
        Case{Value(4), '^', Value(1, 2), nullptr}, Case{Value(4), '^', Negative(1, 2), nullptr},
        Case{Value(1), '^', Value(1, 2), nullptr}));

// The sign is kept apart from the magnitude, so the bound is the same on both sides of zero: -2^63
// - (2^63 - 1) gives -(2^64 - 1), while one step further has no value. Only the reduced result has
// to fit: 1/2^63 + 1/2^63 is 2/2^63, which becomes 1/2^62, and (kMax - 1)/kMax + 1/kMax is
// kMax/kMax, which is 1.
INSTANTIATE_TEST_SUITE_P(
    FourSigns, WideFractions,
    ::testing::Values(
        Case{Value(1, 3), '+', Value(1, 6), "1/2"}, Case{Value(2, 3), '-', Value(5, 4), "-7/12"},
        Case{Negative(2, 3), '*', Value(3), "-2"}, Case{Value(1, 3), '/', Negative(2, 9), "-3/2"},
        Case{Value(0), '/', Value(7), "0"}, Case{Value(7), '/', Value(0), nullptr},
        Case{Value(3), '-', Value(3), "0"}, Case{Negative(3), '*', Value(0), "0"},
        Case{Value(0), '-', Value(3, 4), "-3/4"}, Case{Value(5, 6), '-', Value(0), "5/6"},
        // The 64-bit edges of whole numbers.
        Case{Value(kMax), '+', Value(1), nullptr},
        Case{Value(kMax), '-', Value(1), "18446744073709551614"},
        Case{Negative(kMax), '-', Value(1), nullptr}, Case{Negative(kMax), '+', Value(kMax), "0"},
        Case{Negative(kTwoTo63), '-', Value(kTwoTo63), nullptr},
        Case{Negative(kTwoTo63), '+', Negative(kTwoTo63 - 1), "-18446744073709551615"},
        Case{Value(kTwoTo63), '*', Value(2), nullptr},
        Case{Value(4294967296), '*', Value(4294967295), "18446744069414584320"},
        Case{Value(1, 4294967296), '*', Value(1, 4294967296), nullptr},
        Case{Value(1), '/', Value(kMax), "1/18446744073709551615"},
        // Sums past 2^64 that cancel back, and a sum past 2^128 on the way.
        Case{Value(1, kMax), '+', Value(1, kMax), "2/18446744073709551615"},
        Case{Value(kMax - 1, kMax), '+', Value(1, kMax), "1"},
        Case{Value(kMax, kMax - 1), '+', Value(kMax, kMax - 2), nullptr},
        Case{Value(kMax, kMax - 1), '-', Value(kMax, kMax - 1), "0"},
        // Common factors of the denominators cancel before the bound is tested.
        Case{Value(1, kTwoTo63), '+', Value(1, kTwoTo63), "1/4611686018427387904"},
        Case{Value(kTwoTo63 + 1, kTwoTo63), '-', Value(1, kTwoTo63), "1"}));

// Of must reduce what it is given, -6/4 to -3/2. For the lowest std::int64_t, Whole has to reach
// the magnitude 2^63, which a signed negation in 64 bits would overflow.
TEST(WideFraction, ComesFromTheFourSignsFractions) {
  EXPECT_EQ(WideFraction::Of(Fraction{-6, 4}), Negative(3, 2));
  EXPECT_EQ(WideFraction::Of(Fraction{0, 7}), Value(0));
  EXPECT_EQ(WideFraction::Of(Fraction{24, 2}), Value(12));
  EXPECT_EQ(WideFraction::Whole(std::numeric_limits<std::int64_t>::min()), Negative(kTwoTo63));
  EXPECT_EQ(WideFraction::Whole(-5).Text(), "-5");
}

// Rounded once, alike everywhere: parts beyond 2^53 are not rounded first.
TEST(WideFraction, RoundsToTheNearestDouble) {
  // 1 and 3 are exact doubles, so the division on the right is itself rounded once and exact
  // equality is a fair demand.
  EXPECT_EQ(Value(1, 3).ToDouble(), 1.0 / 3.0);
  EXPECT_EQ(Negative(2, 3).ToDouble(), -2.0 / 3.0);
  // A double holds 53 significant bits and its neighbours just below 2^64 lie 2^11 apart, so 2^64
  // - 1 rounds up to 2^64.
  EXPECT_EQ(Value(kMax).ToDouble(), 0x1p64);
  EXPECT_EQ(Value(1, kMax).ToDouble(), 0x1p-64);
  EXPECT_EQ(Value(kMax, kMax - 1).ToDouble(), 1.0);
  EXPECT_EQ(Value((std::uint64_t{1} << 53) + 1).ToDouble(), 0x1p53);  // a tie: to even
  // The value is 2^53 + 1.5, where doubles lie 2 apart, so the nearer one is 2^53 + 2.
  EXPECT_EQ(Value((std::uint64_t{1} << 54) + 3, 2).ToDouble(), 0x1p53 + 2);
  // 1 / (2^53 + 1) lies just above the double below 2^-53; dividing by the
  // denominator rounded to a double first would give 2^-53.
  EXPECT_EQ(Value(1, (std::uint64_t{1} << 53) + 1).ToDouble(), 0x1p-53 - 0x1p-106);
}

// The fractions next to 1 cannot be told apart as doubles: (kMax - 1)/kMax and kMax/(kMax - 1)
// both round to 1.0. Their order has to come from exact products, which exceed 64 bits. For
// negative values the order turns round, the larger magnitude being the smaller value.
TEST(WideFraction, ComparesValues) {
  EXPECT_LT(Negative(1, 2), Value(1, 3));
  EXPECT_LT(Negative(1, 2), Negative(1, 3));
  EXPECT_LT(Value(kMax - 1), Value(kMax));
  EXPECT_LT(Value(kMax - 1, kMax), Value(kMax, kMax - 1));
  EXPECT_LT(Negative(kMax, kMax - 1), Negative(kMax - 1, kMax));
  EXPECT_EQ(Compare(Value(0), Value(0)), 0);
  EXPECT_EQ(Compare(Value(kMax, kMax - 1), Value(kMax, kMax - 1)), 0);
}

}  // namespace
}  // namespace numerast
