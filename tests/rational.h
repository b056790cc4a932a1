// Exact rationals of the tests' own, independent of the engine's fractions:
// a 128-bit numerator and a positive 128-bit denominator, not reduced (nine
// digits keep both far below 2^64); equality compares cross products.
#pragma once

#include <string>

namespace numerast::testing {

__extension__ using Int128 = __int128;

struct Rational {
  Int128 num = 0;
  Int128 den = 1;

  friend bool operator==(const Rational& x, const Rational& y) {
    return x.num * y.den == y.num * x.den;
  }
  friend Rational operator+(const Rational& x, const Rational& y) {
    return Rational{x.num * y.den + y.num * x.den, x.den * y.den};
  }
  friend Rational operator-(const Rational& x, const Rational& y) {
    return Rational{x.num * y.den - y.num * x.den, x.den * y.den};
  }
  friend Rational operator*(const Rational& x, const Rational& y) {
    return Rational{x.num * y.num, x.den * y.den};
  }
  // y must not be zero.
  friend Rational operator/(const Rational& x, const Rational& y) {
    return y.num < 0 ? Rational{-x.num * y.den, -x.den * y.num}
                     : Rational{x.num * y.den, x.den * y.num};
  }

  bool IsZero() const { return num == 0; }

  // In lowest terms: "7", "-22/3".
  std::string Text() const {
    Int128 a = num < 0 ? -num : num;
    Int128 b = den;
    while (b != 0) {
      const Int128 r = a % b;
      a = b;
      b = r;
    }
    const Int128 divisor = a > 1 ? a : 1;
    const auto text = [](Int128 v) {
      std::string digits;
      const bool negative = v < 0;
      if (negative) v = -v;
      do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
      } while (v != 0);
      return negative ? "-" + digits : digits;
    };
    return den / divisor == 1 ? text(num / divisor)
                              : text(num / divisor) + "/" + text(den / divisor);
  }
};

}  // namespace numerast::testing
