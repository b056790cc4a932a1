// The x87 80-bit extended format in software, for machines whose long double
// is another type: sign, 15-bit exponent (bias 16383), 64-bit significand
// with an explicit integer bit, subnormals, infinities and NaNs. Every + - * /
// is rounded once, to nearest with ties to even, exactly as the x87 unit does
// with its default control word, so values match bit for bit. Conversions
// from integers and from double are exact; to double they round to nearest.
//
// Operands with the integer bit clear but a nonzero exponent (unnormals),
// which the x87 unit refuses and this type never makes, are read by their
// value.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "search/arithmetic/bit_cast.h"
#include "search/arithmetic/wide_unsigned.h"

namespace numerast {

class SoftExtended {
 public:
  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;  // also infinities' and NaNs' exponent
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  constexpr SoftExtended() = default;

  // Any integer of up to 64 bits, exactly (as long double converts them).
  template <std::integral T>
  requires(sizeof(T) <= 8) constexpr SoftExtended(T value) {  // NOLINT(google-explicit-constructor)
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if constexpr (std::is_signed_v<T>) {
      if (value < 0) {
        magnitude = std::uint64_t{0} - magnitude;
        signExponent_ = kSignBit;
      }
    }
    if (magnitude == 0) return;
    const int zeros = std::countl_zero(magnitude);
    significand_ = magnitude << zeros;
    signExponent_ |= static_cast<std::uint16_t>(kBias + 63 - zeros);
  }

  // A double, exactly (a signalling NaN comes out quiet, as the x87 loads it).
  constexpr explicit SoftExtended(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    signExponent_ = (bits >> 63) != 0 ? kSignBit : std::uint16_t{0};
    if (exponent == 0x7FF) {
      signExponent_ |= kExponentMask;
      significand_ = kIntegerBit | (fraction << 11) | (fraction != 0 ? kQuietBit : 0U);
    } else if (exponent != 0) {
      signExponent_ |= static_cast<std::uint16_t>(exponent - 1023 + kBias);
      significand_ = kIntegerBit | (fraction << 11);
    } else if (fraction != 0) {  // a subnormal double is a normal extended number
      const int zeros = std::countl_zero(fraction);
      signExponent_ |= static_cast<std::uint16_t>(-1011 - zeros + kBias);
      significand_ = fraction << zeros;
    }
  }

  // The number with this sign and exponent field and this significand.
  static constexpr SoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    SoftExtended x;
    x.signExponent_ = signExponent;
    x.significand_ = significand;
    return x;
  }
  constexpr std::uint16_t SignExponent() const { return signExponent_; }
  constexpr std::uint64_t Significand() const { return significand_; }

  static constexpr SoftExtended Infinity(bool negative) {
    return FromBits(static_cast<std::uint16_t>((negative ? kSignBit : 0U) | kExponentMask),
                    kIntegerBit);
  }
  // The NaN that invalid operations give (the x87 "real indefinite").
  static constexpr SoftExtended Indefinite() {
    return FromBits(static_cast<std::uint16_t>(kSignBit | kExponentMask), kIntegerBit | kQuietBit);
  }

  constexpr bool Negative() const { return (signExponent_ & kSignBit) != 0; }
  constexpr bool IsNaN() const {
    return ExponentField() == kExponentMask && significand_ != kIntegerBit;
  }
  constexpr bool IsInfinity() const {
    return ExponentField() == kExponentMask && significand_ == kIntegerBit;
  }
  // (A zero significand with a nonzero exponent, which this type never
  // makes, counts as zero too.)
  constexpr bool IsZero() const { return significand_ == 0 && ExponentField() != kExponentMask; }
  // A normal number: exponent field 1 to 0x7FFE and the integer bit set.
  constexpr bool IsNormal() const {
    return static_cast<unsigned>(ExponentField() - 1) < kExponentMask - 1U &&
           (significand_ & kIntegerBit) != 0;
  }

  // Rounded to nearest, ties to even; NaNs keep the top of their payload.
  constexpr explicit operator double() const;

  // Toward zero, as a cast does; a NaN or a value out of range gives the
  // type's lowest value (the x87's "integer indefinite").
  template <std::signed_integral T>
  requires(sizeof(T) <= 8) constexpr explicit operator T() const {
    const std::int64_t wide = ToInt64();
    if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max()) {
      return std::numeric_limits<T>::min();
    }
    return static_cast<T>(wide);
  }

  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return Sum(a, b, false);
  }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Sum(a, b, true);
  }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return Product(a, b); }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return Quotient(a, b); }
  constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }
  constexpr SoftExtended operator-() const {
    return FromBits(static_cast<std::uint16_t>(signExponent_ ^ kSignBit), significand_);
  }
  constexpr SoftExtended operator+() const { return *this; }

  // IEEE comparisons: NaNs are unordered, the two zeros equal.
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return false;
    if (a.IsZero() && b.IsZero()) return true;
    return a.signExponent_ == b.signExponent_ && a.significand_ == b.significand_;
  }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) { return Less(a, b); }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return Less(b, a); }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) { return Less(a, b) || a == b; }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return Less(b, a) || a == b; }

  // |x|.
  friend constexpr SoftExtended Abs(SoftExtended x) {
    return FromBits(static_cast<std::uint16_t>(x.signExponent_ & kExponentMask), x.significand_);
  }
  // x rounded to an integer, to nearest with ties to even (rint).
  friend constexpr SoftExtended RoundToInteger(SoftExtended x) { return x.Rounded(); }
  // x * 2^n, rounded once (ldexp).
  friend constexpr SoftExtended ScaleByPowerOfTwo(SoftExtended x, int n) { return x.Scaled(n); }
  friend constexpr bool IsNaN(SoftExtended x) { return x.IsNaN(); }

 private:
  friend class SoftDivisor;

  // Half a unit in the last place, as the bits below a significand.
  static constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

  // A finite nonzero value as significand * 2^(exponent - 63), the
  // significand's top bit set (subnormals are normalized here).
  struct Unpacked {
    bool negative = false;
    int exponent = 0;
    std::uint64_t significand = 0;
  };

  // a < b: false when either is a NaN or both are zeros.
  static constexpr bool Less(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN() || (a.IsZero() && b.IsZero())) return false;
    if (a.Negative() != b.Negative()) return a.Negative();
    // Same sign: the exponent field, then the significand, order magnitudes.
    const SoftExtended& small = a.Negative() ? b : a;
    const SoftExtended& large = a.Negative() ? a : b;
    const std::uint16_t smallField = small.ExponentField();
    const std::uint16_t largeField = large.ExponentField();
    return smallField < largeField ||
           (smallField == largeField && small.significand_ < large.significand_);
  }

  constexpr std::uint16_t ExponentField() const {
    return static_cast<std::uint16_t>(signExponent_ & kExponentMask);
  }

  constexpr Unpacked Unpack() const {
    const int field = ExponentField();
    if (IsNormal()) [[likely]] {
      return Unpacked{Negative(), field - kBias, significand_};
    }
    // The exponent field 0 stands for the exponent of field 1 (subnormals).
    const int exponent = (field == 0 ? 1 : field) - kBias;
    const int zeros = std::countl_zero(significand_);
    return Unpacked{Negative(), exponent - zeros, significand_ << zeros};
  }

  static constexpr SoftExtended Zero(bool negative) {
    return FromBits(negative ? kSignBit : std::uint16_t{0}, 0);
  }

  // value = (significand + rest / 2^64) * 2^(exponent - 63), the
  // significand's top bit set: rounded once to the format, to nearest with
  // ties to even, subnormal or infinite where the exponent asks.
  static constexpr SoftExtended Round(bool negative, int exponent, std::uint64_t significand,
                                      std::uint64_t rest) {
    const int field = exponent + kBias;
    if (field <= 0 || field >= kExponentMask - 1) [[unlikely]] {
      return RoundOutsideNormal(negative, field, significand, rest);
    }
    // A normal result, still normal when rounding carries out of the top bit.
    const bool up = rest > kHalf || (rest == kHalf && (significand & 1U) != 0);
    significand += up ? 1U : 0U;
    const bool carried = significand == 0;
    return FromBits(static_cast<std::uint16_t>((negative ? kSignBit : 0U) |
                                               static_cast<unsigned>(field + (carried ? 1 : 0))),
                    significand | (carried ? kIntegerBit : 0U));
  }

  // Round where the exponent field is 0 or below (subnormal, or nothing
  // left) or 0x7FFE and up (infinite, or on the edge of it).
  static constexpr SoftExtended RoundOutsideNormal(bool negative, int field,
                                                   std::uint64_t significand, std::uint64_t rest) {
    const std::uint16_t sign = negative ? kSignBit : std::uint16_t{0};
    if (field >= kExponentMask) return Infinity(negative);
    if (field <= 0) {
      const wide::U128 shifted = wide::ShiftRightSticky(wide::U128{significand, rest}, 1 - field);
      significand = shifted.hi;
      rest = shifted.lo;
      field = 0;
    }
    if (rest > kHalf || (rest == kHalf && (significand & 1U) != 0)) {
      ++significand;
      if (significand == 0) {  // carried out of the top bit
        significand = kIntegerBit;
        if (++field == kExponentMask) return Infinity(negative);
      } else if (field == 0 && significand == kIntegerBit) {
        field = 1;  // a subnormal rounded up to the smallest normal number
      }
    }
    return FromBits(static_cast<std::uint16_t>(sign | static_cast<std::uint16_t>(field)),
                    significand);
  }

  // The NaN that an operation with a NaN operand gives, as the x87 chooses:
  // a quiet one before a signalling one, else the larger significand; quiet.
  static constexpr SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
    SoftExtended chosen = a.IsNaN() ? a : b;
    if (a.IsNaN() && b.IsNaN()) {
      const bool aQuiet = (a.significand_ & kQuietBit) != 0;
      const bool bQuiet = (b.significand_ & kQuietBit) != 0;
      if (aQuiet != bQuiet) {
        chosen = aQuiet ? a : b;
      } else {
        chosen = a.significand_ >= b.significand_ ? a : b;
      }
    }
    chosen.significand_ |= kQuietBit;
    return chosen;
  }

  static constexpr SoftExtended Sum(SoftExtended a, SoftExtended b, bool subtract) {
    if (subtract) b = -b;
    if (!a.IsNormal() || !b.IsNormal()) [[unlikely]] {
      return SpecialSum(a, b, subtract);
    }
    return NonzeroSum(a, b);
  }

  // Sums with a zero, infinite, NaN or subnormal operand (b already negated
  // for a difference).
  static constexpr SoftExtended SpecialSum(SoftExtended a, SoftExtended b, bool subtract) {
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, subtract ? -b : b);
    if (a.IsInfinity() || b.IsInfinity()) {
      if (a.IsInfinity() && b.IsInfinity() && a.Negative() != b.Negative()) return Indefinite();
      return a.IsInfinity() ? a : b;
    }
    if (b.IsZero()) {
      // -0 + -0 is -0; every other sum of two zeros is +0.
      return a.IsZero() ? Zero(a.Negative() && b.Negative()) : a;
    }
    if (a.IsZero()) return b;
    return NonzeroSum(a, b);
  }

  static constexpr SoftExtended NonzeroSum(SoftExtended a, SoftExtended b) {
    Unpacked x = a.Unpack();
    Unpacked y = b.Unpack();
    if (y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand)) {
      const Unpacked larger = y;
      y = x;
      x = larger;
    }
    const wide::U128 big{x.significand, 0};
    const wide::U128 small =
        wide::ShiftRightSticky(wide::U128{y.significand, 0}, x.exponent - y.exponent);
    if (x.negative == y.negative) {
      bool carry = false;
      wide::U128 sum = wide::Add(big, small, carry);
      int exponent = x.exponent;
      if (carry) {
        sum = wide::ShiftRightSticky(sum, 1);
        sum.hi |= kIntegerBit;
        ++exponent;
      }
      return Round(x.negative, exponent, sum.hi, sum.lo);
    }
    wide::U128 difference = wide::Subtract(big, small);
    if (difference.hi == 0 && difference.lo == 0) return Zero(false);
    const int zeros = wide::CountLeadingZeros(difference);
    difference = wide::ShiftLeft(difference, zeros);
    return Round(x.negative, x.exponent - zeros, difference.hi, difference.lo);
  }

  static constexpr SoftExtended Product(SoftExtended a, SoftExtended b) {
    const bool negative = a.Negative() != b.Negative();
    if (!a.IsNormal() || !b.IsNormal()) [[unlikely]] {
      if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
      if (a.IsInfinity() || b.IsInfinity()) {
        if (a.IsZero() || b.IsZero()) return Indefinite();
        return Infinity(negative);
      }
      if (a.IsZero() || b.IsZero()) return Zero(negative);
    }
    const Unpacked x = a.Unpack();
    const Unpacked y = b.Unpack();
    const wide::U128 product = wide::Multiply(x.significand, y.significand);  // in [2^126, 2^128)
    // Shifted left one place when its top bit is clear.
    const bool top = (product.hi & kIntegerBit) != 0;
    const std::uint64_t hi = top ? product.hi : (product.hi << 1) | (product.lo >> 63);
    const std::uint64_t lo = top ? product.lo : product.lo << 1;
    return Round(negative, x.exponent + y.exponent + (top ? 1 : 0), hi, lo);
  }

  // a / b, the quotient of significands computed by divide(hi, lo, y) for
  // (hi * 2^64 + lo) / y.significand (y being b unpacked).
  template <class Divide>
  static constexpr SoftExtended QuotientBy(SoftExtended a, SoftExtended b, Divide divide) {
    const bool negative = a.Negative() != b.Negative();
    if (!a.IsNormal() || !b.IsNormal()) [[unlikely]] {
      if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
      if (a.IsInfinity()) return b.IsInfinity() ? Indefinite() : Infinity(negative);
      if (b.IsInfinity()) return Zero(negative);
      if (b.IsZero()) return a.IsZero() ? Indefinite() : Infinity(negative);
      if (a.IsZero()) return Zero(negative);
    }
    const Unpacked x = a.Unpack();
    const Unpacked y = b.Unpack();
    // A quotient of 64 bits in [2^63, 2^64): x * 2^63 / y when x >= y, else
    // x * 2^64 / y.
    const bool atLeast = x.significand >= y.significand;
    const wide::QuotientRemainder division =
        divide(atLeast ? x.significand >> 1 : x.significand, atLeast ? x.significand << 63 : 0, y);
    // The remainder against half the divisor: above, at or below the half.
    const std::uint64_t r = division.remainder;
    const std::uint64_t other = y.significand - r;
    std::uint64_t rest = r > other ? std::uint64_t{3} << 62 : std::uint64_t{1} << 63;
    if (r < other) rest = r != 0 ? 1U : 0U;
    return Round(negative, x.exponent - y.exponent - (atLeast ? 0 : 1), division.quotient, rest);
  }

  static constexpr SoftExtended Quotient(SoftExtended a, SoftExtended b) {
    return QuotientBy(a, b, [](std::uint64_t hi, std::uint64_t lo, const Unpacked& y) {
      return wide::Divide(hi, lo, y.significand);
    });
  }

  constexpr SoftExtended Rounded() const {
    if (IsNaN()) return PropagateNaN(*this, *this);
    if (IsInfinity() || IsZero()) return *this;
    const Unpacked x = Unpack();
    if (x.exponent >= 63) return *this;  // no fraction bits
    if (x.exponent < -1) return Zero(x.negative);
    if (x.exponent == -1) {  // in [0.5, 1): 0.5 goes to the even 0
      return x.significand > kIntegerBit ? SoftExtended(x.negative ? -1 : 1) : Zero(x.negative);
    }
    const int fractionBits = 63 - x.exponent;  // 1..63
    const std::uint64_t unit = std::uint64_t{1} << fractionBits;
    const std::uint64_t fraction = x.significand & (unit - 1);
    const std::uint64_t half = unit >> 1;
    std::uint64_t whole = x.significand >> fractionBits;
    if (fraction > half || (fraction == half && (whole & 1U) != 0)) ++whole;
    // At most 2^63: exact.
    const SoftExtended magnitude(whole);
    return x.negative ? -magnitude : magnitude;
  }

  constexpr SoftExtended Scaled(int n) const {
    if (IsNaN()) return PropagateNaN(*this, *this);
    if (IsInfinity() || IsZero()) return *this;
    const Unpacked x = Unpack();
    // Beyond this any finite value overflows or vanishes.
    constexpr int kFar = 1 << 16;
    const int step = n > kFar ? kFar : (n < -kFar ? -kFar : n);
    return Round(x.negative, x.exponent + step, x.significand, 0);
  }

  constexpr std::int64_t ToInt64() const {
    constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
    if (IsNaN() || IsInfinity()) return kIndefinite;
    if (IsZero()) return 0;
    const Unpacked x = Unpack();
    if (x.exponent < 0) return 0;
    if (x.exponent >= 63) return kIndefinite;  // -2^63 itself is this value too
    const std::uint64_t magnitude = x.significand >> (63 - x.exponent);
    const auto value = static_cast<std::int64_t>(magnitude);
    return x.negative ? -value : value;
  }

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

// A divisor made ready for many quotients: a / SoftDivisor(b) is a / b bit
// for bit, with its significand's reciprocal computed once, so that each
// quotient takes two products where a / b divides twice.
class SoftDivisor {
 public:
  constexpr SoftDivisor() = default;
  constexpr explicit SoftDivisor(SoftExtended b) : value_(b) {
    if (!b.IsZero() && b.ExponentField() != SoftExtended::kExponentMask) {  // finite, not zero
      significand_ = b.Unpack().significand;
      reciprocal_ = wide::Reciprocal(significand_);
    }
  }
  constexpr SoftExtended Value() const { return value_; }
  // Whether made from a finite divisor other than zero (not one made by
  // default). (A reciprocal is never 0.)
  constexpr bool Ready() const { return reciprocal_ != 0; }

  friend constexpr SoftExtended operator/(SoftExtended a, const SoftDivisor& b) {
    return b.Quotient(a);
  }

 private:
  constexpr SoftExtended Quotient(SoftExtended a) const {
    return SoftExtended::QuotientBy(
        a, value_, [this](std::uint64_t hi, std::uint64_t lo, const SoftExtended::Unpacked&) {
          return wide::DivideByReciprocal(hi, lo, significand_, reciprocal_);
        });
  }

  SoftExtended value_;
  std::uint64_t significand_ = 0;
  std::uint64_t reciprocal_ = 0;
};

constexpr SoftExtended::operator double() const {
  const std::uint64_t sign = Negative() ? std::uint64_t{1} << 63 : 0U;
  constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7FF} << 52;
  const int exponent = ExponentField() - kBias;
  if (IsNormal() && exponent >= -1022 && exponent <= 1023) [[likely]] {
    // A normal double, or infinite when rounding carries beyond the largest:
    // 53 bits kept, rounded by the 11 below them (as below).
    constexpr std::uint64_t kDroppedHalf = std::uint64_t{1} << 10;
    const std::uint64_t dropped = significand_ & ((kDroppedHalf << 1) - 1);
    std::uint64_t bits = significand_ >> 11;
    if (dropped > kDroppedHalf || (dropped == kDroppedHalf && (bits & 1U) != 0)) ++bits;
    bits += static_cast<std::uint64_t>(exponent + 1022) << 52;
    return BitCast<double>(sign | (bits < kInfinityBits ? bits : kInfinityBits));
  }
  if (IsNaN()) {
    const std::uint64_t payload = (significand_ >> 11) & ((std::uint64_t{1} << 52) - 1);
    return BitCast<double>(sign | kInfinityBits | (std::uint64_t{1} << 51) | payload);
  }
  if (IsInfinity()) return BitCast<double>(sign | kInfinityBits);
  if (IsZero()) return BitCast<double>(sign);
  const Unpacked x = Unpack();
  if (x.exponent > 1023) return BitCast<double>(sign | kInfinityBits);
  // Keep 53 bits, or fewer for a subnormal double (exponent below -1022).
  const int drop = x.exponent >= -1022 ? 11 : 11 + (-1022 - x.exponent);
  const wide::U128 kept = wide::ShiftRightSticky(wide::U128{x.significand, 0}, drop);
  std::uint64_t bits = kept.hi;
  if (kept.lo > kHalf || (kept.lo == kHalf && (bits & 1U) != 0)) ++bits;
  // The integer bit lands on the exponent's lowest bit, so adding the
  // exponent field less one carries a rounding overflow into it; for a
  // subnormal double the bits are the number as they stand.
  if (x.exponent >= -1022) {
    bits += static_cast<std::uint64_t>(x.exponent + 1022) << 52;
    if (bits >= kInfinityBits) bits = kInfinityBits;
  }
  return BitCast<double>(sign | bits);
}

}  // namespace numerast

// The limits of the x87 format, as std::numeric_limits<long double> gives
// them where that is the x87 type.
template <>
struct std::numeric_limits<numerast::SoftExtended> {
  using T = numerast::SoftExtended;
  static constexpr bool is_specialized = true;
  static constexpr T min() noexcept { return T::FromBits(0x0001, T::kIntegerBit); }
  static constexpr T max() noexcept { return T::FromBits(0x7FFE, ~std::uint64_t{0}); }
  static constexpr T lowest() noexcept { return -max(); }
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr int radix = 2;
  static constexpr T epsilon() noexcept { return T::FromBits(0x3FC0, T::kIntegerBit); }
  static constexpr T round_error() noexcept { return T::FromBits(0x3FFE, T::kIntegerBit); }
  static constexpr int min_exponent = -16381;
  static constexpr int min_exponent10 = -4931;
  static constexpr int max_exponent = 16384;
  static constexpr int max_exponent10 = 4932;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr std::float_denorm_style has_denorm = std::denorm_present;
  static constexpr bool has_denorm_loss = false;
  static constexpr T infinity() noexcept { return T::Infinity(false); }
  static constexpr T quiet_NaN() noexcept {
    return T::FromBits(T::kExponentMask, T::kIntegerBit | T::kQuietBit);
  }
  static constexpr T signaling_NaN() noexcept {
    return T::FromBits(T::kExponentMask, T::kIntegerBit | (T::kQuietBit >> 1));
  }
  static constexpr T denorm_min() noexcept { return T::FromBits(0, 1); }
  static constexpr bool is_iec559 = true;
  static constexpr bool is_bounded = true;
  static constexpr bool is_modulo = false;
  static constexpr bool traps = false;
  static constexpr bool tinyness_before = false;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
};
