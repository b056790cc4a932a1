// The lines that sum up a run or a table, the same in every front end.
#pragma once

#include <cstdint>
#include <string>

#include "search/target_table.h"

namespace numerast {

// How whole numbers and seconds are written. The command has no locale and
// writes English: "167,372" and "1.500 s"; the window passes its locale's
// separators.
struct NumberStyle {
  std::string groupSeparator = ",";  // between groups of three digits
  std::string decimalPoint = ".";
};

// "-2,147,483,648" with the default style.
std::string GroupedNumber(std::int64_t value, const NumberStyle& style = {});

// "0.042 s".
std::string SecondsText(double seconds, const NumberStyle& style = {});

// The summary of a table of from..to that took seconds: "7 of 11 targets
// reached, smallest positive target not reached: 3, most ways: target 2
// (5 lines), 1.500 s".
std::string TableSummaryText(const TableSummary& summary, std::int32_t from, std::int32_t to,
                             double seconds, const NumberStyle& style = {});

}  // namespace numerast
