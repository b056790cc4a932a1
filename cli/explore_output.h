// How numerast-solve writes what its exploring options find: result lines in
// the three formats and the summaries (table rows and unreached targets:
// search/table_format.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/line_value.h"
#include "search/table_format.h"
#include "search/target_table.h"

namespace numerast {

// TARGET as written: a whole number, or a range FROM..TO (FROM <= TO).
struct TargetSpec {
  std::int32_t from = 0;
  std::int32_t to = 0;
  bool range = false;  // FROM..TO; otherwise from == to is the target
};

// Reads TARGET; the message for the user when it is neither a 32-bit whole
// number nor a range of two with FROM <= TO.
std::optional<TargetSpec> ReadTargetSpec(std::string_view text, std::string& problem);

// The summary line of a run (without "numerast-solve: " and newline).
std::string RunSummaryText(std::uint64_t lines, std::uint64_t approx, std::uint64_t tried,
                           double seconds);

// The note on stderr when nothing reaches target: the nearest reached
// targets (none when nothing is reached at all).
std::string NearestNote(std::int32_t target, const std::vector<std::int32_t>& nearest);

}  // namespace numerast
