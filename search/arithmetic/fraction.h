// Exact values of expressions: fractions of two 64-bit integers.
//
// How big can they get? Take a part of an expression over numbers x1..xm
// (m <= 9 numbers of 9 digits in all, so that P = max(1,x1) * ... *
// max(1,xm) < 10^9) and compute its value without ever cancelling:
//   a + b = (na*db + nb*da) / (da*db)      a * b = (na*nb) / (da*db)
//   a - b = (na*db - nb*da) / (da*db)      a / b = (na*db) / (da*nb)
// Expanded, each numerator and denominator is a sum of products in which
// every number appears at most once (a number of the left side times one
// of the right side), so each product is below P. The number of products
// T(m) obeys T(1) = 1 and T(l + r) <= 2 T(l) T(r), so T(m) <= 2^(m-1)
// <= 2^8. (A zero, such as the 0 a leading minus adds, has no product in
// its numerator and does not add to the count.) Hence every numerator and
// denominator, and every single product na*db on the way, stays below
// kFractionBound = 2^8 * 10^9 < 2^38, and int64 arithmetic never
// overflows. Cancelling common factors (or writing a whole number with
// denominator 1) only makes them smaller. Comparing two values multiplies
// two such numbers: that is done in 128 bits.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <string>
#include <utility>

namespace numerast {

// Products of two numerators or denominators (below 2^76).
__extension__ using Wide = __int128;

inline constexpr std::int64_t kFractionBound = std::int64_t{256} * 1'000'000'000;

struct Fraction {
  std::int64_t num = 0;
  std::int64_t den = 1;  // positive; the fraction need not be in lowest terms

  static constexpr Fraction Whole(std::int64_t n) { return Fraction{n, 1}; }

  bool IsWhole() const { return den == 1 || num % den == 0; }
  // The value when IsWhole().
  std::int64_t WholeValue() const { return den == 1 ? num : num / den; }
  // The value rounded to the nearest double (both parts are exact doubles,
  // so the quotient is correctly rounded: equal values give equal doubles
  // and the order of values is kept).
  double ToDouble() const { return static_cast<double>(num) / static_cast<double>(den); }
  // In lowest terms, as written: "7", "-22/3".
  std::string Text() const;
};

// Whether f respects the bound that the arithmetic relies on.
constexpr bool WithinFractionBound(const Fraction& f) {
  return f.num > -kFractionBound && f.num < kFractionBound && f.den > 0 && f.den < kFractionBound;
}

inline Fraction Add(const Fraction& a, const Fraction& b) {
  const Fraction r = (a.den == 1 && b.den == 1)
                         ? Fraction{a.num + b.num, 1}
                         : Fraction{a.num * b.den + b.num * a.den, a.den * b.den};
  assert(WithinFractionBound(r));
  return r;
}

inline Fraction Subtract(const Fraction& a, const Fraction& b) {
  const Fraction r = (a.den == 1 && b.den == 1)
                         ? Fraction{a.num - b.num, 1}
                         : Fraction{a.num * b.den - b.num * a.den, a.den * b.den};
  assert(WithinFractionBound(r));
  return r;
}

inline Fraction Multiply(const Fraction& a, const Fraction& b) {
  const Fraction r{a.num * b.num, a.den * b.den};
  assert(WithinFractionBound(r));
  return r;
}

// False when b is zero: an exact zero ends an evaluation.
inline bool Divide(const Fraction& a, const Fraction& b, Fraction& result) {
  if (b.num == 0) return false;
  const std::int64_t num = a.num * b.den;
  const std::int64_t den = a.den * b.num;
  result = den < 0 ? Fraction{-num, -den} : Fraction{num, den};
  assert(WithinFractionBound(result));
  return true;
}

inline Fraction Negate(const Fraction& a) { return Fraction{-a.num, a.den}; }

// Sign of a - b: negative, zero or positive.
inline int Compare(const Fraction& a, const Fraction& b) {
  if (a.den == b.den) return a.num < b.num ? -1 : (a.num > b.num ? 1 : 0);
  const Wide left = static_cast<Wide>(a.num) * b.den;
  const Wide right = static_cast<Wide>(b.num) * a.den;
  return left < right ? -1 : (left > right ? 1 : 0);
}

inline bool operator==(const Fraction& a, const Fraction& b) { return Compare(a, b) == 0; }
inline bool operator<(const Fraction& a, const Fraction& b) { return Compare(a, b) < 0; }

// The same value with a whole number written over 1.
inline Fraction WholeOverOne(const Fraction& f) {
  return f.den != 1 && f.num % f.den == 0 ? Fraction{f.num / f.den, 1} : f;
}

// In lowest terms.
Fraction Reduced(const Fraction& f);

// Exact values where powers take them: 2^40 or 1/3^30 lie far beyond the
// bound above, and a power of a power can have any size. A WideFraction is
// kept in lowest terms, its numerator's and denominator's magnitudes below
// 2^64 (each fits 64 bits); a result that does not fit has no value: the
// expression is "too large", as a division by zero has no value.
//
// What every operation keeps, with a, c < 2^64 magnitudes and b, d < 2^64
// denominators, each pair coprime:
// - a/b * c/d = ((a/g1)(c/g2)) / ((b/g2)(d/g1)) with g1 = gcd(a, d) and
//   g2 = gcd(c, b): coprime, and each product of two factors below 2^64 fits
//   128 bits exactly, so the test against 2^64 is exact.
// - a/b +- c/d with g = gcd(b, d): t = a(d/g) +- c(b/g) (each product below
//   2^128) over (b/g) d. With g2 = gcd(t, g) the value is (t/g2) over
//   (b/g)(d/g2) in lowest terms (t is coprime with b/g and with d/g, and
//   t/g2 with g/g2). A sum of two products may pass 2^128; then t/g2 >=
//   2^128 / g > 2^64 (g2 divides g < 2^64), so a carry out of 128 bits is
//   itself "too large" and nothing wider is needed.
// - (a/b)^n for a whole n: a^n / b^n, coprime as a and b are. x^0 = 1 (0^0
//   too); x^-n = (1/x)^n, and 0^-n has no value. 0^n, 1^n and (-1)^n are
//   known at once for every n; any other base has a >= 2 or b >= 2, so for
//   n >= 64 one of a^n, b^n is at least 2^64: too large without a step.
//   Below that, repeated squaring only ever forms x^m with m <= n (it
//   squares only while bits of n remain), each at most x^n: the first
//   product that passes 2^64 proves the power too large, and it stops there.
// Whole numbers (denominator 1) take shortcuts of the same results.
struct WideFraction {
  std::uint64_t num = 0;  // the magnitude of the numerator
  std::uint64_t den = 1;  // >= 1, coprime with num (1 for zero)
  bool negative = false;  // never for zero

  static WideFraction Whole(std::int64_t n) {
    return n < 0 ? WideFraction{0 - static_cast<std::uint64_t>(n), 1, true}
                 : WideFraction{static_cast<std::uint64_t>(n), 1, false};
  }
  // The same value as f.
  static WideFraction Of(const Fraction& f);

  bool IsWhole() const { return den == 1; }
  // The value rounded once to the nearest double (ties to even), alike on
  // every platform: equal values give equal doubles, and the order of
  // values is kept.
  double ToDouble() const;
  // In lowest terms, as written: "7", "-22/3".
  std::string Text() const;

  // Lowest terms make the writing of a value unique.
  friend bool operator==(const WideFraction&, const WideFraction&) = default;
};

namespace detail {

__extension__ using Unsigned128 = unsigned __int128;

inline constexpr Unsigned128 kWideLimit = Unsigned128{1} << 64;

// The greatest common divisor, by halving (no division).
inline std::uint64_t Gcd(std::uint64_t a, std::uint64_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  const int shift = std::countr_zero(a | b);
  a >>= std::countr_zero(a);
  do {
    b >>= std::countr_zero(b);
    if (a > b) std::swap(a, b);
    b -= a;
  } while (b != 0);
  return a << shift;
}

// t / d for a divisor of t, in 64 bits where t fits them.
inline Unsigned128 DivideExactly(Unsigned128 t, std::uint64_t d) {
  if (d == 1) return t;
  if ((t >> 64) == 0) return static_cast<std::uint64_t>(t) / d;
  return t / d;
}

// a + b where b's sign is bNegative (so that subtraction is addition).
inline bool AddSigned(const WideFraction& a, const WideFraction& b, bool bNegative,
                      WideFraction& result) {
  if (b.num == 0) {
    result = a;
    return true;
  }
  if (a.num == 0) {
    result = WideFraction{b.num, b.den, bNegative};
    return true;
  }
  if (a.den == 1 && b.den == 1) {
    if (a.negative == bNegative) {
      std::uint64_t sum = 0;
      if (__builtin_add_overflow(a.num, b.num, &sum)) return false;
      result = WideFraction{sum, 1, a.negative};
    } else {
      result = a.num >= b.num ? WideFraction{a.num - b.num, 1, a.num != b.num && a.negative}
                              : WideFraction{b.num - a.num, 1, bNegative};
    }
    return true;
  }
  const std::uint64_t g = a.den == b.den ? a.den : Gcd(a.den, b.den);
  const std::uint64_t aOver = a.den / g;
  const Unsigned128 x = static_cast<Unsigned128>(a.num) * (b.den / g);
  const Unsigned128 y = static_cast<Unsigned128>(b.num) * aOver;
  Unsigned128 t = 0;
  bool negative = a.negative;
  if (a.negative == bNegative) {
    t = x + y;
    if (t < x) return false;  // past 2^128: too large (see above)
  } else if (x >= y) {
    t = x - y;
  } else {
    t = y - x;
    negative = bNegative;
  }
  if (t == 0) {
    result = WideFraction{};
    return true;
  }
  std::uint64_t g2 = 1;
  if (g != 1) {
    const std::uint64_t rest =
        (t >> 64) == 0 ? static_cast<std::uint64_t>(t) % g : static_cast<std::uint64_t>(t % g);
    g2 = Gcd(rest, g);
  }
  const Unsigned128 num = DivideExactly(t, g2);
  const Unsigned128 den = static_cast<Unsigned128>(aOver) * (b.den / g2);
  if (num >= kWideLimit || den >= kWideLimit) return false;
  result = WideFraction{static_cast<std::uint64_t>(num), static_cast<std::uint64_t>(den), negative};
  return true;
}

}  // namespace detail

// False when the value is too large.
inline bool Add(const WideFraction& a, const WideFraction& b, WideFraction& result) {
  return detail::AddSigned(a, b, b.negative, result);
}

// False when the value is too large.
inline bool Subtract(const WideFraction& a, const WideFraction& b, WideFraction& result) {
  return detail::AddSigned(a, b, b.num != 0 && !b.negative, result);
}

// False when the value is too large.
inline bool Multiply(const WideFraction& a, const WideFraction& b, WideFraction& result) {
  using detail::Unsigned128;
  if (a.num == 0 || b.num == 0) {
    result = WideFraction{};
    return true;
  }
  const std::uint64_t g1 = a.num == 1 || b.den == 1 ? 1 : detail::Gcd(a.num, b.den);
  const std::uint64_t g2 = b.num == 1 || a.den == 1 ? 1 : detail::Gcd(b.num, a.den);
  const Unsigned128 num = static_cast<Unsigned128>(a.num / g1) * (b.num / g2);
  const Unsigned128 den = static_cast<Unsigned128>(a.den / g2) * (b.den / g1);
  if (num >= detail::kWideLimit || den >= detail::kWideLimit) return false;
  result = WideFraction{static_cast<std::uint64_t>(num), static_cast<std::uint64_t>(den),
                        a.negative != b.negative};
  return true;
}

// False when b is zero or the value is too large.
inline bool Divide(const WideFraction& a, const WideFraction& b, WideFraction& result) {
  if (b.num == 0) return false;
  return Multiply(a, WideFraction{b.den, b.num, b.negative}, result);
}

// base^exponent; false when the exponent is not whole, for 0 to a negative
// power, and when the value is too large.
bool Power(const WideFraction& base, const WideFraction& exponent, WideFraction& result);

// Sign of a - b: negative, zero or positive.
inline int Compare(const WideFraction& a, const WideFraction& b) {
  using detail::Unsigned128;
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const Unsigned128 left = static_cast<Unsigned128>(a.num) * b.den;
  const Unsigned128 right = static_cast<Unsigned128>(b.num) * a.den;
  const int magnitude = left < right ? -1 : (left > right ? 1 : 0);
  return a.negative ? -magnitude : magnitude;
}

inline bool operator<(const WideFraction& a, const WideFraction& b) { return Compare(a, b) < 0; }

}  // namespace numerast
