#include "search/evaluation.h"

#include <gtest/gtest.h>

#include "recording_host.h"

namespace numerast {
namespace {

using testing::RecordingHost;

struct ExpressionCase {
  const char* expression;
  int k;
  std::int32_t target;
  std::vector<std::string> lines;
};

void PrintTo(const ExpressionCase& c, std::ostream* os) {
  *os << "'" << c.expression << "' k " << c.k << " target " << c.target;
}

class TryExpressionTest : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(TryExpressionTest, ListsTheFirstHittingOrder) {
  const ExpressionCase& c = GetParam();
  SearchState state;
  state.Running = true;
  state.Target = c.target;
  RecordingHost host;
  TryExpression(state, host, c.expression, c.k);
  EXPECT_EQ(host.results, c.lines);
  EXPECT_EQ(state.Found, !c.lines.empty());
  EXPECT_EQ(state.Expression, c.expression);
}

INSTANTIATE_TEST_SUITE_P(
    Expressions, TryExpressionTest,
    ::testing::Values(
        ExpressionCase{"1+2+3", 2, 6, {"((1+2)+3)"}}, ExpressionCase{"2/0", 1, 0, {}},
        ExpressionCase{"2*0", 1, 0, {"(2*0)"}}, ExpressionCase{"-2*0", 2, 0, {"((-2)*0)"}},
        ExpressionCase{"-5", 1, -5, {"(-5)"}},
        ExpressionCase{"-10", 1, -10, {"(-10)"}},  // only the added 0 goes
        ExpressionCase{"-0", 1, 0, {"(-0)"}}, ExpressionCase{"1+00", 1, 1, {"(1+00)"}},
        ExpressionCase{"1-2-3", 2, -4, {"((1-2)-3)"}}, ExpressionCase{"1-2-3", 2, 2, {"(1-(2-3))"}},
        ExpressionCase{"-1*2", 2, -2, {"((-1)*2)"}}, ExpressionCase{"-1-2", 2, 1, {"(-(1-2))"}},
        ExpressionCase{"1+2/3*4+56", 4, 100, {"((1+(2/3))*(4+56))"}},
        ExpressionCase{"1/0*0", 2, 0, {}}, ExpressionCase{"8/0-0", 2, 0, {}},
        ExpressionCase{"1/3*3", 2, 1, {"((1/3)*3)"}},
        // Large operands: nine digits still read exactly.
        ExpressionCase{"-999999999", 1, -999999999, {"(-999999999)"}},
        ExpressionCase{"123456789", 0, 123456789, {}},  // a plain number is not tried
        ExpressionCase{"7", 0, 7, {}}));

TEST(TryExpression, HitsWithinTheToleranceOnly) {
  // 1/300000 is about 3.3e-6, inside the tolerance; 1/10000 is not.
  SearchState state;
  state.Running = true;
  state.Target = 0;
  RecordingHost host;
  TryExpression(state, host, "1/300000", 1);
  TryExpression(state, host, "1/10000", 1);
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

TEST(SearchOrders, PumpsOncePerOrderUntilAHit) {
  SearchState state;
  state.Running = true;
  state.Target = 0;
  RecordingHost host;
  TryExpression(state, host, "1/0*0", 2);  // both orders divide by zero
  EXPECT_EQ(host.pumps, 2);
  EXPECT_EQ(host.fullListReads, 1);

  // '1-2-3' reaching 2: the natural order misses, (2, 1) hits: two
  // evaluations, plus the pump after the hit; the walk ends there.
  state.Target = 2;
  host.pumps = 0;
  TryExpression(state, host, "1-2-3", 2);
  EXPECT_EQ(host.pumps, 3);
}

TEST(SearchOrders, TriesOnlyTheNaturalOrderWhileFullListIsChecked) {
  SearchState state;
  state.Running = true;
  state.Target = 2;
  RecordingHost host;
  host.fullList = true;
  TryExpression(state, host, "1-2-3", 2);
  EXPECT_TRUE(host.results.empty());
  EXPECT_EQ(host.pumps, 1);
}

TEST(SearchOrders, ReadsTheCheckBoxBeforeEveryFurtherOrder) {
  // The box is checked during the first evaluation's pump: no second order.
  SearchState state;
  state.Running = true;
  state.Target = 2;
  RecordingHost host;
  host.onPump = [&](long) { host.fullList = true; };
  TryExpression(state, host, "1-2-3", 2);
  EXPECT_TRUE(host.results.empty());
}

TEST(SearchOrders, ReadsTheTargetAtEveryEvaluation) {
  // '1-2-3': the natural order gives -4, (2, 1) gives 2. The target changes
  // from 2 to -4 after the first evaluation, so neither order hits.
  SearchState state;
  state.Running = true;
  state.Target = 2;
  RecordingHost host;
  host.onPump = [&](long) { state.Target = -4; };
  TryExpression(state, host, "1-2-3", 2);
  EXPECT_TRUE(host.results.empty());
}

}  // namespace
}  // namespace numerast
