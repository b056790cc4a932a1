/*
 * Checks the text made for numbers, seconds and the table summary, in the default English style
 * and in styles passed in. A NumberStyle holds the thousands separator first and the decimal mark
 * second.
 */
#include "search/summary_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace numerast {
namespace {

TEST(SummaryText, GroupsThousands) {
  const NumberStyle german{".", ","};
  // 999 and 1000 lie on either side of the first separator. The smallest 64-bit value has no
  // positive counterpart in its type, so simply negating it would overflow.
  const struct {
    std::int64_t value;
    const char* english;
    const char* german;
  } cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1,000", "1.000"},
      {-1000, "-1,000", "-1.000"},
      {167372, "167,372", "167.372"},
      {std::numeric_limits<std::int32_t>::min(), "-2,147,483,648", "-2.147.483.648"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808",
       "-9.223.372.036.854.775.808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GroupedNumber(c.value), c.english);
    EXPECT_EQ(GroupedNumber(c.value, german), c.german);
  }
  // Three decimals are written, so the comma here is the decimal mark, not a separator.
  EXPECT_EQ(SecondsText(1.5, german), "1,500 s");
}

// The most ways name their target as a target, and every number of the line
// is written in the style asked for.
TEST(SummaryText, TableSummaryWording) {
  // The range counts both ends: 100000 - (-1000) + 1 = 101,001 targets.
  TableSummary summary;
  summary.reached = 1001;
  summary.smallestPositiveUnreached = 8312;
  summary.mostWays = TargetRow{0, 167372, "(1-1)"};
  EXPECT_EQ(TableSummaryText(summary, -1000, 100000, 12.25),
            "1,001 of 101,001 targets reached, smallest positive target not reached: 8,312, most "
            "ways: target 0 (167,372 lines), 12.250 s");
  EXPECT_EQ(TableSummaryText(summary, -1000, 100000, 12.25, {"\u00a0", ","}),
            "1\u00a0001 of 101\u00a0001 targets reached, smallest positive target not reached: "
            "8\u00a0312, most ways: target 0 (167\u00a0372 lines), 12,250 s");
}

}  // namespace
}  // namespace numerast
