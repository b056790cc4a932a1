// The two ways of computing values and deciding hits: the walk's 80-bit
// arithmetic with its tolerance, and exact fractions. The code that works on
// values (the evaluation of an order, the tables of what parts of an
// expression reach, the order search, the target tables) is written once
// for both.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "search/arithmetic/extended.h"
#include "search/arithmetic/fraction.h"
#include "search/arithmetic/signs.h"

namespace numerast {

// A value hits when it differs from the target by strictly less than this.
inline constexpr Extended HitTolerance = Extended{1} / Extended{100000};

// What an arithmetic whose divisors are not made ready keeps for one.
struct NoReadyDivisor {};

// 80-bit extended values; a value hits a whole number t when it lies within
// HitTolerance of it, as in the walk.
struct ExtendedArithmetic {
  using Value = Extended;
  static constexpr bool kExact = false;

  // 1.5 * 2^63: see HitsWhole.
  static constexpr Extended kRounder =
      static_cast<Extended>(3) * static_cast<Extended>(std::int64_t{1} << 62);
  static constexpr Extended kTwoTo32 = static_cast<Extended>(std::int64_t{1} << 32);

  static Value Number(std::int64_t x) { return static_cast<Extended>(x); }

  // False for a division by an exact zero (a negative zero included).
  static bool Apply(OperatorCode op, const Value& a, const Value& b, Value& result) {
    return ApplyOperator(op, a, b, result);
  }

  // Whether many values divided by one divisor are quicker with the divisor
  // made ready first (SoftDivisor: the software type's reciprocal, computed
  // once; each quotient then takes two products instead of two divisions).
  // The x87 unit divides as quickly without.
  static constexpr bool kReadyDivisors = !kHardwareExtended;
  using Divisor = std::conditional_t<kReadyDivisors, SoftDivisor, NoReadyDivisor>;
  // a / b as Apply gives it, b made ready (false for a zero divisor).
  template <class D>
  static bool DivideBy(const Value& a, const D& b, Value& result) {
    if (b.Value() == Extended{0}) return false;
    result = a / b;
    return true;
  }

  // The walk's hit test.
  static bool Hits(const Value& v, const Value& target) { return Abs(v - target) < HitTolerance; }
  // How far from a target a value may lie and hit.
  static constexpr double kReach = static_cast<double>(HitTolerance);

  // The form kept in tables: + 0 turns a negative zero into the zero and
  // leaves every other value alone (a zero's sign never matters later).
  static Value Kept(const Value& v) { return v + Extended{0}; }
  static bool Less(const Value& a, const Value& b) { return a < b; }
  static bool Same(const Value& a, const Value& b) { return a == b; }

  // Rounded to double, keeping the order and keeping a value that is not
  // zero from zero (so that a test for zero on the double is exact).
  static double Approx(const Value& v) {
    const auto approx = static_cast<double>(v);
    if (approx == 0.0 && v != Extended{0}) {
      return std::copysign(std::numeric_limits<double>::denorm_min(), approx);
    }
    return approx;
  }

  // Whether v (whose double is approx) is a whole number below 2^62, kept
  // as an int64 in tables. The double of a whole number is whole, so most
  // values are turned down on the double alone.
  static bool Whole(const Value& v, double approx, std::int64_t& whole) {
    if (!(std::fabs(approx) < 0x1p62)) return false;
    if (std::fabs(approx) < 0x1p52 && (approx + 0x1.8p52) - 0x1.8p52 != approx) return false;
    if ((v + kRounder) - kRounder != v) return false;
    whole = static_cast<std::int64_t>(v);
    return true;
  }

  // The whole number of 32 bits (as an int64) that v hits, if any. At most
  // one can: the tolerance is far below a half.
  static bool HitsWhole(const Value& v, std::int64_t& target) {
    // Beyond 2^32 nothing of 32 bits is near; NaN fails the test too.
    if (!(Abs(v) < kTwoTo32)) return false;
    // Adding and taking away 1.5 * 2^63 rounds to a whole number: the sum
    // lies in [2^63, 2^64), where the 64-bit significand holds no fraction.
    const Extended nearest = (v + kRounder) - kRounder;
    // The difference is exact (the two are within a half of each other), so
    // this is the walk's own test for the target nearest.
    if (!Hits(v, nearest)) return false;
    target = static_cast<std::int64_t>(nearest);
    return true;
  }
};

// Exact fractions; a value hits only the whole number it equals.
struct ExactArithmetic {
  using Value = Fraction;
  static constexpr bool kExact = true;
  static constexpr bool kReadyDivisors = false;
  using Divisor = NoReadyDivisor;

  static Value Number(std::int64_t x) { return Fraction::Whole(x); }

  // False for a division by zero.
  static bool Apply(OperatorCode op, const Value& a, const Value& b, Value& result) {
    switch (op) {
      case OperatorCode::Add:
        result = Add(a, b);
        return true;
      case OperatorCode::Subtract:
        result = Subtract(a, b);
        return true;
      case OperatorCode::Multiply:
        result = Multiply(a, b);
        return true;
      case OperatorCode::Divide:
        break;
      case OperatorCode::Power:
        return false;  // runs with ^ take PowerArithmetic
    }
    return Divide(a, b, result);
  }

  static bool Hits(const Value& v, const Value& target) { return v == target; }
  static constexpr double kReach = 0.0;

  // Fractions need not be in lowest terms: comparisons look at values.
  static Value Kept(const Value& v) { return v; }
  static bool Less(const Value& a, const Value& b) { return Compare(a, b) < 0; }
  static bool Same(const Value& a, const Value& b) { return Compare(a, b) == 0; }
  // Correctly rounded: equal values give equal doubles, and order is kept;
  // only zero gives zero.
  static double Approx(const Value& v) { return v.ToDouble(); }

  static bool Whole(const Value& v, double approx, std::int64_t& whole) {
    if (v.den == 1) {
      whole = v.num;
      return true;
    }
    // Values lie far below 2^52 (see fraction.h): a whole one has a whole
    // double, and only then is the division worth making.
    if ((approx + 0x1.8p52) - 0x1.8p52 != approx || v.num % v.den != 0) return false;
    whole = v.num / v.den;
    return true;
  }

  static bool HitsWhole(const Value& v, std::int64_t& target) {
    if (!v.IsWhole()) return false;
    target = v.WholeValue();
    return true;
  }
};

// Exact values with the power sign: WideFraction, in lowest terms, whose
// numerator and denominator stay below 2^64 (see fraction.h: a step whose
// value passes that, or a power with an exponent that is no whole number,
// or 0 to a negative power, has no value and ends an evaluation). Only runs
// that allow ^ use it; the four signs keep ExactArithmetic.
struct PowerArithmetic {
  using Value = WideFraction;
  static constexpr bool kExact = true;
  static constexpr bool kReadyDivisors = false;
  using Divisor = NoReadyDivisor;

  static Value Number(std::int64_t x) { return WideFraction::Whole(x); }

  static bool Apply(OperatorCode op, const Value& a, const Value& b, Value& result) {
    switch (op) {
      case OperatorCode::Add:
        return Add(a, b, result);
      case OperatorCode::Subtract:
        return Subtract(a, b, result);
      case OperatorCode::Multiply:
        return Multiply(a, b, result);
      case OperatorCode::Divide:
        return Divide(a, b, result);
      case OperatorCode::Power:
        break;
    }
    return Power(a, b, result);
  }

  // Lowest terms make equal values equal fields.
  static bool Hits(const Value& v, const Value& target) { return v == target; }
  static constexpr double kReach = 0.0;

  static Value Kept(const Value& v) { return v; }
  static bool Less(const Value& a, const Value& b) { return Compare(a, b) < 0; }
  static bool Same(const Value& a, const Value& b) { return a == b; }
  static double Approx(const Value& v) { return v.ToDouble(); }

  // A whole number that fits an int64.
  static bool Whole(const Value& v, double /*approx*/, std::int64_t& whole) {
    if (v.den != 1 || v.num > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return false;
    whole = v.negative ? -static_cast<std::int64_t>(v.num) : static_cast<std::int64_t>(v.num);
    return true;
  }

  static bool HitsWhole(const Value& v, std::int64_t& target) { return Whole(v, 0.0, target); }
};

}  // namespace numerast
