// The lines that sum up a run or a table, the same in every front end.
#pragma once

#include <cstdint>
#include <string>

#include "search/target_table.h"

namespace numerast {

// "0.042 s".
std::string SecondsText(double seconds);

// The summary of a table of from..to that took seconds: "7 of 11 targets
// reached, smallest positive target not reached: 3, most ways: 2 (5 lines),
// 1.500 s".
std::string TableSummaryText(const TableSummary& summary, std::int32_t from, std::int32_t to,
                             double seconds);

}  // namespace numerast
