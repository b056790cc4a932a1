// Target tables against single runs: for every target of a range, a row
// exactly when the run lists lines, with their number and the first line.
#include "search/target_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "exact_reference.h"
#include "line_check.h"
#include "recording_host.h"
#include "search/candidates.h"
#include "search/table_view.h"
#include "search/tables/run_index.h"

namespace numerast {
namespace {

using Lines = std::vector<std::string>;

// Does one run for one target and returns the lines it listed, in run order; the tables are
// measured against these. The digit count comes from the string, so the run uses the whole of it.
// The full-list switch belongs to the host, not to the rules.
Lines RunWith(const std::string& digits, std::int32_t target, const Rules& rules, bool fullList) {
  SearchState state;
  state.DigitCount = static_cast<std::int32_t>(digits.size());
  state.Target = target;
  testing::RecordingHost host;
  host.fullList = fullList;
  StartRun(state, host, digits, OrderSearch::Fast, rules);
  return host.results;
}

struct TableCase {
  const char* digits;
  std::int32_t from;
  std::int32_t to;
  Rules rules;
  bool fullList = false;
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.digits << " " << c.from << ".." << c.to << (c.rules.exact ? " exact" : "")
      << (c.rules.leadingMinus ? "" : " no leading minus") << " signs " << int{c.rules.signs}
      << (c.rules.uncut ? " uncut" : "") << (c.fullList ? " full list" : "");
}

class TableRows : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableRows, AreTheCountsAndFirstLinesOfSingleRuns) {
  const TableCase& c = GetParam();
  TableRequest request;
  request.digits = c.digits;
  request.from = c.from;
  request.to = c.to;
  request.rules = c.rules;
  request.fullList = c.fullList;
  // Two workers share the table, while the runs it is compared with are made one at a time, so an
  // order that depended on the split would show in the first lines.
  request.threads = 2;
  const TargetTable table = ComputeTargetTable(request);
  EXPECT_FALSE(table.stopped);
  // A cursor over the rows, which are in ascending target order: it moves on when a run lists
  // lines. A missing row shows as a wrong target, a surplus one as a wrong target or as rows left
  // over at the end.
  std::size_t row = 0;
  // Counted in 64 bits, so the loop would end even with to at the highest 32-bit value.
  for (std::int64_t t = c.from; t <= c.to; ++t) {
    const auto target = static_cast<std::int32_t>(t);
    const Lines lines = RunWith(c.digits, target, c.rules, c.fullList);
    if (lines.empty()) continue;
    ASSERT_LT(row, table.rows.size()) << "no row for " << target;
    EXPECT_EQ(table.rows[row].target, target);
    EXPECT_EQ(table.rows[row].count, lines.size()) << target;
    EXPECT_EQ(table.rows[row].line, lines.front()) << target;
    ++row;
  }
  EXPECT_EQ(row, table.rows.size()) << "rows for targets that nothing hits";
}

// Rules are filled by position: exact, leadingMinus, signs, uncut. In signs the bits from the
// lowest stand for +, -, * and /, so 0b0011 allows + and -, and 0b1000 allows / alone.
Rules Signs(SignSet signs, bool leadingMinus = true) { return Rules{false, leadingMinus, signs}; }
Rules Exact(bool leadingMinus = true, SignSet signs = AllSigns) {
  return Rules{true, leadingMinus, signs};
}
Rules Uncut(bool exact = false, bool leadingMinus = true, SignSet signs = AllSigns) {
  return Rules{exact, leadingMinus, signs, true};
}

INSTANTIATE_TEST_SUITE_P(
    Tolerance, TableRows,
    ::testing::Values(TableCase{"123456", -40, 120, Rules{}},
                      TableCase{"102030", -20, 20, Rules{}},        // divisions by zero
                      TableCase{"123456", -20, 60, Rules{}, true},  // natural orders only
                      TableCase{"9087", -100, 100, Signs(AllSigns, false)},
                      TableCase{"12345", -60, 60, Signs(0b0011)},  // + and -
                      TableCase{"505050", -30, 30, Signs(0b1100, false)},
                      TableCase{"1234567", 0, 3, Rules{}},  // 1/234567 is within 1e-5 of 0
                      TableCase{"5", -6, 6, Rules{}}, TableCase{"0", -1, 1, Rules{}},
                      TableCase{"07", -8, 8, Signs(0b0100)}));

// Division alone cannot turn nonzero digits into exactly 0, so the last case has no row for 0,
// whereas the tolerance accepts 1/234567 as 0.
INSTANTIATE_TEST_SUITE_P(Exact, TableRows,
                         ::testing::Values(TableCase{"12345", -40, 60, Exact()},
                                           TableCase{"10203", -12, 12, Exact(false)},
                                           TableCase{"123456", -12, 30, Exact(), true},
                                           TableCase{"2468", -30, 30, Exact(true, 0b1010)},
                                           TableCase{"1234567", 0, 2, Exact(true, 0b1000)}));

// The digits left uncut count as an expression, the first of the run: 0 is
// reached by 0 and then by (-0), 100 by 100 and by nothing else.
INSTANTIATE_TEST_SUITE_P(
    Uncut, TableRows,
    ::testing::Values(TableCase{"0", -1, 1, Uncut()}, TableCase{"0", -1, 1, Uncut(true)},
                      TableCase{"0", 0, 0, Uncut(), true}, TableCase{"100", 90, 110, Uncut()},
                      TableCase{"100", -110, 110, Uncut(true, false)},
                      TableCase{"123", 100, 130, Uncut(false, true, 0b0001), true},
                      TableCase{"1234567", 1234560, 1234570, Uncut(true, false)},
                      TableCase{"12345", -60, 60, Uncut()}));

TableRequest Request(const char* digits, std::int32_t from, std::int32_t to, Rules rules = {}) {
  TableRequest request;
  request.digits = digits;
  request.from = from;
  request.to = to;
  request.rules = rules;
  return request;
}

// The whole 32-bit range is an ordinary request; its rows in any part of it
// are that part's table, whatever the number of workers.
TEST(TargetTables, TheWholeRangeAgreesWithItsParts) {
  for (const Rules& rules : {Rules{}, Exact()}) {
    const TargetTable whole =
        ComputeTargetTable(Request("4096209", std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max(), rules));
    ASSERT_GT(whole.rows.size(), 1000U);
    struct Part {
      std::int32_t from;
      std::int32_t to;
    };
    for (const Part part : {Part{-50, 50}, Part{4000000, 4100000}, Part{-409620900, -4096209},
                            Part{std::numeric_limits<std::int32_t>::min(), -1000000}}) {
      TableRequest request = Request("4096209", part.from, part.to, rules);
      // One worker here against the default number for the whole range: the split of the work must
      // not show in the rows.
      request.threads = 1;
      const TargetTable table = ComputeTargetTable(request);
      std::vector<TargetRow> expected;
      for (const TargetRow& row : whole.rows) {
        // The part's table is expected to equal the whole table cut down to from..to, counts and
        // first lines included.
        if (row.target >= part.from && row.target <= part.to) expected.push_back(row);
      }
      ASSERT_EQ(table.rows.size(), expected.size()) << part.from << ".." << part.to;
      for (std::size_t r = 0; r < expected.size(); ++r) {
        EXPECT_EQ(table.rows[r].target, expected[r].target);
        EXPECT_EQ(table.rows[r].count, expected[r].count);
        EXPECT_EQ(table.rows[r].line, expected[r].line);
      }
    }
    // The extreme rows are those of single runs.
    for (const TargetRow& row : {whole.rows.front(), whole.rows.back()}) {
      const Lines lines = RunWith("4096209", row.target, rules, false);
      ASSERT_FALSE(lines.empty()) << row.target;
      EXPECT_EQ(row.count, lines.size());
      EXPECT_EQ(row.line, lines.front());
    }
  }
}

// Exact rows are rows of the tolerance too, with no more lines, and their
// lines evaluate exactly to the target.
TEST(TargetTables, ExactRowsAreAmongTheTolerantOnes) {
  const TargetTable exact = ComputeTargetTable(Request("12034567", -1000, 1000, Exact()));
  const TargetTable tolerant = ComputeTargetTable(Request("12034567", -1000, 1000));
  std::map<std::int32_t, std::uint64_t> counts;
  for (const TargetRow& row : tolerant.rows) counts[row.target] = row.count;
  ASSERT_GT(exact.rows.size(), 1000U);
  for (const TargetRow& row : exact.rows) {
    // Asserted before the lookup below, because operator[] would add a missing target with a count
    // of 0.
    ASSERT_EQ(counts.count(row.target), 1U) << row.target;
    EXPECT_LE(row.count, counts[row.target]) << row.target;
    EXPECT_EQ(testing::ExactLineFault(row.line, "12034567", row.target), std::nullopt) << row.line;
  }
}

// The published count of the positive whole numbers that 123456789 makes
// exactly, without a leading minus, counts the uncut 123456789 too; nothing
// else changes.
TEST(TargetTables, UncutDigitsMakeThePublishedFigure) {
  const TargetTable cut = ComputeTargetTable(
      Request("123456789", 1, std::numeric_limits<std::int32_t>::max(), Exact(false)));
  const TargetTable uncut = ComputeTargetTable(
      Request("123456789", 1, std::numeric_limits<std::int32_t>::max(), Uncut(true, false)));
  // Summed in 64 bits, since the totals near 20 billion do not fit in 32.
  const auto sum = [](const TargetTable& table) {
    std::int64_t total = 0;
    for (const TargetRow& row : table.rows) total += row.target;
    return total;
  };
  EXPECT_EQ(cut.rows.size(), 72584U);
  EXPECT_EQ(sum(cut), 19977740009);
  ASSERT_EQ(uncut.rows.size(), 72585U);
  // Greater than the sum above by 123456789, just as there is one row more: the uncut number is
  // the whole difference.
  EXPECT_EQ(sum(uncut), 20101196798);
  ASSERT_EQ(uncut.rows.back().target, 123456789);
  EXPECT_EQ(uncut.rows.back().count, 1U);
  EXPECT_EQ(uncut.rows.back().line, "123456789");
  // The added row has the highest target and so comes last, which leaves the other rows at the
  // same index in both tables.
  for (std::size_t r = 0; r < cut.rows.size(); ++r) {
    EXPECT_EQ(uncut.rows[r].target, cut.rows[r].target);
    EXPECT_EQ(uncut.rows[r].count, cut.rows[r].count);
    EXPECT_EQ(uncut.rows[r].line, cut.rows[r].line);
  }
}

// Runs list the uncut digits first, as the number they are, only when asked.
TEST(TargetTables, RunsListTheUncutDigitsFirst) {
  for (const bool exact : {false, true}) {
    EXPECT_EQ(RunWith("123", 123, Uncut(exact), false), Lines{"123"});
    EXPECT_EQ(RunWith("123", 123, Rules{exact}, false), Lines{});
    EXPECT_EQ(RunWith("0", 0, Uncut(exact), true), (Lines{"0", "(-0)"}));
    // The digits are listed as typed, zeros included. Only the first line is compared, since sums
    // such as 0+0+7 reach 7 too.
    EXPECT_EQ(RunWith("007", 7, Uncut(exact), false).front(), "007");
  }
  EXPECT_EQ(TriedExpressions(6, Uncut()), TriedExpressions(6, Rules{}) + 1);
  // One digit has no gap to cut and no minus is allowed, so the digit itself is the one
  // expression.
  EXPECT_EQ(TriedExpressions(1, Uncut(false, false)), 1U);
}

// Rows name their first expression by its place in the run.
TEST(RunIndex, NamesTheExpressionsOfARunInItsOrder) {
  for (const Rules& rules : {Rules{}, Signs(0b0101), Signs(AllSigns, false)}) {
    for (const std::string digits : {"7", "10", "1023", "90807"}) {
      std::vector<RunIndex> indexes;
      const int n = static_cast<int>(digits.size());
      // One bit per gap between digits, set where the digits are cut. Four digits have three gaps
      // and so 8 masks.
      for (unsigned mask = 0; mask < (1U << (n - 1)); ++mask) {
        const int cuts = std::popcount(mask);
        // Two bits name the operator at each cut, so a mask with three cuts has 64 combinations.
        for (std::uint32_t gaps = 0; gaps < (1U << (2 * cuts)); ++gaps) {
          bool allowed = true;
          for (int g = 0; g < cuts; ++g) {
            allowed = allowed && SignSetHas(rules.signs, OperatorFromBits(gaps >> (2 * g)));
          }
          if (!allowed) continue;
          // Without a cut or a minus this would be the uncut number, which a run does not list
          // under these rules; with the minus it is an expression like (-10).
          if (cuts > 0) indexes.push_back(MakeRunIndex(mask, gaps, false));
          if (rules.leadingMinus) indexes.push_back(MakeRunIndex(mask, gaps, true));
        }
      }
      // The loops make the indexes mask by mask, not in run order. Sorting by their own comparison
      // has to produce that order, which is then checked against the reference.
      std::sort(indexes.begin(), indexes.end());
      Lines expressions;
      for (const RunIndex index : indexes) {
        const IndexedExpression e = ExpressionAt(digits, index);
        expressions.push_back(e.text);
        // Counts the characters that are not digits: brackets and the four signs all precede '0'
        // in ASCII.
        EXPECT_EQ(e.k, std::count_if(e.text.begin(), e.text.end(), [](char c) { return c < '0'; }));
      }
      const testing::ReferenceRules reference{rules.leadingMinus, rules.signs, false};
      EXPECT_EQ(expressions, testing::ReferenceExpressions(digits, reference)) << digits;
      EXPECT_EQ(TriedExpressions(n, rules), expressions.size()) << digits;
    }
  }
  // Each of the 5 gaps is left closed or takes one of 4 signs, which makes 5^5 = 3125 ways,
  // doubled by the leading minus to 6250, less the uncut number.
  EXPECT_EQ(TriedExpressions(6, Rules{}), 6249U);  // 12,500 combinations, half tried, but '123456'
}

TEST(TargetTables, NearestReachedTargets) {
  // 24 reaches -24, -8, -6, -2, 2, 6 and 8 (2/4 is no whole number).
  struct Case {
    std::int32_t target;
    // In ascending order: two when a target below and one above are equally near, one otherwise,
    // none when nothing is reached.
    std::vector<std::int32_t> nearest;
  };
  for (const Case& c :
       {Case{0, {-2, 2}}, Case{7, {6, 8}}, Case{6, {6}}, Case{5, {6}}, Case{100, {8}},
        Case{-100, {-24}}, Case{std::numeric_limits<std::int32_t>::min(), {-24}},
        Case{std::numeric_limits<std::int32_t>::max(), {8}}}) {
    // The request's range of 0 to 0 does not limit the answers. From the lowest target the
    // distance to 8 is 2147483656, more than a signed 32-bit number holds, so the cases at the
    // ends check the arithmetic as well.
    EXPECT_EQ(NearestReached(Request("24", 0, 0), c.target), c.nearest) << c.target;
  }
  EXPECT_EQ(NearestReached(Request("24", 0, 0, Exact(false, 0b1000)), 0),
            std::vector<std::int32_t>{});  // 2/4 only, no whole number
  EXPECT_EQ(NearestReached(Request("24", 0, 0, Rules{false, true, 0b1000}), 0),
            std::vector<std::int32_t>{-24});  // -24, and 2/4 and -2/4, no whole numbers
}

// A refused request gives an empty table rather than an error: no digits, ten of them, a letter, a
// range upside down, no signs.
TEST(TargetTables, RefusesWhatCannotBeSearched) {
  for (const TableRequest& request :
       {Request("", 0, 5), Request("1234567890", 0, 5), Request("12a", 0, 5), Request("123", 5, 4),
        Request("123", 0, 5, Rules{false, true, 0})}) {
    EXPECT_TRUE(ComputeTargetTable(request).rows.empty()) << request.digits;
  }
}

TEST(TargetTables, TheObserverSeesProgressAndCanStop) {
  class Observer final : public TableObserver {
   public:
    // Progress answers true calls - 1 times and then false, which asks for a stop. With 1 the
    // first report already stops the work.
    explicit Observer(int calls) : calls_(calls) {}
    bool Progress(double fraction) override {
      EXPECT_GE(fraction, last);
      EXPECT_LE(fraction, 1.0);
      last = fraction;
      return --calls_ > 0;
    }
    double last = 0.0;

   private:
    int calls_;
  };
  Observer stopAtOnce(1);
  const TargetTable stopped = ComputeTargetTable(Request("12345678", -1000, 1000), &stopAtOnce);
  EXPECT_TRUE(stopped.stopped);
  Observer patient(1000000);
  const TargetTable table = ComputeTargetTable(Request("12345678", -1000, 1000), &patient);
  EXPECT_FALSE(table.stopped);
  EXPECT_EQ(table.rows.size(), 2001U);
}

// Shares computed apart (as web workers do) and joined in any order give the
// table's rows exactly: counts, and the first line in run order.
TEST(TableShares, JoinToTheWholeTable) {
  const std::vector<TableRequest> requests = {
      Request("1234567", -1000, 1000),
      Request("1234567", 0, 3),  // 1/234567 is within 1e-5 of 0
      Request("12345678", 99, 101),
      Request("1234567", -300, 300, Exact()),
      Request("7654321", -300, 300, Exact(false, 0b1011)),
      Request("10203040", -50, 50, Signs(0b0011, false)),
      Request("98765432", 0, 200, Signs(0b1100)),
      Request("5", -6, 6),
  };
  for (TableRequest request : requests) {
    for (const bool fullList : {false, true}) {
      request.fullList = fullList;
      const TargetTable whole = ComputeTargetTable(request);
      ASSERT_FALSE(whole.rows.empty()) << request.digits;
      for (const unsigned parts : {1U, 2U, 3U, 7U}) {
        std::vector<TableShare> shares;
        // Counts down from parts - 1 to 0; testing before the decrement keeps the unsigned counter
        // from wrapping inside the loop. The shares go into the join last part first, so the first
        // lines have to come from run order, not from the order of the shares.
        for (unsigned part = parts; part-- > 0;) {
          shares.push_back(ComputeTableShare(request, part, parts));
          EXPECT_FALSE(shares.back().stopped);
        }
        const TargetTable joined = JoinTableShares(request, shares);
        ASSERT_EQ(joined.rows.size(), whole.rows.size())
            << request.digits << " parts " << parts << " full list " << fullList;
        for (std::size_t r = 0; r < whole.rows.size(); ++r) {
          EXPECT_EQ(joined.rows[r].target, whole.rows[r].target);
          EXPECT_EQ(joined.rows[r].count, whole.rows[r].count) << whole.rows[r].target;
          EXPECT_EQ(joined.rows[r].line, whole.rows[r].line) << whole.rows[r].target;
        }
      }
    }
  }
}

TEST(TableShares, ReportOnTheCallingThreadAndCanBeStopped) {
  class Observer final : public TableObserver {
   public:
    explicit Observer(int calls) : calls_(calls) {}
    bool Progress(double fraction) override {
      // thread_ is taken when the observer is made, in the test's own thread, so a report from a
      // worker thread fails here.
      EXPECT_EQ(std::this_thread::get_id(), thread_);
      EXPECT_GE(fraction, last);
      EXPECT_LE(fraction, 1.0);
      last = fraction;
      return --calls_ > 0;
    }
    double last = 0.0;

   private:
    int calls_;
    std::thread::id thread_ = std::this_thread::get_id();
  };
  const TableRequest request = Request("12345678", -1000, 1000);
  Observer stopAtOnce(1);
  EXPECT_TRUE(ComputeTableShare(request, 0, 2, &stopAtOnce).stopped);
  Observer patient(1000000);
  const TableShare share = ComputeTableShare(request, 1, 2, &patient);
  EXPECT_FALSE(share.stopped);
  EXPECT_FALSE(share.hits.empty());
  // A finished share reports exactly 1.0 last, even as one of two parts: the fraction is that of
  // the share, not of the table.
  EXPECT_EQ(patient.last, 1.0);
  // Parts that do not exist, and requests that cannot be searched, find nothing.
  EXPECT_TRUE(ComputeTableShare(request, 2, 2).hits.empty());
  EXPECT_TRUE(ComputeTableShare(request, 0, 0).hits.empty());
  EXPECT_TRUE(ComputeTableShare(Request("12a", 0, 5), 0, 1).hits.empty());
  // The share has hits, but the range in this request is upside down, and the request decides.
  EXPECT_TRUE(JoinTableShares(Request("123", 5, 4), {share}).rows.empty());
}

TEST(TargetTables, SummaryNamesReachedTargetsFirstGapAndMostWays) {
  const TargetTable table = ComputeTargetTable(Request("1234", -100, 100));
  const TableSummary summary = Summarize(table, -100, 100);
  EXPECT_EQ(summary.reached, table.rows.size());
  ASSERT_TRUE(summary.smallestPositiveUnreached.has_value());
  ASSERT_TRUE(summary.mostWays.has_value());
  std::map<std::int32_t, std::uint64_t> counts;
  std::uint64_t most = 0;
  for (const TargetRow& row : table.rows) {
    counts[row.target] = row.count;
    most = std::max(most, row.count);
  }
  // The targets from 1 up to the gap must have rows and the gap itself none; the two checks
  // together make it the smallest.
  for (std::int32_t t = 1; t < *summary.smallestPositiveUnreached; ++t) {
    EXPECT_EQ(counts.count(t), 1U) << t;
  }
  EXPECT_EQ(counts.count(*summary.smallestPositiveUnreached), 0U);
  EXPECT_EQ(summary.mostWays->count, most);
  for (const TargetRow& row : table.rows) {
    // Rows ascend by target, so the first row with the most ways has the lowest target, and the
    // search stops there.
    if (row.count == most) {
      EXPECT_EQ(summary.mostWays->target, row.target);  // the lowest of them
      break;
    }
  }
  // Nothing unreached in a range that is all reached; nothing reached at all.
  EXPECT_FALSE(Summarize(ComputeTargetTable(Request("1234", 1, 3)), 1, 3)
                   .smallestPositiveUnreached.has_value());
  // The digit 1 reaches nothing from 5 to 9. The smallest unreached target is then 5, where the
  // range begins, not 2.
  const TableSummary none = Summarize(ComputeTargetTable(Request("1", 5, 9)), 5, 9);
  EXPECT_EQ(none.reached, 0U);
  EXPECT_EQ(none.smallestPositiveUnreached, 5);
  EXPECT_FALSE(none.mostWays.has_value());
}

// The targets of a range that no row reaches: counted, listed in order, found
// by index and by target, the same way at the ends of the 32-bit range.
TEST(TargetTables, UnreachedTargetsOfARange) {
  const std::vector<TargetRow> rows = {{-2, 15, "a"}, {0, 25, "b"}, {1, 15, "c"}, {5, 2000, "d"}};
  const std::vector<std::int64_t> expected = {-3, -1, 2, 3, 4, 6};
  EXPECT_EQ(UnreachedCount(rows, -3, 6), 6);
  std::vector<std::int64_t> visited;
  EXPECT_TRUE(VisitUnreached(rows, -3, 6, [&](std::int64_t t) {
    visited.push_back(t);
    return true;
  }));
  EXPECT_EQ(visited, expected);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // UnreachedAt takes no upper end of the range. UnreachedIndexOf is its inverse: index 5 gives
    // target 6, and target 6 gives back 5.
    EXPECT_EQ(UnreachedAt(rows, -3, static_cast<std::int64_t>(i)), expected[i]);
    EXPECT_EQ(UnreachedIndexOf(rows, -3, 6, expected[i]), static_cast<std::int64_t>(i));
  }
  // -4 and 7 lie outside the range, and the others have rows. Both kinds give -1, which here means
  // no index, although -1 is also one of the unreached targets.
  for (const std::int64_t t : {-4, -2, 0, 1, 5, 7}) EXPECT_EQ(UnreachedIndexOf(rows, -3, 6, t), -1);
  visited.clear();
  EXPECT_FALSE(VisitUnreached(rows, -3, 6, [&](std::int64_t t) {
    visited.push_back(t);
    // False at the second target ends the walk, and VisitUnreached passes that on by returning
    // false.
    return visited.size() < 2;
  }));
  EXPECT_EQ(visited, (std::vector<std::int64_t>{-3, -1}));

  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // With no rows all 2^32 targets count as unreached, one more than the highest unsigned 32-bit
  // number, hence the 64-bit counts and indexes.
  EXPECT_EQ(UnreachedCount({}, kMin, kMax), std::int64_t{1} << 32);
  EXPECT_EQ(UnreachedAt({}, kMin, 1), kMin + 1);
  EXPECT_EQ(UnreachedIndexOf({}, kMin, kMax, kMax), (std::int64_t{1} << 32) - 1);
}

}  // namespace
}  // namespace numerast
