/*
 * Checks how ColumnsOf thins a table of targets and counts to a given number of columns over a
 * range. Each case carries the rows, the range and the column count together with the two lists
 * expected back: points kept for targets that have a row, and gaps for targets that have none. One
 * parameterized test runs the whole table and compares both lists element by element, so the right
 * points in the wrong order fail too.
 */
#include "window/ways_columns.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace numerast {

// Stands outside the unnamed namespace because gtest finds it by argument-dependent lookup,
// through the namespace of WaysPoint.
void PrintTo(const WaysPoint& p, std::ostream* os) { *os << p.target << ':' << p.ways; }

namespace {

// Test names from the name of each case.
constexpr auto NameOf = [](const auto& param_info) { return std::string(param_info.param.name); };

// Held in 64 bits because the full range spans 2^32 targets, too many for 32-bit arithmetic.
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

struct ColumnsCase {
  const char* name;
  std::vector<TargetRow> rows;
  std::int64_t first, last, columns;
  std::vector<WaysPoint> reached;
  std::vector<std::int64_t> unreached;
};

void PrintTo(const ColumnsCase& c, std::ostream* os) { *os << c.name; }

class Columns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(Columns, KeepExtremesAndGaps) {
  const ColumnsCase& c = GetParam();
  const WaysColumns columns = ColumnsOf(c.rows, c.first, c.last, c.columns);
  EXPECT_EQ(columns.reached, c.reached);
  EXPECT_EQ(columns.unreached, c.unreached);
}

// In the second case targets 0 to 9 split into columns 0-4 and 5-9. The first has its most, 9, at
// both 1 and 3, so 1 is kept, and its fewest at 2. The 32-bit case has columns 2^30 wide, each
// with a gap.
INSTANTIATE_TEST_SUITE_P(
    Tables, Columns,
    ::testing::Values(
        ColumnsCase{"EveryTargetItsOwnColumn",
                    {{1, 3, "a"}, {2, 5, "b"}, {4, 1, "c"}},
                    0,
                    5,
                    10,
                    {{1, 3}, {2, 5}, {4, 1}},
                    {0, 3, 5}},
        // Fewest and most of each column, in target order; the lowest of
        // equal counts; the first gap of a column.
        ColumnsCase{"SharedColumnsKeepTheirExtremes",
                    {{0, 4, ""},
                     {1, 9, ""},
                     {2, 1, ""},
                     {3, 9, ""},
                     {4, 2, ""},
                     {5, 3, ""},
                     {6, 3, ""},
                     {8, 8, ""},
                     {9, 1, ""}},
                    0,
                    9,
                    2,
                    {{1, 9}, {2, 1}, {8, 8}, {9, 1}},
                    {7}},
        ColumnsCase{
            "AColumnOfEqualCountsGivesOnePoint", {{5, 2, ""}, {6, 2, ""}}, 5, 6, 1, {{5, 2}}, {}},
        ColumnsCase{"RowsOutsideAreLeftOut",
                    {{-5, 2, ""}, {3, 1, ""}, {20, 7, ""}},
                    0,
                    10,
                    1,
                    {{3, 1}},
                    {0}},
        ColumnsCase{"NothingReached", {}, 0, 3, 2, {}, {0, 2}},
        ColumnsCase{"TheWhole32BitRange",
                    {{static_cast<std::int32_t>(kMin), 1, ""}, {0, 5, ""}, {INT32_MAX, 2, ""}},
                    kMin,
                    kMax,
                    4,
                    {{kMin, 1}, {0, 5}, {kMax, 2}},
                    {kMin + 1, -(std::int64_t{1} << 30), 1, std::int64_t{1} << 30}}),
    NameOf);

}  // namespace
}  // namespace numerast
