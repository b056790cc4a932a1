// The engine's extended-precision number: sign, 15-bit exponent, 64-bit
// significand, every operation rounded once, to nearest with ties to even.
//
// Where long double is the x87 type (GCC and Clang on x86, MinGW-w64) it is
// long double, at no cost; elsewhere (arm64, where long double is a 128-bit
// quad, or MSVC, where it is a double) it is SoftExtended, the same format in
// software, so that every platform computes the same values bit for bit.
// Building with NUMERAST_SOFT_EXTENDED defined uses the software type on x86
// too.
//
// Engine code writes every extended value as Extended, constants as
// Extended{n} or quotients of them (never long double literals), and the few
// operations beside + - * / and the comparisons through the functions below.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

#include "search/arithmetic/soft_extended.h"

namespace numerast {

// Whether long double is the x87 extended type: the same significand and
// exponent range (m68k's extended type has one more exponent below).
inline constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::radix == 2 &&
                                         std::numeric_limits<long double>::digits == 64 &&
                                         std::numeric_limits<long double>::max_exponent == 16384 &&
                                         std::numeric_limits<long double>::min_exponent == -16381;

#if defined(NUMERAST_SOFT_EXTENDED) && NUMERAST_SOFT_EXTENDED
inline constexpr bool kHardwareExtended = false;
#else
inline constexpr bool kHardwareExtended = kLongDoubleIsX87;
#endif

using Extended = std::conditional_t<kHardwareExtended, long double, SoftExtended>;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "the search needs the 80-bit extended type (64-bit significand)");
static_assert(std::numeric_limits<Extended>::round_style == std::round_to_nearest);

// The same operations on long double (SoftExtended has its own, beside it).
// |x|.
inline long double Abs(long double x) { return std::fabs(x); }
// x rounded to an integer, to nearest with ties to even.
inline long double RoundToInteger(long double x) { return std::rint(x); }
// x * 2^n, rounded once.
inline long double ScaleByPowerOfTwo(long double x, int n) { return std::ldexp(x, n); }
inline bool IsNaN(long double x) { return std::isnan(x); }

}  // namespace numerast
