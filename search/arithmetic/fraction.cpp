#include "search/arithmetic/fraction.h"

#include <bit>
#include <cmath>
#include <numeric>

namespace numerast {

Fraction Reduced(const Fraction& f) {
  const std::int64_t divisor = std::gcd(f.num, f.den);
  if (divisor <= 1) return f;
  return Fraction{f.num / divisor, f.den / divisor};
}

WideFraction WideFraction::Of(const Fraction& f) {
  const Fraction r = Reduced(f);
  const bool negative = r.num < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(r.num) : static_cast<std::uint64_t>(r.num);
  return WideFraction{magnitude, static_cast<std::uint64_t>(r.den), negative};
}

double WideFraction::ToDouble() const {
  constexpr std::uint64_t kExactInDouble = std::uint64_t{1} << 53;
  double magnitude = 0;
  if (num < kExactInDouble && den < kExactInDouble) {
    // Both parts are exact doubles: the division rounds once.
    magnitude = static_cast<double>(num) / static_cast<double>(den);
  } else {
    // The quotient scaled by 2^shift to 56 or 57 bits, its lowest bit set
    // when anything is left over: converting it rounds as the exact value
    // would (the bits below the rounding bit are nonzero exactly when the
    // value's are), and the scaling back is exact (the value lies between
    // 2^-64 and 2^64).
    const int bits = std::countl_zero(den) - std::countl_zero(num);  // about log2(num / den)
    const int shift = 56 - bits;
    const detail::Unsigned128 dividend = shift >= 0 ? detail::Unsigned128{num} << shift : num;
    const detail::Unsigned128 divisor = shift >= 0 ? den : detail::Unsigned128{den} << -shift;
    const auto quotient = static_cast<std::uint64_t>(dividend / divisor);
    const std::uint64_t sticky = dividend % divisor != 0 ? 1U : 0U;
    magnitude = std::ldexp(static_cast<double>(quotient | sticky), -shift);
  }
  return negative ? -magnitude : magnitude;
}

std::string WideFraction::Text() const {
  std::string text;
  if (negative) text += '-';
  text += std::to_string(num);
  if (den != 1) {
    text += '/';
    text += std::to_string(den);
  }
  return text;
}

namespace {

// x^n (x >= 1) when it is below 2^64; false otherwise. Squares only while
// bits of n remain, so every product formed is at most x^n.
bool PowerBelowLimit(std::uint64_t x, std::uint64_t n, std::uint64_t& result) {
  if (x == 1) {
    result = 1;
    return true;
  }
  if (n >= 64) return false;  // x >= 2: x^n >= 2^64
  std::uint64_t power = 1;
  std::uint64_t square = x;
  while (true) {
    if ((n & 1U) != 0 && __builtin_mul_overflow(power, square, &power)) return false;
    n >>= 1;
    if (n == 0) break;
    if (__builtin_mul_overflow(square, square, &square)) return false;
  }
  result = power;
  return true;
}

}  // namespace

bool Power(const WideFraction& base, const WideFraction& exponent, WideFraction& result) {
  if (!exponent.IsWhole()) return false;
  const std::uint64_t n = exponent.num;
  if (n == 0) {
    result = WideFraction::Whole(1);  // 0^0 too
    return true;
  }
  if (base.num == 0) {
    if (exponent.negative) return false;  // 1/0^n
    result = WideFraction{};
    return true;
  }
  // x^-n = (1/x)^n.
  const WideFraction x = exponent.negative ? WideFraction{base.den, base.num, base.negative} : base;
  std::uint64_t num = 0;
  std::uint64_t den = 0;
  if (!PowerBelowLimit(x.num, n, num) || !PowerBelowLimit(x.den, n, den)) return false;
  result = WideFraction{num, den, x.negative && (n & 1U) != 0};
  return true;
}

std::string Fraction::Text() const {
  const Fraction r = Reduced(*this);
  if (r.den == 1) return std::to_string(r.num);
  return std::to_string(r.num) + "/" + std::to_string(r.den);
}

}  // namespace numerast
