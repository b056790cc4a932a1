#include "search/summary_text.h"

#include <cstdio>

namespace numerast {

std::string GroupedNumber(std::int64_t value, const NumberStyle& style) {
  // The magnitude as unsigned, so that the lowest value has one too.
  const std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += style.groupSeparator;
    text += digits[i];
  }
  return text;
}

std::string SecondsText(double seconds, const NumberStyle& style) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", seconds);
  std::string result = text;
  if (const std::size_t point = result.find('.'); point != std::string::npos)
    result.replace(point, 1, style.decimalPoint);
  return result;
}

std::string TableSummaryText(const TableSummary& summary, std::int32_t from, std::int32_t to,
                             double seconds, const NumberStyle& style) {
  const auto number = [&style](std::int64_t value) { return GroupedNumber(value, style); };
  std::string text = number(static_cast<std::int64_t>(summary.reached)) + " of " +
                     number(std::int64_t{to} - from + 1) + " targets reached";
  text += ", smallest positive target not reached: ";
  text += summary.smallestPositiveUnreached ? number(*summary.smallestPositiveUnreached)
                                            : std::string("none in the range");
  if (summary.mostWays) {
    // "target" says which number is the target and which the count.
    text += ", most ways: target " + number(summary.mostWays->target) + " (" +
            number(static_cast<std::int64_t>(summary.mostWays->count)) + " lines)";
  }
  return text + ", " + SecondsText(seconds, style);
}

}  // namespace numerast
