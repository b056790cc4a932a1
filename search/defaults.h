// What a search starts from when nobody has chosen otherwise: the window's
// first settings, and the examples of the command and the tests.
#pragma once

#include <cstdint>
#include <string_view>

namespace numerast {

inline constexpr std::string_view DefaultDigits = "123456";
inline constexpr std::int32_t DefaultDigitCount = 6;
inline constexpr std::int32_t DefaultTarget = 100;

// From this many digits on, a run or a table is shared among one worker per
// core; a shorter one takes a few milliseconds, which more threads would not
// shorten.
inline constexpr int ParallelDigits = 7;

// The targets a table covers when the window's targets window first opens.
inline constexpr std::int32_t DefaultTableFrom = 0;
inline constexpr std::int32_t DefaultTableTo = 1000;

}  // namespace numerast
