// How a message quotes what the user typed: on one line, harmless to a
// terminal, and short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace numerast {

// Quotes longer than this many characters are cut, with "..." after them.
inline constexpr std::size_t kMaxQuotedCharacters = 40;

// text with every control character (C0, DEL and C1) and every byte that is
// not part of a UTF-8 character written as \xNN, cut after
// kMaxQuotedCharacters characters.
std::string Printable(std::string_view text);

}  // namespace numerast
