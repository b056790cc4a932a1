#include "search/evaluation.h"

#include <gtest/gtest.h>

#include <tuple>

#include "recording_host.h"
#include "search/order_search.h"
#include "search_printers.h"

namespace numerast {
namespace {

using testing::RecordingHost;
using Lines = std::vector<std::string>;

struct ExpressionCase {
  const char* expression;
  int k;
  std::int32_t target;
  Lines lines;
};

void PrintTo(const ExpressionCase& c, std::ostream* os) {
  *os << "'" << c.expression << "' k " << c.k << " target " << c.target;
}

std::string SearchName(OrderSearch search) { return search == OrderSearch::Fast ? "Fast" : "Walk"; }

// Every case with the fast search and with the walk.
class TryExpressionTest : public ::testing::TestWithParam<std::tuple<ExpressionCase, OrderSearch>> {
};

TEST_P(TryExpressionTest, ListsTheFirstHittingOrder) {
  const auto& [c, search] = GetParam();
  SearchState state;
  state.Running = true;
  state.Target = c.target;
  RecordingHost host;
  OrderSearcher searcher(search);
  TryExpression(state, host, c.expression, c.k, searcher);
  EXPECT_EQ(host.results, c.lines);
  EXPECT_EQ(state.Found, !c.lines.empty());
  EXPECT_EQ(state.Expression, c.expression);
}

INSTANTIATE_TEST_SUITE_P(
    Expressions, TryExpressionTest,
    ::testing::Combine(
        ::testing::Values(
            ExpressionCase{"1+2+3", 2, 6, {"((1+2)+3)"}}, ExpressionCase{"2/0", 1, 0, {}},
            ExpressionCase{"2*0", 1, 0, {"(2*0)"}}, ExpressionCase{"-2*0", 2, 0, {"((-2)*0)"}},
            ExpressionCase{"-5", 1, -5, {"(-5)"}},
            ExpressionCase{"-10", 1, -10, {"(-10)"}},  // only the added 0 goes
            ExpressionCase{"-0", 1, 0, {"(-0)"}}, ExpressionCase{"1+00", 1, 1, {"(1+00)"}},
            ExpressionCase{"1-2-3", 2, -4, {"((1-2)-3)"}},
            ExpressionCase{"1-2-3", 2, 2, {"(1-(2-3))"}},
            ExpressionCase{"-1*2", 2, -2, {"((-1)*2)"}}, ExpressionCase{"-1-2", 2, 1, {"(-(1-2))"}},
            ExpressionCase{"1+2/3*4+56", 4, 100, {"((1+(2/3))*(4+56))"}},
            ExpressionCase{"1/0*0", 2, 0, {}}, ExpressionCase{"8/0-0", 2, 0, {}},
            ExpressionCase{"1/3*3", 2, 1, {"((1/3)*3)"}},
            // 1/(23456*7) is about 6.1e-6: within the tolerance of 1, and the
            // first order that reaches it is not the natural one.
            ExpressionCase{"1/23456*7-8+9", 4, 1, {"(((1/(23456*7))-8)+9)"}},
            // 1/(2345*6) is about 7.1e-5: outside the tolerance.
            ExpressionCase{"1/2345*6-7+8", 4, 1, {}},
            // 0*(0-1) is a negative zero, refused as a divisor like zero (else
            // 1/(5/(0*(0-1))) would be 1/-inf, a zero).
            ExpressionCase{"1/5/0*0-1", 4, 0, {}},
            ExpressionCase{"5/0*0-1", 3, -5, {"(5/((0*0)-1))"}},
            // Large operands: nine digits still read exactly.
            ExpressionCase{"-999999999", 1, -999999999, {"(-999999999)"}},
            ExpressionCase{"-999999999-999999999-999999999+999999999",
                           4,
                           -1999999998,
                           {"((((-999999999)-999999999)-999999999)+999999999)"}},
            ExpressionCase{"123456789", 0, 123456789, {}},  // a plain number is not tried
            ExpressionCase{"7", 0, 7, {}}),
        ::testing::Values(OrderSearch::Fast, OrderSearch::Walk)));

TEST(TryExpression, HitsWithinTheToleranceOnly) {
  // 1/300000 is about 3.3e-6, inside the tolerance; 1/10000 is not.
  SearchState state;
  state.Running = true;
  state.Target = 0;
  RecordingHost host;
  OrderSearcher searcher;
  TryExpression(state, host, "1/300000", 1, searcher);
  TryExpression(state, host, "1/10000", 1, searcher);
  EXPECT_EQ(host.results, (std::vector<std::string>{"(1/300000)"}));
}

TEST(EvaluateOrder, AppliesTheSignsInTheGivenOrder) {
  SearchState state;
  state.Running = true;
  state.Target = -2;
  state.Expression = "-1*2";
  RecordingHost host;
  const EvaluationOrder order{2, 1};
  EvaluateOrder(state, host, order, 2);
  EXPECT_EQ(host.results, (std::vector<std::string>{"(-(1*2))"}));
  EXPECT_TRUE(state.Found);
  EXPECT_EQ(host.pumps, 2);  // after the hit and at the end
  EXPECT_EQ(order, (EvaluationOrder{2, 1}));
}

TEST(EvaluateOrder, DoesNothingOnceStopped) {
  SearchState state;
  state.Running = false;
  state.Target = 3;
  state.Expression = "1+2";
  RecordingHost host;
  EvaluateOrder(state, host, EvaluationOrder{1}, 1);
  EXPECT_TRUE(host.results.empty());
  EXPECT_EQ(host.pumps, 0);
  EXPECT_FALSE(state.Found);
}

TEST(EvaluateOrder, RefusesTextsThatDoNotHoldKSigns) {
  SearchState state;
  state.Running = true;
  state.Target = 3;
  RecordingHost host;
  for (const char* text : {"1+2+3", "", "+", "1++2", "1234567890+1", "1 2"}) {
    state.Expression = text;
    EvaluateOrder(state, host, EvaluationOrder{1}, 1);
  }
  EXPECT_TRUE(host.results.empty());
}

// The order search's own conduct, which differs between the two searches.
class SearchOrdersTest : public ::testing::TestWithParam<OrderSearch> {
 protected:
  void SetUp() override { state.Running = true; }

  void Try(const char* expression, int k) {
    OrderSearcher searcher(GetParam());
    TryExpression(state, host, expression, k, searcher);
  }

  SearchState state;
  RecordingHost host;
};

TEST_P(SearchOrdersTest, PumpsTwiceAfterAHit) {
  state.Target = 2;
  host.logCalls = true;
  Try("1-2-3", 2);
  ASSERT_GE(host.log.size(), 3U);
  EXPECT_EQ(Lines(host.log.end() - 3, host.log.end()), (Lines{"add (1-(2-3))", "pump", "pump"}));
}

TEST_P(SearchOrdersTest, TriesOnlyTheNaturalOrderWhileFullListIsChecked) {
  state.Target = 2;
  host.fullList = true;
  Try("1-2-3", 2);
  EXPECT_TRUE(host.results.empty());
  EXPECT_EQ(host.pumps, 1);
}

TEST_P(SearchOrdersTest, DoesNothingOnceStopped) {
  state.Running = false;
  state.Target = 6;
  Try("1+2+3", 2);
  EXPECT_TRUE(host.results.empty());
  EXPECT_EQ(host.pumps, 0);
  EXPECT_FALSE(state.Found);
}

TEST_P(SearchOrdersTest, TextsThatDoNotHoldKSignsNeverHit) {
  state.Target = 3;
  for (const char* text : {"1+2", "1++2", "1234567890+1", ""}) Try(text, 2);
  EXPECT_TRUE(host.results.empty());
  EXPECT_EQ(host.pumps, 0);
}

INSTANTIATE_TEST_SUITE_P(BothSearches, SearchOrdersTest,
                         ::testing::Values(OrderSearch::Fast, OrderSearch::Walk),
                         [](const ::testing::TestParamInfo<OrderSearch>& param) {
                           return SearchName(param.param);
                         });

// The walk evaluates one order at a time, and events are pumped after each.
class WalkTest : public ::testing::Test {
 protected:
  void SetUp() override { state.Running = true; }

  void Try(const char* expression, int k) { TryExpression(state, host, expression, k, walk); }

  SearchState state;
  RecordingHost host;
  OrderSearcher walk{OrderSearch::Walk};
};

TEST_F(WalkTest, PumpsOncePerOrderUntilAHit) {
  state.Target = 0;
  Try("1/0*0", 2);  // both orders divide by zero
  EXPECT_EQ(host.pumps, 2);
  EXPECT_EQ(host.fullListReads, 1);

  // '1-2-3' reaching 2: the natural order misses, (2, 1) hits: two
  // evaluations, plus the pump after the hit; the walk ends there.
  state.Target = 2;
  host.pumps = 0;
  Try("1-2-3", 2);
  EXPECT_EQ(host.pumps, 3);
}

TEST_F(WalkTest, ReadsTheCheckBoxBeforeEveryFurtherOrder) {
  // The box is checked during the first evaluation's pump: no second order.
  state.Target = 2;
  host.onPump = [&](long) { host.fullList = true; };
  Try("1-2-3", 2);
  EXPECT_TRUE(host.results.empty());
}

TEST_F(WalkTest, ReadsTheTargetAtEveryEvaluation) {
  // '1-2-3': the natural order gives -4, (2, 1) gives 2. The target changes
  // from 2 to -4 after the first evaluation, so neither order hits.
  state.Target = 2;
  host.onPump = [&](long) { state.Target = -4; };
  Try("1-2-3", 2);
  EXPECT_TRUE(host.results.empty());
}

TEST(FastSearch, PumpsOnlyForAHit) {
  // No pump for the orders that miss; the target and the box are read once.
  SearchState state;
  state.Running = true;
  state.Target = 0;
  RecordingHost host;
  OrderSearcher fast;
  TryExpression(state, host, "1/0*0", 2, fast);
  EXPECT_EQ(host.pumps, 0);
  EXPECT_EQ(host.fullListReads, 1);
}

}  // namespace
}  // namespace numerast
