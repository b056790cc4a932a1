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

#include <cassert>
#include <cstdint>
#include <string>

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

}  // namespace numerast
