// One expression: its evaluation under one order, and the order search with
// both the fast search and the walk.
#include "search/evaluation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_host.h"

namespace numerast {
namespace {

std::string SearchName(const ::testing::TestParamInfo<OrderSearch>& param) {
  return param.param == OrderSearch::Fast ? "Fast" : "Walk";
}

using testing::RecordingHost;
using Lines = std::vector<std::string>;

class OrderSearchTest : public ::testing::TestWithParam<OrderSearch> {
 protected:
  void SetUp() override { state.Running = true; }

  Lines Try(const std::string& expression, int k, std::int32_t target) {
    state.Target = target;
    host.results.clear();
    TryExpression(state, host, expression, k, searcher);
    return host.results;
  }

  SearchState state;
  RecordingHost host;
  OrderSearcher searcher{GetParam()};
};

struct ExpressionCase {
  const char* expression;
  int k;
  std::int32_t target;
  Lines lines;
};

TEST_P(OrderSearchTest, ListsTheFirstHittingOrderOfEachExpression) {
  const std::vector<ExpressionCase> cases = {
      {"1+2+3", 2, 6, {"((1+2)+3)"}},
      {"2/0", 1, 0, {}},
      {"2*0", 1, 0, {"(2*0)"}},
      {"-2*0", 2, 0, {"((-2)*0)"}},
      {"-5", 1, -5, {"(-5)"}},
      {"-10", 1, -10, {"(-10)"}},
      {"1+00", 1, 1, {"(1+00)"}},
      {"1-2-3", 2, -4, {"((1-2)-3)"}},
      {"1-2-3", 2, 2, {"(1-(2-3))"}},
      {"-1*2", 2, -2, {"((-1)*2)"}},
      // 2/3 has no exact value: a hit only within the tolerance.
      {"1+2/3*4+56", 4, 100, {"((1+(2/3))*(4+56))"}},
      {"1/0*0", 2, 0, {}},
      // 1/(23456*7) is about 6.1e-6: within the tolerance of 1, and the
      // first order that reaches it is not the natural one.
      {"1/23456*7-8+9", 4, 1, {"(((1/(23456*7))-8)+9)"}},
      // 1/(2345*6) is about 7.1e-5: outside the tolerance.
      {"1/2345*6-7+8", 4, 1, {}},
      // 0*(0-1) is a negative zero, refused as a divisor like zero (else
      // 1/(5/(0*(0-1))) would be 1/-inf, a zero).
      {"1/5/0*0-1", 4, 0, {}},
      {"5/0*0-1", 3, -5, {"(5/((0*0)-1))"}},
      {"-7", 1, 7, {}},
      {"999999999*2", 1, 1999999998, {"(999999999*2)"}},
      {"-999999999-999999999-999999999+999999999",
       4,
       -1999999998,
       {"((((-999999999)-999999999)-999999999)+999999999)"}},
  };
  for (const ExpressionCase& c : cases) {
    EXPECT_EQ(Try(c.expression, c.k, c.target), c.lines) << c.expression << " = " << c.target;
    EXPECT_EQ(state.Found, !c.lines.empty()) << c.expression;
    EXPECT_EQ(state.Expression, c.expression);
  }
}

TEST_P(OrderSearchTest, NoSignsEvaluatesNothing) {
  EXPECT_EQ(Try("12", 0, 12), Lines{});
  EXPECT_FALSE(state.Found);
  EXPECT_EQ(host.pumps, 0);
}

TEST_P(OrderSearchTest, AHitIsListedThenEventsArePumpedTwice) {
  host.logCalls = true;
  Try("1-2-3", 2, 2);
  ASSERT_GE(host.log.size(), 3U);
  const std::vector<std::string> tail(host.log.end() - 3, host.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"add (1-(2-3))", "pump", "pump"}));
}

TEST_P(OrderSearchTest, FullListTriesOnlyTheNaturalOrder) {
  host.fullList = true;
  EXPECT_EQ(Try("1-2-3", 2, -4), Lines{"((1-2)-3)"});
  EXPECT_EQ(Try("1-2-3", 2, 2), Lines{});
  EXPECT_FALSE(state.Found);
}

TEST_P(OrderSearchTest, NothingHappensOnceTheRunIsStopped) {
  state.Running = false;
  EXPECT_EQ(Try("1+2+3", 2, 6), Lines{});
  EXPECT_EQ(host.pumps, 0);
  EXPECT_FALSE(state.Found);
}

TEST_P(OrderSearchTest, MalformedExpressionsNeverHit) {
  // Texts a run never makes: wrong sign count, empty or too long numbers.
  EXPECT_EQ(Try("1+2", 2, 3), Lines{});
  EXPECT_EQ(Try("1++2", 2, 3), Lines{});
  EXPECT_EQ(Try("1234567890+1", 1, 1234567891), Lines{});
  EXPECT_EQ(Try("", 1, 0), Lines{});
  EXPECT_EQ(host.pumps, 0);
}

INSTANTIATE_TEST_SUITE_P(BothSearches, OrderSearchTest,
                         ::testing::Values(OrderSearch::Fast, OrderSearch::Walk), SearchName);

TEST(WalkOrders, PumpsOnceAfterEveryOrderItTries) {
  SearchState state;
  state.Running = true;
  state.Target = 0;
  RecordingHost host;
  OrderSearcher walk(OrderSearch::Walk);
  TryExpression(state, host, "1/0*0", 2, walk);  // both orders divide by zero
  EXPECT_EQ(host.pumps, 2);
  EXPECT_TRUE(host.results.empty());
}

TEST(EvaluateOrder, AppliesTheSignsInTheGivenOrder) {
  SearchState state;
  state.Running = true;
  state.Target = -2;
  state.Expression = "-1*2";
  RecordingHost host;
  EvaluationOrder order{};
  order[0] = 2;
  order[1] = 1;
  EvaluateOrder(state, host, order, 2);
  EXPECT_EQ(host.results, Lines{"(-(1*2))"});
  EXPECT_TRUE(state.Found);
  EXPECT_EQ(order[0], 2);  // the caller's order is left as it was
}

}  // namespace
}  // namespace numerast
