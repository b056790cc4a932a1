// The engine's extended-precision number: sign, 15-bit exponent, 64-bit
// significand, every operation rounded once, to nearest with ties to even.
#pragma once

#include <limits>

namespace numerast {

// The x87 extended type, where Extended is that type.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "the search needs the 80-bit extended type (64-bit significand)");
static_assert(std::numeric_limits<Extended>::round_style == std::round_to_nearest);

}  // namespace numerast
