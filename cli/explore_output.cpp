/*
 * Reads the TARGET argument into a range and words the run's summary and the note for an unreached
 * target. Nothing is printed or kept here: texts go back to the caller, a failed read's message
 * through its string.
 */
#include "cli/explore_output.h"

#include <vector>

#include "cli/solve_command.h"
#include "search/summary_text.h"

namespace numerast {

std::optional<TargetSpec> ReadTargetSpec(std::string_view text, std::string& problem) {
  const std::size_t dots = text.find("..");
  if (dots == std::string_view::npos) {
    if (const auto target = ParseDecimalInt32(text)) return TargetSpec{*target, *target, false};
  } else {
    const auto from = ParseDecimalInt32(text.substr(0, dots));
    const auto to = ParseDecimalInt32(text.substr(dots + 2));
    // A reversed range such as 9..3 gets its own message; an end that does not parse falls through
    // to the general one below, as a bad single number does.
    if (from && to) {
      if (*from <= *to) return TargetSpec{*from, *to, true};
      problem = "TARGET FROM..TO needs FROM at most TO";
      return std::nullopt;
    }
  }
  problem =
      "TARGET must be a whole number, or a range FROM..TO of them, from -2147483648 to "
      "2147483647";
  return std::nullopt;
}

std::string RunSummaryText(std::uint64_t lines, std::uint64_t approx, std::uint64_t tried,
                           double seconds) {
  return std::to_string(lines) + (lines == 1 ? " line" : " lines") + " (" + std::to_string(approx) +
         " only within the tolerance), " + std::to_string(tried) +
         (tried == 1 ? " expression" : " expressions") + " tried, " + SecondsText(seconds);
}

std::string NearestNote(std::int32_t target, const std::vector<std::int32_t>& nearest) {
  std::string note = "nothing reaches " + std::to_string(target) + "; ";
  if (nearest.empty()) return note + "nothing reaches any other target either";
  note += "nearest: " + std::to_string(nearest.front());
  // Of two or more entries only the first and last are named.
  if (nearest.size() > 1) note += " and " + std::to_string(nearest.back());
  return note;
}

}  // namespace numerast
