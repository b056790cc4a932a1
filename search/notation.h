// How a listed line is written: fully parenthesised, as the search lists it,
// or in the usual notation with the fewest brackets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numerast {

enum class Brackets : std::uint8_t {
  Full,     // every operation in its own brackets: "(((-(1+2))+3)*456)"
  Minimal,  // the usual notation: "(-(1+2)+3)*456"
};

// "full" or "minimal"; nothing for any other text.
std::optional<Brackets> BracketsNamed(std::string_view name);

// A line as the search lists it (a number, "(" line sign line ")", or
// "(-" line ")" for the leading minus) in the usual notation: ^ before * and
// /, those before + and -, equal ranks from left to right but ^ from the
// right (2^3^2 is 2^(3^2); (-2)^2 and (2^3)^2 keep their brackets), the leading minus as a sign in
// front (read as 0 minus what follows it), and only the brackets that keep
// the line's exact value and its grouping where the grouping matters:
// a+(b+c), a+(b-c), a*(b*c) and a*(b/c) lose theirs, a-(b+c), a-(b-c),
// a/(b*c) and a/(b/c) keep them, and (-a)*b is written -a*b. The numbers
// keep their order and their leading zeros. Any other text comes back as it
// is.
std::string MinimalBrackets(std::string_view line);

// The line in the notation asked for.
std::string LineIn(Brackets brackets, std::string_view line);

}  // namespace numerast
