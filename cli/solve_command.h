// The command line of numerast-solve, read into settings or into a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/explore_output.h"
#include "search/notation.h"
#include "search/split_search.h"

namespace numerast {

// The command's exit statuses.
inline constexpr int kExitSearched = 0;  // the search ran (also with no hits), or help or version
inline constexpr int kExitFailed = 1;  // the run could not finish: its output could not be written
inline constexpr int kExitBadInput = 2;  // the arguments are wrong; one line on stderr says how

struct SolveSettings {
  SearchSettings search;  // the used digits only; the walk only for comparisons
  unsigned threads = 0;   // workers; 0: one per core from seven digits on (the walk: one)

  // Exploring. TARGET as a range FROM..TO asks for a table of its targets
  // (search.target is then unused).
  bool table = false;
  std::int32_t from = 0;
  std::int32_t to = 0;
  bool unreached = false;              // the table lists the targets nothing reaches
  bool nearest = false;                // when nothing hits, the lines of the nearest target reached
  std::optional<OutputFormat> format;  // nothing: lines, or for a table its TSV rows
  bool summary = false;                // one line on stderr at the end
  Brackets brackets = Brackets::Full;  // how every listed line is written

  OutputFormat Format() const {
    return format.value_or(table ? OutputFormat::Tsv : OutputFormat::Lines);
  }
};

// What the command does when it does not search: print text and exit.
struct SolveExit {
  int code = kExitSearched;  // kExitSearched for --help and --version, else kExitBadInput
  std::string out;           // for stdout
  std::string err;           // one line for stderr (without its newline)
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
