// The bits of one trivially copyable value as another type of the same size.
// Some standard libraries the engine is built with (Emscripten's libc++) lack
// std::bit_cast; the compilers' builtin does the same, also in constant
// expressions.
#pragma once

#include <type_traits>

namespace numerast {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace numerast
