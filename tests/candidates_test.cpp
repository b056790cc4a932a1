#include "search/candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>

#include "recording_host.h"
#include "search/defaults.h"
#include "search_printers.h"

namespace numerast {
namespace {

using testing::RecordingHost;
using testing::RunLines;
using Lines = std::vector<std::string>;

const Lines kDefaultLines = {
    "((1+(2/3))*(4+56))",       "(((-1)+((23-4)*5))+6)",    "((-(1-((23-4)*5)))+6)",
    "(-((1-((23-4)*5))-6))",    "(1+(((2+3)+4)*(5+6)))",    "(((-1)*2)+(((3*4)+5)*6))",
    "((-1)*(2-(((3*4)+5)*6)))", "((((((-1)*2)/3)+4)*5)*6)", "((-1)*(2+((3-(4*5))*6)))",
    "(((-1)*2)-((3-(4*5))*6))", "((((-1)*((2/3)-4))*5)*6)"};

// The settings every front end starts from, and what they list.
TEST(Defaults, AreSixDigitsOf123456AndTarget100) {
  EXPECT_EQ(DefaultDigits, "123456");
  EXPECT_EQ(DefaultDigitCount, 6);
  EXPECT_EQ(DefaultTarget, 100);
  const SearchState state;
  EXPECT_EQ(state.DigitCount, DefaultDigitCount);
  EXPECT_EQ(state.Target, DefaultTarget);
  EXPECT_EQ(RunLines(std::string(DefaultDigits), DefaultDigitCount, DefaultTarget), kDefaultLines);
}

TEST(BuildCandidate, PutsABlankAtEveryCutGap) {
  EXPECT_EQ(BuildCandidate("123456", 6, 0), "123456");
  EXPECT_EQ(BuildCandidate("123456", 6, 1), "1 23456");
  EXPECT_EQ(BuildCandidate("123456", 6, 5), "1 23 456");
  EXPECT_EQ(BuildCandidate("123456", 6, 31), "1 2 3 4 5 6");
  EXPECT_EQ(BuildCandidate("123456789", 9, 255), "1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(BuildCandidate("1234567", 3, 3), "1 2 3");
}

TEST(ProgressPosition, RoundsHalvesToEven) {
  EXPECT_EQ(ProgressPosition(100, 1, 32), 3);    // 3.125
  EXPECT_EQ(ProgressPosition(100, 2, 32), 6);    // 6.25
  EXPECT_EQ(ProgressPosition(100, 4, 32), 12);   // 12.5
  EXPECT_EQ(ProgressPosition(100, 12, 32), 38);  // 37.5
  EXPECT_EQ(ProgressPosition(100, 31, 32), 97);  // 96.875
  EXPECT_EQ(ProgressPosition(100, 1, 8), 12);    // 12.5
  EXPECT_EQ(ProgressPosition(100, 3, 8), 38);    // 37.5
  EXPECT_EQ(ProgressPosition(100, 1, std::numeric_limits<Extended>::infinity()), 0);
}

// The integer rounding for powers of two agrees with the floating-point one,
// negative and wrapped products included.
TEST(ProgressPosition, PowersOfTwoRoundAsTheDivision) {
  const std::int32_t maxima[] = {100, 1, 0, -100, 7, 2147483647, -2147483647 - 1, 65535};
  for (const std::int32_t max : maxima) {
    for (int shift = 0; shift <= 18; shift += 1) {
      const std::int64_t steps = std::int64_t{1} << shift;
      for (std::int64_t step = 0; step < steps; step += 1 + steps / 97) {
        EXPECT_EQ(ProgressPositionPow2(max, step, shift),
                  ProgressPosition(max, step, static_cast<Extended>(steps)))
            << "max " << max << " step " << step << " shift " << shift;
      }
    }
  }
}

struct RunCase {
  const char* digits;
  std::int32_t count;
  std::int32_t target;
  bool fullList;
  Lines lines;
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.digits << " count " << c.count << " target " << c.target
      << (c.fullList ? " full list" : "");
}

// Every run with the fast order search and with the walk.
class WholeRunTest : public ::testing::TestWithParam<std::tuple<RunCase, OrderSearch>> {};

TEST_P(WholeRunTest, ListsEveryHitInOrder) {
  const auto& [c, search] = GetParam();
  EXPECT_EQ(RunLines(c.digits, c.count, c.target, c.fullList, search), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WholeRunTest,
    ::testing::Combine(
        ::testing::Values(
            RunCase{"123456", 6, 100, false, kDefaultLines},
            RunCase{"123456", 6, 100, true, {"((((((-1)*2)/3)+4)*5)*6)"}},
            RunCase{"123", 3, 6, false, {"((1+2)+3)", "((1*2)*3)"}},
            RunCase{"123",
                    3,
                    0,
                    false,
                    {"((-(1+2))+3)", "(((-1)-2)+3)", "((1+2)-3)", "(-((1+2)-3))", "((-1)-(2-3))"}},
            RunCase{"1234567", 3, 6, false, {"((1+2)+3)", "((1*2)*3)"}},  // only 3 digits used
            RunCase{"5", 1, -5, false, {"(-5)"}}, RunCase{"5", 1, 5, false, {}},
            RunCase{"100", 3, 100, false, {}},  // a plain number is never tried alone
            RunCase{"10", 2, -10, false, {"(-10)"}},
            RunCase{"20", 2, 0, false, {"(2*0)", "((-2)*0)"}}),  // '2/0' is refused
        ::testing::Values(OrderSearch::Fast, OrderSearch::Walk)));

TEST(AssignOperators, HandsOverTheExpressionsOfACandidateInOrder) {
  // ' 1 23': '+1+23' is tried as '1+23', '-1+23' as it is, '*1+23' and
  // '/1+23' are passed over, then '1-23', and so on to '/1/23'.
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
  OrderSearcher searcher;
  AssignOperators(state, host, "1 23", searcher);
  host.onPump(0);
  ASSERT_EQ(tried.size(), 8U);
  EXPECT_EQ(Lines(tried.begin(), tried.begin() + 3), (Lines{"1+23", "-1+23", "1-23"}));
  EXPECT_EQ(tried.back(), "-1/23");
  EXPECT_EQ(host.operatorMoves.size(), 17U);  // 16 combinations, then 0
}

TEST(StartRun, ReportsEveryHostCallOfATinyRun) {
  SearchState state;
  state.DigitCount = 1;
  state.Target = -5;
  RecordingHost host;
  host.logCalls = true;
  ASSERT_TRUE(StartRun(state, host, "5"));
  const Lines expected = {"clear",    "pump",  "split 0",           // mask 0
                          "pump",     "op 0",  "pump",    "op 25",  // '+5', '-5'
                          "add (-5)", "pump",  "pump",              // the hit
                          "pump",     "op 50", "pump",    "op 75",  // '*5', '/5'
                          "op 0",     "pump",  "split 0"};
  EXPECT_EQ(host.log, expected);
  EXPECT_FALSE(state.Running);
  EXPECT_EQ(state.Digits, "5");
}

TEST(StartRun, MovesTheOuterBarByMask) {
  SearchState state;
  state.Target = 100;
  RecordingHost host;
  StartRun(state, host, "123456");
  ASSERT_EQ(host.splitMoves.size(), 33U);
  EXPECT_EQ(host.splitMoves[1], 3);
  EXPECT_EQ(host.splitMoves[2], 6);
  EXPECT_EQ(host.splitMoves[4], 12);
  EXPECT_EQ(host.splitMoves[12], 38);
  EXPECT_EQ(host.splitMoves[31], 97);
  EXPECT_EQ(host.splitMoves.back(), 0);
  EXPECT_EQ(*std::max_element(host.splitMoves.begin(), host.splitMoves.end()), 97);
  EXPECT_EQ(host.operatorMoves.back(), 0);
}

TEST(StartRun, RefusesInputThatCannotBeSearched) {
  for (const auto& [digits, count] : std::vector<std::pair<std::string, std::int32_t>>{
           {"12345", 6}, {"", 1}, {"12a", 3}, {"1234567890", 10}, {"1", 0}}) {
    SearchState state;
    state.DigitCount = count;
    RecordingHost host;
    EXPECT_FALSE(StartRun(state, host, digits)) << digits;
    EXPECT_EQ(host.clears, 0);
    EXPECT_EQ(host.pumps, 0);
    EXPECT_FALSE(state.Running);
  }
}

// Runs '12' (masks '12' with 4 combinations, '1 2' with 16) and acts at one pump.
class StopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.DigitCount = 2;
    state.Target = 3;
  }
  SearchState state;
  RecordingHost host;
};

TEST_F(StopTest, WindsDownTheCandidateInHand) {
  // Pumps: mask 0 (1), its 4 combinations (4), the evaluation of '-12' (1)
  // and the final pump (1), mask 1 (1); combination 0 of '1 2' is pump 9.
  long stoppedAt = 0;
  host.onPump = [&](long pump) {
    if (pump == 9) {
      RequestStop(state);
      stoppedAt = pump;
    }
  };
  StartRun(state, host, "12");
  EXPECT_EQ(stoppedAt, 9);
  EXPECT_TRUE(host.results.empty());          // '1+2' was the next expression
  EXPECT_EQ(host.pumps - stoppedAt, 15 + 1);  // 15 more combinations, the final pump
  EXPECT_EQ(host.operatorMoves.back(), 0);
  EXPECT_EQ(host.splitMoves.back(), 0);
  EXPECT_FALSE(state.Running);
}

TEST_F(StopTest, TheFastSearchDoesNoOrderSearchInTheWindDown) {
  // The walk steps through every order of every expression left (each
  // evaluation returning at once); the fast search returns at once, without
  // even looking at the check box.
  state.DigitCount = 6;
  state.Target = 100;
  long fullListReadsAtStop = -1;
  host.onPump = [&](long) {
    if (state.Running && host.splitMoves.size() == 32) {  // in the last candidate
      RequestStop(state);
      fullListReadsAtStop = host.fullListReads;
    }
  };
  StartRun(state, host, "123456");
  ASSERT_GE(fullListReadsAtStop, 0);
  EXPECT_EQ(host.fullListReads, fullListReadsAtStop);
  EXPECT_EQ(host.operatorMoves.back(), 0);
}

TEST_F(StopTest, StopInTheOuterPumpSkipsTheCandidate) {
  host.onPump = [&](long pump) {
    if (pump == 8) RequestStop(state);  // the pump of mask 1
  };
  StartRun(state, host, "12");
  EXPECT_EQ(host.pumps, 8);
  EXPECT_EQ(host.operatorMoves.size(), 5U);  // mask 0 only: 4 moves and the reset
  EXPECT_EQ(host.splitMoves, (std::vector<std::int32_t>{0, 50, 0}));
}

TEST_F(StopTest, KeepsTheLinesFoundBeforeTheStop) {
  state.DigitCount = 6;
  state.Target = 100;
  host.onPump = [&](long) {
    if (host.results.size() == 3 && state.Running) RequestStop(state);
  };
  StartRun(state, host, "123456");
  EXPECT_EQ(host.results, Lines(kDefaultLines.begin(), kDefaultLines.begin() + 3));
}

TEST_F(StopTest, AClickDuringTheWindDownStartsANewRunInside) {
  state.DigitCount = 6;
  state.Target = 100;
  int depth = 0;
  int maxDepth = 0;
  bool restarted = false;
  host.onPump = [&](long pump) {
    if (pump == 100) RequestStop(state);
    if (pump == 110 && !restarted) {
      restarted = true;
      ++depth;
      maxDepth = std::max(maxDepth, depth);
      EXPECT_TRUE(StartRun(state, host, "123456"));
      --depth;
      EXPECT_FALSE(state.Running);
    }
  };
  StartRun(state, host, "123456");
  EXPECT_TRUE(restarted);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(host.clears, 2);
  EXPECT_EQ(host.results, kDefaultLines);  // the old run added nothing afterwards
  EXPECT_EQ(host.splitMoves.back(), 0);
  EXPECT_EQ(host.operatorMoves.back(), 0);
  EXPECT_FALSE(state.Running);
}

TEST_F(StopTest, TwoRunsInARowEachStartAfresh) {
  state.DigitCount = 6;
  state.Target = 100;
  StartRun(state, host, "123456");
  StartRun(state, host, "123456");
  EXPECT_EQ(host.clears, 2);
  EXPECT_EQ(host.results, kDefaultLines);
}

// Settings changed by the front end during a run take effect at once.
struct ChangeCase {
  const char* what;
  std::function<void(SearchState&, RecordingHost&)> change;
  Lines lines;  // the lines when the change is made at the first pump
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class MidRunChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(MidRunChangeTest, TakesEffectFromTheNextRead) {
  SearchState state;
  state.DigitCount = 3;
  state.Target = 6;
  RecordingHost host;
  bool changed = false;
  host.onPump = [&](long) {
    if (!changed) GetParam().change(state, host);
    changed = true;
  };
  StartRun(state, host, "123");
  EXPECT_EQ(host.results, GetParam().lines) << GetParam().what;
  EXPECT_FALSE(state.Running);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MidRunChangeTest,
    ::testing::Values(
        ChangeCase{"target",
                   [](SearchState& s, RecordingHost&) { s.Target = 0; },
                   {"((-(1+2))+3)", "(((-1)-2)+3)", "((1+2)-3)", "(-((1+2)-3))", "((-1)-(2-3))"}},
        ChangeCase{"full list",
                   [](SearchState&, RecordingHost& h) { h.fullList = true; },
                   {"((1+2)+3)", "((1*2)*3)"}},
        // A count the text cannot serve: every later mask tries nothing.
        ChangeCase{
            "count past the text", [](SearchState& s, RecordingHost&) { s.DigitCount = 5; }, {}},
        ChangeCase{"count above 9", [](SearchState& s, RecordingHost&) { s.DigitCount = 40; }, {}},
        ChangeCase{"count below 1", [](SearchState& s, RecordingHost&) { s.DigitCount = -1; }, {}},
        // The extremes once overflowed computing the outer bar's divisor.
        ChangeCase{"lowest count",
                   [](SearchState& s, RecordingHost&) {
                     s.DigitCount = std::numeric_limits<std::int32_t>::min();
                   },
                   {}},
        ChangeCase{"highest count",
                   [](SearchState& s, RecordingHost&) {
                     s.DigitCount = std::numeric_limits<std::int32_t>::max();
                   },
                   {}},
        // A smaller count: the fixed 4 masks now split '12' only (mask bit 1 is
        // past the last gap), so '1 2' is searched twice.
        ChangeCase{"smaller count",
                   [](SearchState& s, RecordingHost&) {
                     s.DigitCount = 2;
                     s.Target = 3;
                   },
                   {"(1+2)", "(1+2)"}}));

TEST(MidRunChange, ALongerTextMayNotBeReadPastItsEnd) {
  // The spin edit raised the count during a run to more than the run's
  // digits hold; the masks of the run must not read beyond them.
  SearchState state;
  state.DigitCount = 2;
  state.Target = 3;
  RecordingHost host;
  host.onPump = [&](long pump) {
    if (pump == 1) state.DigitCount = 9;
  };
  EXPECT_TRUE(StartRun(state, host, "12"));
  EXPECT_EQ(host.results, Lines{});
  EXPECT_EQ(host.splitMoves.back(), 0);
}

}  // namespace
}  // namespace numerast
