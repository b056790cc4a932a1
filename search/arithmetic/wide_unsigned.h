// 128-bit unsigned arithmetic in plain 64-bit operations (the compiler's
// 128-bit integers for a product, where the machine multiplies to 128 bits),
// for the software extended type: the few steps it needs, each exact, and
// usable at compile time on any compiler.
#pragma once

#include <bit>
#include <cstdint>

namespace numerast::wide {

// hi * 2^64 + lo.
struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;

  friend constexpr bool operator==(const U128&, const U128&) = default;
};

inline constexpr std::uint64_t kLow32 = 0xFFFF'FFFFU;

// The full product a * b.
constexpr U128 Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
  // One instruction where the machine has it (WebAssembly would call a
  // library routine for it: the four products below are faster there).
  __extension__ using Wide = unsigned __int128;
  const Wide product = static_cast<Wide>(a) * b;
  return U128{static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  const std::uint64_t a0 = a & kLow32;
  const std::uint64_t a1 = a >> 32;
  const std::uint64_t b0 = b & kLow32;
  const std::uint64_t b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0;
  const std::uint64_t p01 = a0 * b1;
  const std::uint64_t p10 = a1 * b0;
  const std::uint64_t p11 = a1 * b1;
  // Each term is below 2^32, so the middle sum cannot overflow.
  const std::uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
  return U128{p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow32)};
#endif
}

// Quotient and remainder of (hi * 2^64 + lo) / d, for a divisor with its top
// bit set and hi < d (so that the quotient fits 64 bits): two steps of long
// division by 32-bit digits, each digit estimated from the divisor's top
// half and corrected at most twice (Knuth's algorithm D). For a single
// quotient it stays the quickest tried where 64-bit division is in hardware
// (x86-64, and WebAssembly under V8 on it): a double's reciprocal corrected
// on 64-bit halves took about twice as long, Reciprocal and
// DivideByReciprocal together about as long; the reciprocal pays only where
// one divisor serves several quotients.
struct QuotientRemainder {
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;
};
constexpr QuotientRemainder Divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const std::uint64_t d1 = d >> 32;
  const std::uint64_t d0 = d & kLow32;
  const std::uint64_t n1 = lo >> 32;
  const std::uint64_t n0 = lo & kLow32;

  std::uint64_t q1 = hi / d1;
  std::uint64_t rest = hi - q1 * d1;
  while (q1 >= kBase || q1 * d0 > kBase * rest + n1) {
    --q1;
    rest += d1;
    if (rest >= kBase) break;
  }
  // The partial remainder is below d, so its value modulo 2^64 is exact.
  const std::uint64_t partial = hi * kBase + n1 - q1 * d;

  std::uint64_t q0 = partial / d1;
  rest = partial - q0 * d1;
  while (q0 >= kBase || q0 * d0 > kBase * rest + n0) {
    --q0;
    rest += d1;
    if (rest >= kBase) break;
  }
  return QuotientRemainder{q1 * kBase + q0, partial * kBase + n0 - q0 * d};
}

// The reciprocal of a divisor d with its top bit set, floor((2^128 - 1) / d)
// - 2^64, with which DivideByReciprocal divides by d in two products and no
// division: for many dividends over one divisor. From an 11-bit estimate
// read in a table by d's top 9 bits, then three Newton steps (21, 34 and 64
// bits) and a last correction (Moller and Granlund, "Improved division by
// invariant integers", 2011), exact for every such d.
namespace detail {
struct ReciprocalTable {
  std::uint16_t entry[256] = {};
};
constexpr ReciprocalTable MakeReciprocalTable() {
  ReciprocalTable table;
  for (unsigned i = 0; i < 256; ++i) {
    table.entry[i] = static_cast<std::uint16_t>(0x7FD00U / (256U + i));
  }
  return table;
}
inline constexpr ReciprocalTable kReciprocalTable = MakeReciprocalTable();
}  // namespace detail

constexpr std::uint64_t Reciprocal(std::uint64_t d) {
  const std::uint64_t v0 = detail::kReciprocalTable.entry[(d >> 55) - 256];
  const std::uint64_t d40 = (d >> 24) + 1;
  const std::uint64_t v1 = (v0 << 11) - ((v0 * v0 * d40) >> 40) - 1;
  const std::uint64_t v2 = (v1 << 13) + ((v1 * ((std::uint64_t{1} << 60) - v1 * d40)) >> 47);
  const std::uint64_t odd = d & 1U;
  const std::uint64_t e = ((v2 >> 1) & (0 - odd)) - v2 * ((d >> 1) + odd);
  const std::uint64_t v3 = (v2 << 31) + (Multiply(v2, e).hi >> 1);
  const U128 p = Multiply(v3, d);
  const std::uint64_t lo = p.lo + d;
  return v3 - (p.hi + d + (lo < p.lo ? 1U : 0U));
}

// (hi * 2^64 + lo) / d as Divide gives it, with v = Reciprocal(d).
constexpr QuotientRemainder DivideByReciprocal(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                                               std::uint64_t v) {
  const U128 p = Multiply(v, hi);
  const std::uint64_t low = p.lo + lo;
  std::uint64_t q = p.hi + hi + 1 + (low < p.lo ? 1U : 0U);
  std::uint64_t r = lo - q * d;
  // One too big about half the time (no branch: it would be mispredicted),
  // one too small rarely.
  const std::uint64_t over = r > low ? 1U : 0U;
  q -= over;
  r += d & (0 - over);
  if (r >= d) [[unlikely]] {
    ++q;
    r -= d;
  }
  return QuotientRemainder{q, r};
}

// x shifted right by n >= 0 bits, with the bits shifted out ORed into the
// lowest bit ("sticky"), so that rounding still sees whether any were set.
constexpr U128 ShiftRightSticky(U128 x, int n) {
  if (n == 0) return x;
  if (n < 64) {
    const bool lost = (x.lo << (64 - n)) != 0;
    return U128{x.hi >> n, (x.hi << (64 - n)) | (x.lo >> n) | (lost ? 1U : 0U)};
  }
  if (n < 128) {
    const std::uint64_t lostBits = n == 64 ? x.lo : (x.lo | (x.hi << (128 - n)));
    return U128{0, (n == 64 ? x.hi : x.hi >> (n - 64)) | (lostBits != 0 ? 1U : 0U)};
  }
  return U128{0, (x.hi | x.lo) != 0 ? 1U : 0U};
}

// x shifted left by 0 <= n < 128 bits.
constexpr U128 ShiftLeft(U128 x, int n) {
  if (n == 0) return x;
  if (n < 64) return U128{(x.hi << n) | (x.lo >> (64 - n)), x.lo << n};
  return U128{x.lo << (n - 64), 0};
}

constexpr int CountLeadingZeros(U128 x) {
  return x.hi != 0 ? std::countl_zero(x.hi) : 64 + std::countl_zero(x.lo);
}

constexpr U128 Add(U128 a, U128 b, bool& carry) {
  const std::uint64_t lo = a.lo + b.lo;
  const std::uint64_t lowCarry = lo < a.lo ? 1U : 0U;
  const std::uint64_t hi = a.hi + b.hi + lowCarry;
  carry = hi < a.hi || (hi == a.hi && lowCarry != 0);
  return U128{hi, lo};
}

// a - b for a >= b.
constexpr U128 Subtract(U128 a, U128 b) {
  const std::uint64_t borrow = a.lo < b.lo ? 1U : 0U;
  return U128{a.hi - b.hi - borrow, a.lo - b.lo};
}

}  // namespace numerast::wide
