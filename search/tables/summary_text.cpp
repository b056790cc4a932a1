/*
 * Puts the figures of a table summary into one line of text, with the time taken last, in the form
 * SecondsText gives.
 */
#include "search/summary_text.h"

#include <cstdio>

namespace numerast {

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", seconds);
  return text;
}

std::string TableSummaryText(const TableSummary& summary, std::int32_t from, std::int32_t to,
                             double seconds) {
  // Widened before subtracting: the range -2147483648 to 2147483647 holds 4294967296 targets, more
  // than 32 bits can count.
  std::string text = std::to_string(summary.reached) + " of " +
                     std::to_string(std::int64_t{to} - from + 1) + " targets reached";
  text += ", smallest positive target not reached: ";
  text += summary.smallestPositiveUnreached ? std::to_string(*summary.smallestPositiveUnreached)
                                            : std::string("none in the range");
  if (summary.mostWays) {
    text += ", most ways: " + std::to_string(summary.mostWays->target) + " (" +
            std::to_string(summary.mostWays->count) + " lines)";
  }
  return text + ", " + SecondsText(seconds);
}

}  // namespace numerast
