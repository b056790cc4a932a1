// The two ways of computing values and deciding hits: the walk's 80-bit
// arithmetic with its tolerance, and exact fractions. Code that works on
// values (the tables of what digits can make) is written once for both.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "search/evaluation.h"
#include "search/extended.h"
#include "search/fraction.h"

namespace numerast {

// 80-bit extended values; a value hits a whole number t when it lies within
// HitTolerance of it, as in the walk.
struct ExtendedArithmetic {
  using Value = Extended;
  static constexpr bool kExact = false;

  static Value Number(std::int64_t x) { return static_cast<Extended>(x); }

  // op: 0 '+', 1 '-', 2 '*', 3 '/'; false for a division by an exact zero
  // (a negative zero included), as in the walk.
  static bool Apply(int op, const Value& a, const Value& b, Value& result) {
    switch (op) {
      case 0:
        result = a + b;
        return true;
      case 1:
        result = a - b;
        return true;
      case 2:
        result = a * b;
        return true;
      default:
        if (b == 0.0L) return false;
        result = a / b;
        return true;
    }
  }

  // The form kept in tables: + 0 turns a negative zero into the zero and
  // leaves every other value alone (a zero's sign never matters later).
  static Value Kept(const Value& v) { return v + 0.0L; }
  static bool Less(const Value& a, const Value& b) { return a < b; }
  static bool Same(const Value& a, const Value& b) { return a == b; }
  // Rounded to double, a value that is not zero never to zero.
  static double Approx(const Value& v) {
    const auto approx = static_cast<double>(v);
    if (approx == 0.0 && v != 0.0L) {
      return std::copysign(std::numeric_limits<double>::denorm_min(), approx);
    }
    return approx;
  }

  // Whether v is a whole number below 2^62 (kept as an int64 in tables).
  static bool Whole(const Value& v, std::int64_t& whole) {
    if (!(std::fabs(v) < 0x1p62L)) return false;
    constexpr Extended kRounder = 0x1.8p63L;  // see HitsWhole
    if ((v + kRounder) - kRounder != v) return false;
    whole = static_cast<std::int64_t>(v);
    return true;
  }

  // The whole number of 32 bits (as an int64) that v hits, if any. At most
  // one can: the tolerance is far below a half.
  static bool HitsWhole(const Value& v, std::int64_t& target) {
    // Beyond 2^32 nothing of 32 bits is near; NaN fails the test too.
    if (!(std::fabs(v) < 0x1p32L)) return false;
    // Adding and taking away 1.5 * 2^63 rounds to a whole number: the sum
    // lies in [2^63, 2^64), where the 64-bit significand holds no fraction.
    constexpr Extended kRounder = 0x1.8p63L;
    const Extended nearest = (v + kRounder) - kRounder;
    // The difference is exact (the two are within a half of each other), so
    // this is the walk's own test for the target nearest.
    if (!(std::fabs(v - nearest) < HitTolerance)) return false;
    target = static_cast<std::int64_t>(nearest);
    return true;
  }
};

// Exact fractions; a value hits only the whole number it equals.
struct ExactArithmetic {
  using Value = Fraction;
  static constexpr bool kExact = true;

  static Value Number(std::int64_t x) { return Fraction::Whole(x); }

  static bool Apply(int op, const Value& a, const Value& b, Value& result) {
    switch (op) {
      case 0:
        result = Add(a, b);
        return true;
      case 1:
        result = Subtract(a, b);
        return true;
      case 2:
        result = Multiply(a, b);
        return true;
      default:
        return Divide(a, b, result);
    }
  }

  // Whole numbers are kept over 1, so that whether a value is whole can be
  // read off its denominator.
  static Value Kept(const Value& v) { return WholeOverOne(v); }
  static bool Less(const Value& a, const Value& b) { return Compare(a, b) < 0; }
  static bool Same(const Value& a, const Value& b) { return Compare(a, b) == 0; }
  static double Approx(const Value& v) { return v.ToDouble(); }

  static bool Whole(const Value& v, std::int64_t& whole) {
    if (v.den != 1) return false;
    whole = v.num;
    return true;
  }

  static bool HitsWhole(const Value& v, std::int64_t& target) {
    if (!v.IsWhole()) return false;
    target = v.WholeValue();
    return true;
  }
};

}  // namespace numerast
