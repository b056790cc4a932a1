// Run control, digit splitting and sign assignment, with both order searches.
#include "search/candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recording_host.h"

namespace numerast {
namespace {

std::string SearchName(const ::testing::TestParamInfo<OrderSearch>& param) {
  return param.param == OrderSearch::Fast ? "Fast" : "Walk";
}

using testing::RecordingHost;
using testing::RunLines;
using Lines = std::vector<std::string>;

const Lines kDefaultLines = {
    "((1+(2/3))*(4+56))",       "(((-1)+((23-4)*5))+6)",    "((-(1-((23-4)*5)))+6)",
    "(-((1-((23-4)*5))-6))",    "(1+(((2+3)+4)*(5+6)))",    "(((-1)*2)+(((3*4)+5)*6))",
    "((-1)*(2-(((3*4)+5)*6)))", "((((((-1)*2)/3)+4)*5)*6)", "((-1)*(2+((3-(4*5))*6)))",
    "(((-1)*2)-((3-(4*5))*6))", "((((-1)*((2/3)-4))*5)*6)",
};

class RunTest : public ::testing::TestWithParam<OrderSearch> {
 protected:
  Lines Run(const std::string& digits, std::int32_t count, std::int32_t target,
            bool fullList = false) {
    return RunLines(digits, count, target, fullList, GetParam());
  }
};

TEST_P(RunTest, ListsTheHitsOfWholeRunsInOrder) {
  struct Case {
    const char* digits;
    std::int32_t count;
    std::int32_t target;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"5", 1, -5, {"(-5)"}},
      {"5", 1, 5, {}},
      {"100", 3, 100, {}},  // a plain number is never tried on its own
      {"1234567", 3, 6, {"((1+2)+3)", "((1*2)*3)"}},
      {"123", 3, 6, {"((1+2)+3)", "((1*2)*3)"}},
      {"123", 3, 0, {"((-(1+2))+3)", "(((-1)-2)+3)", "((1+2)-3)", "(-((1+2)-3))", "((-1)-(2-3))"}},
      {"123456", 6, 100, kDefaultLines},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.digits, c.count, c.target), c.lines) << c.digits << " " << c.target;
  }
}

TEST_P(RunTest, FullListKeepsOnlyNaturalOrders) {
  EXPECT_EQ(Run("123456", 6, 100, true), Lines{"((((((-1)*2)/3)+4)*5)*6)"});
}

TEST_P(RunTest, OuterBarFollowsTheMasks) {
  SearchState state;
  RecordingHost host;
  ASSERT_TRUE(StartRun(state, host, "123456", GetParam()));
  ASSERT_EQ(host.splitMoves.size(), 33U);  // 32 masks, then 0
  EXPECT_EQ(host.splitMoves[1], 3);
  EXPECT_EQ(host.splitMoves[2], 6);
  EXPECT_EQ(host.splitMoves[4], 12);
  EXPECT_EQ(host.splitMoves[12], 38);
  EXPECT_EQ(host.splitMoves[31], 97);
  EXPECT_EQ(host.splitMoves.back(), 0);
  EXPECT_EQ(host.operatorMoves.back(), 0);
  EXPECT_FALSE(state.Running);
}

TEST_P(RunTest, TriesTheExpressionsOfACandidateInOrder) {
  SearchState state;
  state.Running = true;
  state.Target = 1000;  // nothing hits
  RecordingHost host;
  Lines tried;
  host.onPump = [&](long) {
    if (!state.Expression.empty() && (tried.empty() || tried.back() != state.Expression)) {
      tried.push_back(state.Expression);
    }
  };
  OrderSearcher searcher(GetParam());
  AssignOperators(state, host, "1 23", searcher);
  ASSERT_GE(tried.size(), 3U);
  EXPECT_EQ(tried[0], "1+23");
  EXPECT_EQ(tried[1], "-1+23");
  EXPECT_EQ(tried[2], "1-23");
  EXPECT_EQ(tried.back(), "-1/23");
  EXPECT_EQ(host.operatorMoves.size(), 17U);  // 16 combinations, then 0
}

TEST_P(RunTest, StopEndsTheRunAndTheCandidateWindsDown) {
  SearchState state;
  RecordingHost host;
  long stoppedAt = 0;
  std::size_t linesAtStop = 0;
  host.onPump = [&](long pump) {
    if (stoppedAt == 0 && host.results.size() == 3) {
      RequestStop(state);
      stoppedAt = pump;
      linesAtStop = host.results.size();
      host.fullListReads = 0;
    }
  };
  ASSERT_TRUE(StartRun(state, host, "123456", GetParam()));
  ASSERT_NE(stoppedAt, 0);
  EXPECT_EQ(host.results.size(), linesAtStop);
  EXPECT_EQ(host.splitMoves.back(), 0);
  EXPECT_EQ(host.operatorMoves.back(), 0);
  EXPECT_FALSE(state.Running);
  // The walk steps through the rest of each order list without evaluating;
  // the fast search does not even look at the check box.
  if (GetParam() == OrderSearch::Fast) {
    EXPECT_EQ(host.fullListReads, 0);
  }
  // The next click starts a fresh run.
  EXPECT_EQ(RunLines("123456", 6, 100, false, GetParam()), kDefaultLines);
}

TEST_P(RunTest, AClickDuringTheWindDownStartsANewRunInsideIt) {
  SearchState state;
  state.Target = 100;
  RecordingHost host;
  int stage = 0;
  host.onPump = [&](long) {
    if (stage == 0 && host.results.size() == 2) {
      stage = 1;
      RequestStop(state);  // the Stop click
    } else if (stage == 1) {
      stage = 2;
      state.Target = 6;  // then new settings and a second click
      state.DigitCount = 3;
      ASSERT_TRUE(StartRun(state, host, "123", GetParam()));
      stage = 3;
    }
  };
  ASSERT_TRUE(StartRun(state, host, "123456", GetParam()));
  EXPECT_EQ(stage, 3);
  // Only the new run's lines remain; the old run added nothing after it.
  EXPECT_EQ(host.results, (Lines{"((1+2)+3)", "((1*2)*3)"}));
  EXPECT_EQ(host.splitMoves.back(), 0);
  EXPECT_EQ(host.operatorMoves.back(), 0);
  EXPECT_FALSE(state.Running);
}

TEST_P(RunTest, ATargetChangeTakesEffectFromTheNextExpression) {
  SearchState state;
  state.Target = 100;
  RecordingHost host;
  bool changed = false;
  host.onPump = [&](long) {
    if (!changed && host.results.size() == 1) {
      changed = true;
      state.Target = 0;
    }
  };
  ASSERT_TRUE(StartRun(state, host, "123456", GetParam()));
  ASSERT_TRUE(changed);
  // After the first hit every line reaches 0.
  ASSERT_GT(host.results.size(), 1U);
  EXPECT_EQ(host.results[0], kDefaultLines[0]);
  const Lines zeros = RunLines("123456", 6, 0, false, OrderSearch::Fast);
  for (std::size_t i = 1; i < host.results.size(); ++i) {
    EXPECT_NE(std::find(zeros.begin(), zeros.end(), host.results[i]), zeros.end())
        << host.results[i];
  }
}

TEST_P(RunTest, RefusesDigitsItCannotSearch) {
  SearchState state;
  state.DigitCount = 6;
  RecordingHost host;
  EXPECT_FALSE(StartRun(state, host, "12345", GetParam()));
  EXPECT_FALSE(StartRun(state, host, "12a456", GetParam()));
  state.DigitCount = 10;
  EXPECT_FALSE(StartRun(state, host, "1234567890", GetParam()));
  EXPECT_EQ(host.clears, 0);
  EXPECT_EQ(host.pumps, 0);
  EXPECT_FALSE(state.Running);
}

INSTANTIATE_TEST_SUITE_P(BothSearches, RunTest,
                         ::testing::Values(OrderSearch::Fast, OrderSearch::Walk), SearchName);

TEST(BuildCandidate, PutsABlankAtEveryCutGap) {
  EXPECT_EQ(BuildCandidate("123456", 6, 0), "123456");
  EXPECT_EQ(BuildCandidate("123456", 6, 1), "1 23456");
  EXPECT_EQ(BuildCandidate("123456", 6, 5), "1 23 456");
  EXPECT_EQ(BuildCandidate("123456", 6, 31), "1 2 3 4 5 6");
}

TEST(ProgressPosition, RoundsHalvesToEven) {
  EXPECT_EQ(ProgressPosition(100, 1, 32.0L), 3);    // 3.125
  EXPECT_EQ(ProgressPosition(100, 12, 32.0L), 38);  // 37.5
  EXPECT_EQ(ProgressPosition(100, 31, 32.0L), 97);  // 96.875
  EXPECT_EQ(ProgressPosition(100, 1, 8.0L), 12);    // 12.5
  EXPECT_EQ(ProgressPosition(100, 3, 8.0L), 38);    // 37.5
}

}  // namespace
}  // namespace numerast
