// The software extended type against the x87 unit, bit for bit: every
// operation on edge values crossed with each other and on seeded random
// operands (ties, values near powers of two, large and tiny magnitudes,
// subnormals, zeros of both signs, infinities and NaNs). Where long double
// is not the x87 type only a checksum of the random stream can be compared,
// with the value the x87 unit gives.
#include "search/arithmetic/soft_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "search/arithmetic/extended.h"
#include "search/arithmetic/wide_unsigned.h"
#include "search/evaluation.h"

namespace numerast {
namespace {

using Soft = SoftExtended;
using Hard = long double;  // the x87 type where kLongDoubleIsX87

constexpr bool kX87 = kLongDoubleIsX87;

// The ten bytes of an x87 value: significand, then sign and exponent.
struct Bits {
  std::uint16_t signExponent = 0;
  std::uint64_t significand = 0;
  friend bool operator==(const Bits&, const Bits&) = default;
};

Bits BitsOf(Soft x) { return Bits{x.SignExponent(), x.Significand()}; }
Bits BitsOf(Hard x) {
  unsigned char bytes[sizeof(Hard)] = {};
  std::memcpy(bytes, &x, sizeof(Hard));
  Bits bits;
  std::memcpy(&bits.significand, bytes, 8);
  std::memcpy(&bits.signExponent, bytes + 8, 2);
  return bits;
}
Hard ToHard(Soft x) {
  Hard h = 0;
  unsigned char bytes[sizeof(Hard)] = {};
  const std::uint64_t significand = x.Significand();
  const std::uint16_t signExponent = x.SignExponent();
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  std::memcpy(&h, bytes, sizeof(Hard));
  return h;
}

std::string Hex(Bits b) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", static_cast<unsigned>(b.signExponent),
                static_cast<unsigned long long>(b.significand));
  return text;
}
std::string Hex(Soft x) { return Hex(BitsOf(x)); }

std::uint64_t DoubleBits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof d);
  return bits;
}

Soft Make(std::uint16_t signExponent, std::uint64_t significand) {
  return Soft::FromBits(signExponent, significand);
}

constexpr std::uint64_t kOne = Soft::kIntegerBit;
constexpr std::uint16_t kBias = Soft::kBias;

// Edge values: zeros, subnormals and the smallest normals, numbers around
// one and powers of two, the largest finite values, infinities and NaNs.
std::vector<Soft> EdgeValues() {
  const std::vector<Soft> positive = {
      Make(0, 0),
      Make(0, 1),                           // the smallest subnormal
      Make(0, 3),                           // an odd one: halving it ties
      Make(0, kOne - 1),                    // the largest subnormal
      Make(1, kOne),                        // the smallest normal
      Make(1, kOne + 1),                    //
      Make(2, kOne),                        //
      Make(kBias - 65, kOne),               // 2^-65: a quarter ulp of 1
      Make(kBias - 64, kOne),               // 2^-64: half an ulp of 1
      Make(kBias - 64, kOne | 1),           // just above it
      Make(kBias - 1, kOne),                // 0.5
      Make(kBias, kOne),                    // 1
      Make(kBias, kOne + 1),                // 1 + ulp
      Make(kBias, ~std::uint64_t{0}),       // 2 - ulp
      Make(kBias + 1, kOne | (kOne >> 1)),  // 3
      Make(kBias + 63, kOne),               // 2^63
      Make(kBias + 63, ~std::uint64_t{0}),  // 2^64 - 1
      Make(kBias + 64, kOne),               // 2^64
      Soft(1) / Soft(100000),               // the hit tolerance
      Soft(1) / Soft(3),
      Soft(999999999),
      Make(0x7FFD, ~std::uint64_t{0}),
      Make(0x7FFE, kOne),
      std::numeric_limits<Soft>::max(),
      std::numeric_limits<Soft>::infinity(),
  };
  std::vector<Soft> values;
  for (const Soft x : positive) {
    values.push_back(x);
    values.push_back(-x);
  }
  values.push_back(std::numeric_limits<Soft>::quiet_NaN());
  values.push_back(std::numeric_limits<Soft>::signaling_NaN());
  values.push_back(Make(0xFFFF, kOne | Soft::kQuietBit | 12345));
  return values;
}

// Seeded operands, with their own reduction of the generator's words so that
// every platform draws the same ones.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Word() { return random_(); }
  std::uint64_t Below(std::uint64_t n) { return Word() % n; }

  // A significand with the integer bit: random, short (few significant
  // bits, so that products and sums land on ties), or near a power of two.
  std::uint64_t Significand() {
    switch (Below(4)) {
      case 0:
      case 1:
        return kOne | Word();
      case 2: {
        const int bits = 1 + static_cast<int>(Below(40));
        return (kOne | (Word() >> 1)) >> (64 - bits) << (64 - bits);
      }
      default: {
        const std::uint64_t near[] = {
            kOne, kOne + 1, kOne + 2, ~std::uint64_t{0}, ~std::uint64_t{1}, kOne | (kOne >> 1)};
        return near[Below(6)];
      }
    }
  }

  std::uint16_t Sign() { return Below(2) == 0 ? 0 : Soft::kSignBit; }

  Soft Any() {
    // One draw per statement: the order in which a call's arguments are
    // evaluated differs between compilers, and every platform must draw the
    // same operands.
    const std::uint16_t sign = Sign();
    const std::uint64_t kind = Below(16);
    std::uint64_t field = 0;
    switch (kind) {
      case 0:
      case 1:  // anywhere in the exponent range
        field = 1 + Below(0x7FFE);
        break;
      case 2:
      case 3:
      case 4:  // ordinary magnitudes
        field = kBias - 80 + Below(160);
        break;
      case 5:  // huge
        field = 0x7FFE - Below(80);
        break;
      case 6:  // tiny normals
        field = 1 + Below(80);
        break;
      case 7: {  // subnormals
        const std::uint64_t significand = Significand();
        return Make(sign, significand >> (1 + Below(63)));
      }
      case 8: {  // integers, as the engine's numbers
        const std::int64_t small = static_cast<std::int64_t>(Below(2001)) - 1000;
        return Below(2) == 0 ? Soft(small) : Soft(static_cast<std::int64_t>(Word()));
      }
      case 9: {
        const auto top = static_cast<std::uint16_t>(sign | Soft::kExponentMask);
        switch (Below(4)) {
          case 0:
            return Make(sign, 0);
          case 1:
            return Make(top, kOne);
          case 2:
            return Make(top, kOne | Soft::kQuietBit | (Word() >> 2));
          default:
            return Make(top, kOne | ((Word() >> 2) | 1));  // signalling
        }
      }
      default:
        field = kBias - 40 + Below(80);
        return Related(Make(static_cast<std::uint16_t>(sign | field), Significand()));
    }
    return Make(static_cast<std::uint16_t>(sign | field), Significand());
  }

  // An operand close to x: an exponent nearby (or far enough to round a
  // sum), the same or a nearby significand, or a power of two.
  Soft Related(Soft x) {
    const int field = x.SignExponent() & Soft::kExponentMask;
    if (field == 0 || field == 0x7FFF) return Any();
    const int shift = static_cast<int>(Below(141)) - 70;
    const int near = std::max(1, std::min(0x7FFE, field + shift));
    std::uint64_t significand = x.Significand();
    switch (Below(4)) {
      case 0:
        break;
      case 1:
        significand += Below(5) - 2;
        if ((significand & kOne) == 0) significand = kOne;
        break;
      case 2:
        significand = kOne;
        break;
      default:
        significand = Significand();
        break;
    }
    return Make(static_cast<std::uint16_t>(Sign() | near), significand);
  }

  std::pair<Soft, Soft> Pair() {
    const Soft a = Any();
    return {a, Below(2) == 0 ? Related(a) : Any()};
  }

 private:
  std::mt19937_64 random_;
};

// Two NaNs with the same significand and different signs: which one the x87
// unit keeps depends on the order the compiler put them in.
bool AmbiguousNaNs(Soft a, Soft b) {
  return IsNaN(a) && IsNaN(b) && a.Significand() == b.Significand() &&
         a.SignExponent() != b.SignExponent();
}

struct BinaryOperation {
  const char* name;
  std::function<Soft(Soft, Soft)> soft;
  std::function<Hard(Hard, Hard)> hard;
};

const std::vector<BinaryOperation>& BinaryOperations() {
  static const std::vector<BinaryOperation> operations = {
      {"+", [](Soft a, Soft b) { return a + b; }, [](Hard a, Hard b) { return a + b; }},
      {"-", [](Soft a, Soft b) { return a - b; }, [](Hard a, Hard b) { return a - b; }},
      {"*", [](Soft a, Soft b) { return a * b; }, [](Hard a, Hard b) { return a * b; }},
      {"/", [](Soft a, Soft b) { return a / b; }, [](Hard a, Hard b) { return a / b; }},
  };
  return operations;
}

// Compares one operation and the comparisons on a pair; true when all agree.
bool SameAsX87(const BinaryOperation& op, Soft a, Soft b) {
  if (AmbiguousNaNs(a, b)) return true;
  const Bits soft = BitsOf(op.soft(a, b));
  const Bits hard = BitsOf(op.hard(ToHard(a), ToHard(b)));
  if (soft != hard) {
    ADD_FAILURE() << Hex(a) << " " << op.name << " " << Hex(b) << ": " << Hex(soft)
                  << ", the x87 gives " << Hex(hard);
    return false;
  }
  return true;
}

bool SameComparisons(Soft a, Soft b) {
  const Hard x = ToHard(a);
  const Hard y = ToHard(b);
  const bool same = (a == b) == (x == y) && (a != b) == (x != y) && (a < b) == (x < y) &&
                    (a <= b) == (x <= y) && (a > b) == (x > y) && (a >= b) == (x >= y);
  if (!same) {
    ADD_FAILURE() << "comparisons (== != < <= > >=) of " << Hex(a) << " and " << Hex(b) << ": "
                  << (a == b) << (a != b) << (a < b) << (a <= b) << (a > b) << (a >= b)
                  << ", the x87 gives " << (x == y) << (x != y) << (x < y) << (x <= y) << (x > y)
                  << (x >= y);
  }
  return same;
}

#define SKIP_WITHOUT_X87() \
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here"

TEST(SoftExtended, EdgeValuesCrossedMatchTheX87) {
  SKIP_WITHOUT_X87();
  const std::vector<Soft> edges = EdgeValues();
  for (const BinaryOperation& op : BinaryOperations()) {
    for (const Soft a : edges) {
      for (const Soft b : edges) ASSERT_TRUE(SameAsX87(op, a, b));
    }
  }
  for (const Soft a : edges) {
    for (const Soft b : edges) ASSERT_TRUE(SameComparisons(a, b));
  }
}

// A divisor made ready once divides as the operator does, special values
// (zeros, subnormals, infinities, NaNs) included.
TEST(SoftExtended, ReadyDivisorsGiveTheSameQuotients) {
  const std::vector<Soft> edges = EdgeValues();
  for (const Soft b : edges) {
    const SoftDivisor divisor(b);
    for (const Soft a : edges) {
      if (AmbiguousNaNs(a, b)) continue;
      ASSERT_EQ(BitsOf(a / divisor), BitsOf(a / b)) << Hex(a) << " / " << Hex(b);
    }
  }
}

TEST(SoftExtended, RandomOperandsMatchTheX87) {
  SKIP_WITHOUT_X87();
  Operands operands(20240613);
  for (int n = 0; n < 200000; ++n) {
    const auto [a, b] = operands.Pair();
    for (const BinaryOperation& op : BinaryOperations()) ASSERT_TRUE(SameAsX87(op, a, b));
    ASSERT_TRUE(SameComparisons(a, b));
  }
}

// Sums and differences of operands a few bits apart in exponent, where the
// rounding is decided by the last bits: ties, carries and cancellations.
TEST(SoftExtended, CloseSumsMatchTheX87) {
  SKIP_WITHOUT_X87();
  Operands operands(7);
  for (int n = 0; n < 200000; ++n) {
    const Soft a = operands.Any();
    const Soft b = operands.Related(a);
    ASSERT_TRUE(SameAsX87(BinaryOperations()[0], a, b));
    ASSERT_TRUE(SameAsX87(BinaryOperations()[1], a, b));
  }
}

TEST(SoftExtended, ConversionsMatchTheX87) {
  SKIP_WITHOUT_X87();
  Operands operands(99);
  const auto same = [](const char* what, auto soft, auto hard, const std::string& from) {
    if (soft == hard) return true;
    ADD_FAILURE() << what << " of " << from;
    return false;
  };
  std::vector<Soft> values = EdgeValues();
  for (int n = 0; n < 200000; ++n) values.push_back(operands.Any());
  for (const Soft x : values) {
    const Hard h = ToHard(x);
    const std::string from = Hex(x);
    // To double, rounded to nearest (NaNs keep the top of their payload).
    ASSERT_TRUE(same("to double", DoubleBits(static_cast<double>(x)),
                     DoubleBits(static_cast<double>(h)), from));
    // Back from the double, exactly.
    const double d = static_cast<double>(h);
    ASSERT_TRUE(same("from double", BitsOf(Soft(d)), BitsOf(static_cast<Hard>(d)), from));
    ASSERT_TRUE(same("negation", BitsOf(-x), BitsOf(-h), from));
    ASSERT_TRUE(same("Abs", BitsOf(Abs(x)), BitsOf(std::fabs(h)), from));
    ASSERT_TRUE(same("RoundToInteger", BitsOf(RoundToInteger(x)), BitsOf(std::rint(h)), from));
    ASSERT_TRUE(same("IsNaN", IsNaN(x), std::isnan(h), from));
    const int scale = operands.Below(2) == 0 ? static_cast<int>(operands.Below(161)) - 80
                                             : static_cast<int>(operands.Below(66001)) - 33000;
    // (C libraries differ on a signalling NaN: glibc's ldexp quiets it, MinGW's keeps it.)
    const bool signalling = IsNaN(x) && (x.Significand() & Soft::kQuietBit) == 0;
    if (!signalling) {
      ASSERT_TRUE(same("ScaleByPowerOfTwo", BitsOf(ScaleByPowerOfTwo(x, scale)),
                       BitsOf(std::ldexp(h, scale)), from + " by " + std::to_string(scale)));
    }
    // Toward zero, for values that fit.
    if (!IsNaN(x) && Abs(x) < Soft(std::numeric_limits<std::int64_t>::max())) {
      ASSERT_TRUE(
          same("to int64", static_cast<std::int64_t>(x), static_cast<std::int64_t>(h), from));
    }
    if (!IsNaN(x) && Abs(x) < Soft(std::numeric_limits<std::int32_t>::max())) {
      ASSERT_TRUE(
          same("to int32", static_cast<std::int32_t>(x), static_cast<std::int32_t>(h), from));
    }
  }
  // From doubles of every kind, signalling NaNs and subnormals included.
  for (int n = 0; n < 100000; ++n) {
    std::uint64_t bits = operands.Word();
    if (n % 4 == 1) bits &= ~(std::uint64_t{0x7FF} << 52);  // subnormal or zero
    if (n % 4 == 2) bits |= std::uint64_t{0x7FF} << 52;     // infinity or NaN
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    ASSERT_TRUE(
        same("from double", BitsOf(Soft(d)), BitsOf(static_cast<Hard>(d)), std::to_string(bits)));
  }
  // From integers, exactly.
  const std::int64_t integers[] = {0,
                                   1,
                                   -1,
                                   999999999,
                                   std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max(),
                                   std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max()};
  for (const std::int64_t i : integers) {
    ASSERT_TRUE(
        same("from int64", BitsOf(Soft(i)), BitsOf(static_cast<Hard>(i)), std::to_string(i)));
  }
  for (int n = 0; n < 100000; ++n) {
    const auto i = static_cast<std::int64_t>(operands.Word() >> operands.Below(64));
    const std::int64_t v = operands.Below(2) == 0 ? i : -i;
    ASSERT_TRUE(
        same("from int64", BitsOf(Soft(v)), BitsOf(static_cast<Hard>(v)), std::to_string(v)));
    const auto small = static_cast<std::int32_t>(v);
    ASSERT_TRUE(same("from int32", BitsOf(Soft(small)), BitsOf(static_cast<Hard>(small)),
                     std::to_string(small)));
  }
}

TEST(SoftExtended, ConstantsAndLimitsMatchTheX87) {
  SKIP_WITHOUT_X87();
  using SoftLimits = std::numeric_limits<Soft>;
  using HardLimits = std::numeric_limits<Hard>;
  EXPECT_EQ(BitsOf(Soft(1) / Soft(100000)), BitsOf(1e-5L));  // the hit tolerance
  EXPECT_EQ(BitsOf(SoftLimits::min()), BitsOf(HardLimits::min()));
  EXPECT_EQ(BitsOf(SoftLimits::max()), BitsOf(HardLimits::max()));
  EXPECT_EQ(BitsOf(SoftLimits::lowest()), BitsOf(HardLimits::lowest()));
  EXPECT_EQ(BitsOf(SoftLimits::epsilon()), BitsOf(HardLimits::epsilon()));
  EXPECT_EQ(BitsOf(SoftLimits::round_error()), BitsOf(HardLimits::round_error()));
  EXPECT_EQ(BitsOf(SoftLimits::infinity()), BitsOf(HardLimits::infinity()));
  EXPECT_EQ(BitsOf(SoftLimits::quiet_NaN()), BitsOf(HardLimits::quiet_NaN()));
  EXPECT_EQ(BitsOf(SoftLimits::signaling_NaN()), BitsOf(HardLimits::signaling_NaN()));
  EXPECT_EQ(BitsOf(SoftLimits::denorm_min()), BitsOf(HardLimits::denorm_min()));
  EXPECT_EQ(SoftLimits::digits10, HardLimits::digits10);
  EXPECT_EQ(SoftLimits::max_digits10, HardLimits::max_digits10);
  EXPECT_EQ(SoftLimits::min_exponent10, HardLimits::min_exponent10);
  EXPECT_EQ(SoftLimits::max_exponent10, HardLimits::max_exponent10);
  EXPECT_EQ(SoftLimits::has_denorm, HardLimits::has_denorm);
  EXPECT_EQ(SoftLimits::is_iec559, HardLimits::is_iec559);
  EXPECT_EQ(SoftLimits::tinyness_before, HardLimits::tinyness_before);
  EXPECT_EQ(SoftLimits::traps, HardLimits::traps);
}

// Everything the stream below computes, folded into one number.
std::uint64_t Fold(std::uint64_t sum, Bits b) {
  sum = (sum ^ b.significand) * 0x100000001B3U;
  return (sum ^ b.signExponent) * 0x100000001B3U;
}
template <typename T>
std::uint64_t StreamChecksum(const std::function<T(Soft)>& load,
                             const std::function<Bits(T)>& bits) {
  Operands operands(424242);
  std::uint64_t sum = 0xCBF29CE484222325U;
  for (int n = 0; n < 100000; ++n) {
    const auto [a, b] = operands.Pair();
    if (AmbiguousNaNs(a, b)) continue;
    const T x = load(a);
    const T y = load(b);
    sum = Fold(sum, bits(x + y));
    sum = Fold(sum, bits(x - y));
    sum = Fold(sum, bits(x * y));
    sum = Fold(sum, bits(x / y));
    sum = Fold(sum, Bits{static_cast<std::uint16_t>((x < y ? 1 : 0) + (x == y ? 2 : 0)),
                         DoubleBits(static_cast<double>(x))});
  }
  return sum;
}

// The checksum of + - * /, the comparisons and the conversion to double on
// 100,000 seeded pairs, as the x87 unit computes it; so a platform without
// the x87 type checks its software type against the same results.
constexpr std::uint64_t kX87StreamChecksum = 8041760722335215051U;

TEST(SoftExtended, RandomStreamGivesTheX87Checksum) {
  const std::uint64_t soft =
      StreamChecksum<Soft>([](Soft x) { return x; }, [](Soft x) { return BitsOf(x); });
  if (kX87) {
    const std::uint64_t hard = StreamChecksum<Hard>(ToHard, [](Hard x) { return BitsOf(x); });
    EXPECT_EQ(hard, kX87StreamChecksum);
  }
  EXPECT_EQ(soft, kX87StreamChecksum);
}

TEST(SoftExtended, EngineTypeIsTheX87TypeOrTheSoftwareOne) {
  // Hardware where long double is the x87 type, unless the build asks for
  // the software type.
#if defined(NUMERAST_SOFT_EXTENDED) && NUMERAST_SOFT_EXTENDED
  EXPECT_TRUE((std::is_same_v<Extended, Soft>));
#else
  EXPECT_EQ((std::is_same_v<Extended, long double>), kX87);
#endif
  // The tolerance is the decimal 1e-5 rounded once, in both.
  EXPECT_EQ(Hex(static_cast<Soft>(Soft(1) / Soft(100000))), "3fee:a7c5ac471b478423");
}

// How many random operand pairs the division tests draw: from
// NUMERAST_DIVISION_PAIRS when set (10^8 by hand, on every platform), else
// two million, a few seconds.
std::uint64_t DivisionPairs() {
  const char* text = std::getenv("NUMERAST_DIVISION_PAIRS");
  const std::uint64_t asked = text != nullptr ? std::strtoull(text, nullptr, 10) : 0;
  return asked > 0 ? asked : 2'000'000;
}

// A dividend and divisor of the wide division, drawn towards its edges:
// divisors at and near powers of two and all ones, dividends that are
// exact multiples, or a remainder at half the divisor or next to it (the
// ties and near-ties of the rounding), or the largest below d * 2^64.
struct WideDivision {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  std::uint64_t d = 0;
};

WideDivision EdgeDivision(Operands& operands) {
  constexpr std::uint64_t kAll = ~std::uint64_t{0};
  WideDivision w;
  switch (operands.Below(4)) {
    case 0:
      w.d = kOne | operands.Word();
      break;
    case 1:
      w.d = operands.Significand();
      break;
    case 2:
      w.d = kOne + operands.Below(4);
      break;
    default:
      w.d = kAll - operands.Below(4);
      break;
  }
  const std::uint64_t kind = operands.Below(8);
  if (kind < 4) {  // a quotient and a remainder chosen, the dividend made from them
    std::uint64_t q = operands.Below(2) == 0 ? operands.Word() : operands.Significand();
    const std::uint64_t half = w.d / 2;
    const std::uint64_t remainders[4] = {0, half + operands.Below(3) - 1, w.d - 1,
                                         operands.Word() % w.d};
    const std::uint64_t r = remainders[kind];
    wide::U128 n = wide::Multiply(q, w.d);
    bool carry = false;
    n = wide::Add(n, wide::U128{0, r}, carry);
    if (carry || n.hi >= w.d) {  // no such quotient below 2^64: the largest there is
      q = kAll;
      n = wide::U128{w.d - 1, kAll};
    }
    w.hi = n.hi;
    w.lo = n.lo;
    return w;
  }
  w.hi = kind == 4 ? w.d - 1 : (kind == 5 ? operands.Below(3) : operands.Word() % w.d);
  w.lo = kind == 6 ? kAll - operands.Below(2) : operands.Word();
  return w;
}

// Known checksums of the stream below (every result of + - * / folded in),
// as the x87 unit computes them, by the number of pairs: a platform without
// the x87 type compares its own with them.
struct EdgeStreamChecksum {
  std::uint64_t pairs = 0;
  std::uint64_t checksum = 0;
};
constexpr EdgeStreamChecksum kX87EdgeStreamChecksums[] = {
    {2'000'000, 13607448521019327223U},
    {100'000'000, 5252793869465223678U},
};

// Quotients (and sums, differences and products) of the software type
// against the x87 unit, on operands drawn towards the edges (see Operands)
// and on exact quotients; elsewhere the checksum of the results against the
// x87 unit's.
TEST(SoftExtended, RandomQuotientsMatchTheX87) {
  Operands operands(2026);
  const std::uint64_t pairs = DivisionPairs();
  std::uint64_t sum = 0xCBF29CE484222325U;
  for (std::uint64_t n = 0; n < pairs; ++n) {
    auto [a, b] = operands.Pair();
    if (n % 4 == 0) {  // a multiple of b, often exact: then so is the quotient
      const auto field = static_cast<std::uint16_t>(kBias + operands.Below(64));
      const std::uint64_t significand = operands.Significand();
      a = b * Make(field, significand);
    }
    if (AmbiguousNaNs(a, b)) continue;
    for (const BinaryOperation& op : BinaryOperations()) {
      const Soft result = op.soft(a, b);
      if (kX87) {
        ASSERT_TRUE(SameAsX87(op, a, b));
      }
      sum = Fold(sum, BitsOf(result));
    }
    ASSERT_EQ(BitsOf(a / SoftDivisor(b)), BitsOf(a / b)) << Hex(a) << " / " << Hex(b);
  }
  for (const EdgeStreamChecksum& known : kX87EdgeStreamChecksums) {
    if (known.pairs == pairs) {
      EXPECT_EQ(sum, known.checksum);
      return;
    }
  }
  std::printf("checksum of %llu pairs: %llu (none known to compare with)\n",
              static_cast<unsigned long long>(pairs), static_cast<unsigned long long>(sum));
  if (!kX87) GTEST_SKIP() << "no checksum known for " << pairs << " pairs";
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Wide;

// The 128-by-64-bit division of the software type against the compiler's
// 128-bit integers, on divisions drawn towards its edges.
TEST(WideUnsigned, EdgeDivisionsMatchWideIntegers) {
  Operands operands(26);
  const std::uint64_t pairs = DivisionPairs();
  for (std::uint64_t n = 0; n < pairs; ++n) {
    const WideDivision w = EdgeDivision(operands);
    const Wide numerator = (static_cast<Wide>(w.hi) << 64) | w.lo;
    const wide::QuotientRemainder qr = wide::Divide(w.hi, w.lo, w.d);
    ASSERT_TRUE(qr.quotient == static_cast<std::uint64_t>(numerator / w.d) &&
                qr.remainder == static_cast<std::uint64_t>(numerator % w.d))
        << w.hi << ":" << w.lo << " / " << w.d;
    const wide::QuotientRemainder byReciprocal =
        wide::DivideByReciprocal(w.hi, w.lo, w.d, wide::Reciprocal(w.d));
    ASSERT_TRUE(byReciprocal.quotient == qr.quotient && byReciprocal.remainder == qr.remainder)
        << w.hi << ":" << w.lo << " / " << w.d << " by its reciprocal";
  }
}

// The reciprocal floor((2^128 - 1) / d) - 2^64 of divisors at the ends of
// each of the table's 256 intervals and of random ones.
TEST(WideUnsigned, ReciprocalsAreExact) {
  const auto check = [](std::uint64_t d) {
    const Wide exact = ~Wide{0} / d - (Wide{1} << 64);
    return wide::Reciprocal(d) == static_cast<std::uint64_t>(exact);
  };
  for (std::uint64_t top = 256; top < 512; ++top) {
    const std::uint64_t first = top << 55;
    const std::uint64_t last = first | (~std::uint64_t{0} >> 9);
    for (std::uint64_t k = 0; k < 64; ++k) {
      ASSERT_TRUE(check(first + k)) << first + k;
      ASSERT_TRUE(check(last - k)) << last - k;
      const std::uint64_t oneBit = first | (std::uint64_t{1} << (k % 55));
      ASSERT_TRUE(check(oneBit)) << oneBit;
    }
  }
  Operands operands(128);
  for (int n = 0; n < 1000000; ++n) {
    const std::uint64_t word = operands.Word();
    const std::uint64_t d = kOne | (operands.Below(2) == 0 ? word : word >> operands.Below(64));
    ASSERT_TRUE(check(d)) << d;
  }
}

TEST(WideUnsigned, MultiplyAndDivideAsWideIntegers) {
  Operands operands(5);
  for (int n = 0; n < 200000; ++n) {
    const std::uint64_t a = operands.Word() >> operands.Below(64);
    const std::uint64_t b = operands.Word() >> operands.Below(64);
    const Wide product = static_cast<Wide>(a) * b;
    const wide::U128 mine = wide::Multiply(a, b);
    ASSERT_EQ(mine.hi, static_cast<std::uint64_t>(product >> 64)) << a << " * " << b;
    ASSERT_EQ(mine.lo, static_cast<std::uint64_t>(product)) << a << " * " << b;

    // Divisors with the top bit set, high words below them.
    const std::uint64_t d = kOne | operands.Word() | (n % 3 == 0 ? ~std::uint64_t{0} >> 1 : 0);
    const std::uint64_t hi = n % 5 == 0 ? d - 1 : operands.Word() % d;
    const std::uint64_t lo = n % 7 == 0 ? ~std::uint64_t{0} : operands.Word();
    const Wide numerator = (static_cast<Wide>(hi) << 64) | lo;
    const wide::QuotientRemainder qr = wide::Divide(hi, lo, d);
    ASSERT_EQ(qr.quotient, static_cast<std::uint64_t>(numerator / d))
        << hi << ":" << lo << " / " << d;
    ASSERT_EQ(qr.remainder, static_cast<std::uint64_t>(numerator % d))
        << hi << ":" << lo << " / " << d;
  }
}
#endif

}  // namespace
}  // namespace numerast
