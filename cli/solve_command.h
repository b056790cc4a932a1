// The command line of numerast-solve, read into settings or into a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/split_search.h"

namespace numerast {

struct SolveSettings {
  SearchSettings search;  // the used digits only; the walk only for comparisons
  unsigned threads = 0;   // workers of the fast search; 0: one per core
};

// What the command does when it does not search: print text and exit.
struct SolveExit {
  int code = 0;     // 0 for --help and --version, 2 for bad input
  std::string out;  // for stdout
  std::string err;  // one line for stderr
};

struct SolveCommand {
  std::optional<SolveSettings> settings;  // set when a search is to run
  SolveExit exit;                         // otherwise
};

// Reads args (without the program name).
SolveCommand ParseSolveCommand(const std::vector<std::string>& args);

// A decimal 32-bit signed integer with an optional sign and nothing else.
std::optional<std::int32_t> ParseDecimalInt32(std::string_view text);

}  // namespace numerast
