// The entry point for front ends that search splits themselves: split by
// split, in any order, it lists what a whole run lists.
#include "search/split_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "recording_host.h"
#include "search/defaults.h"

namespace numerast {
namespace {

using testing::RunLines;
using Lines = std::vector<std::string>;

// A host that stores what a search reports, in the order it arrives. Its onPump hook runs within
// PumpEvents, which lets a test act in the middle of a running split.
class SplitRecorder final : public SplitHost {
 public:
  std::function<void(long pump)> onPump;  // runs inside the n-th pump
  Lines results;
  std::vector<std::int32_t> operatorMoves;
  long pumps = 0;

  void PumpEvents() override {
    ++pumps;
    if (onPump) onPump(pumps);
  }
  void SetOperatorProgress(std::int32_t position) override { operatorMoves.push_back(position); }
  void AddResult(const std::string& line) override { results.push_back(line); }
};

struct SplitCase {
  const char* digits;
  std::int32_t target;
  bool fullList;
  OrderSearch search;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.digits << " target " << c.target << (c.fullList ? " full list" : "")
      << (c.search == OrderSearch::Walk ? " walk" : "");
}

SearchSettings SettingsOf(const SplitCase& c) {
  SearchSettings settings;
  settings.digits = c.digits;
  settings.target = c.target;
  settings.fullList = c.fullList;
  settings.orderSearch = c.search;
  return settings;
}

class SplitSearchTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitSearchTest, SplitsInAnyOrderListWhatAWholeRunLists) {
  const SplitCase& c = GetParam();
  const auto count = static_cast<std::int32_t>(std::string(c.digits).size());
  // The reference list: the same digits, target and search mode run as a whole.
  const Lines whole = RunLines(c.digits, count, c.target, c.fullList, c.search);

  // Each split on its own host, taken in a shuffled order by one search.
  const int splits = SplitSearch::SplitCount(count);
  std::vector<int> order(static_cast<std::size_t>(splits));
  std::iota(order.begin(), order.end(), 0);
  // The fixed seed gives the same shuffled order on every run with the same library, so a failure
  // can be repeated.
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  // Hosts are indexed by split number, not by the order in which the splits run. Joining them from
  // 0 upwards therefore restores the order of the whole run.
  std::vector<SplitRecorder> hosts(static_cast<std::size_t>(splits));
  SplitSearch search(SettingsOf(c));
  for (const int m : order) search.Run(static_cast<GapMask>(m), hosts[static_cast<std::size_t>(m)]);

  Lines joined;
  for (const SplitRecorder& host : hosts) {
    joined.insert(joined.end(), host.results.begin(), host.results.end());
    // back() on an empty vector is undefined, so the test stops here if a split reported no
    // operator progress.
    ASSERT_FALSE(host.operatorMoves.empty());
    // The last position reported by each finished split must be 0.
    EXPECT_EQ(host.operatorMoves.back(), 0);
  }
  EXPECT_EQ(joined, whole);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SplitSearchTest,
    ::testing::Values(SplitCase{"123456", DefaultTarget, false, OrderSearch::Fast},
                      SplitCase{"123456", DefaultTarget, true, OrderSearch::Fast},
                      SplitCase{"123456", DefaultTarget, false, OrderSearch::Walk},
                      SplitCase{"1234567", 0, false, OrderSearch::Fast},
                      SplitCase{"5", -5, false, OrderSearch::Fast},
                      SplitCase{"20", 0, false, OrderSearch::Walk},
                      SplitCase{"100", 100, false, OrderSearch::Fast}));

TEST(SplitSearch, CountsAndWeighsSplits) {
  // A gap between two neighbouring digits is either cut or not, so n digits have 2^(n-1) splits:
  // 32 for 6 and 256 for 9. Counts outside 1 to 9 give 0.
  EXPECT_EQ(SplitSearch::SplitCount(1), 1);
  EXPECT_EQ(SplitSearch::SplitCount(6), 32);
  EXPECT_EQ(SplitSearch::SplitCount(9), 256);
  EXPECT_EQ(SplitSearch::SplitCount(0), 0);
  EXPECT_EQ(SplitSearch::SplitCount(10), 0);

  SearchSettings fast;
  SearchSettings walk;
  walk.orderSearch = OrderSearch::Walk;
  // More cuts, more sign choices (and more orders for the walk).
  EXPECT_LT(SplitSearch::SplitWeight(fast, 0), SplitSearch::SplitWeight(fast, 1));
  // Masks 1 and 4 each have one bit set, so they weigh the same: the number of cuts matters, not
  // their place. Mask 3 has two cuts, where the walk must weigh more than four times the fast
  // search.
  EXPECT_EQ(SplitSearch::SplitWeight(fast, 1), SplitSearch::SplitWeight(fast, 4));
  EXPECT_LT(SplitSearch::SplitWeight(fast, 3) * 4, SplitSearch::SplitWeight(walk, 3));
}

TEST(SplitSearch, StopsFromInsideAPumpAndListsNothingAfterwards) {
  SearchSettings settings;
  settings.digits = std::string(DefaultDigits);
  SplitSearch search(settings);
  SplitRecorder host;
  // The hook calls Stop() on the search whose Run() is still on the stack, so stopping has to work
  // from within a callback.
  host.onPump = [&](long pump) {
    if (pump == 3) search.Stop();
  };
  // 32 - 1 = 31 sets all five gap bits, which cuts between all six digits.
  const auto last = static_cast<GapMask>(SplitSearch::SplitCount(6) - 1);
  search.Run(last, host);  // the biggest split: '1 2 3 4 5 6'
  EXPECT_TRUE(host.results.empty());
  EXPECT_EQ(host.operatorMoves.back(), 0);  // wound down through its sign choices

  SplitRecorder later;
  // The stop outlasts the run it interrupted: a later Run() on the same object returns without a
  // result or even a pump.
  search.Run(0, later);
  EXPECT_TRUE(later.results.empty());
  EXPECT_EQ(later.pumps, 0);
}

TEST(SplitSearch, ListsNothingForDigitsItCannotSearch) {
  // No digits, a character that is not a digit, and ten digits, one more than can be split. Run()
  // must return before its first pump.
  for (const char* digits : {"", "12a", "1234567890"}) {
    SearchSettings settings;
    settings.digits = digits;
    SplitSearch search(settings);
    SplitRecorder host;
    search.Run(0, host);
    EXPECT_EQ(host.pumps, 0) << digits;
  }
}

}  // namespace
}  // namespace numerast
