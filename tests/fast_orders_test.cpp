// The fast order search against the walk: the same line for every
// expression, on seeded random expressions and on whole runs.
#include "search/fast/fast_orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "recording_host.h"
#include "search/candidates.h"
#include "search/input_check.h"
#include "search/order_search.h"
#include "search/walk/order_key.h"

namespace numerast {
namespace {

using testing::RecordingHost;
using testing::RunLines;
using Lines = std::vector<std::string>;

struct Outcome {
  Lines lines;
  bool found = false;
  long pumps = 0;
};

Outcome TryWith(OrderSearcher& searcher, const std::string& expression, int k,
                std::int32_t target) {
  SearchState state;
  state.Running = true;
  state.Target = target;
  RecordingHost host;
  TryExpression(state, host, expression, k, searcher);
  return Outcome{host.results, state.Found, host.pumps};
}

// The value of expression under one order, as the walk computes it; NaN when
// it divides by zero.
Extended ValueUnder(const std::string& expression, const std::vector<int>& order) {
  const std::string w = expression[0] == '-' ? "0" + expression : expression;
  std::vector<Extended> v;
  std::vector<char> signs;
  std::size_t start = 0;
  for (std::size_t x = 0; x <= w.size(); ++x) {
    if (x < w.size() && IsDecimalDigit(w[x])) continue;
    v.push_back(static_cast<Extended>(std::stoll(w.substr(start, x - start))));
    if (x < w.size()) signs.push_back(w[x]);
    start = x + 1;
  }
  std::vector<int> q(order.begin(), order.end());
  for (std::size_t s = 0; s < order.size(); ++s) {
    const auto o = static_cast<std::size_t>(q[s] - 1);
    const char c = signs[static_cast<std::size_t>(order[s] - 1)];
    if (c == '+') v[o] = v[o] + v[o + 1];
    if (c == '-') v[o] = v[o] - v[o + 1];
    if (c == '*') v[o] = v[o] * v[o + 1];
    if (c == '/') {
      if (v[o + 1] == Extended{0}) return std::numeric_limits<Extended>::quiet_NaN();
      v[o] = v[o] / v[o + 1];
    }
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(o) + 1);
    for (std::size_t j = s + 1; j < order.size(); ++j) {
      if (q[j] > static_cast<int>(o) + 1) --q[j];
    }
  }
  return v[0];
}

// Random expressions as runs make them: up to 9 digits with zeros and
// leading zeros, any signs, a leading minus or none.
class ExpressionMaker {
 public:
  explicit ExpressionMaker(std::uint32_t seed) : random_(seed) {}

  // An expression with the given number of numbers; k is set to its signs.
  std::string Make(int numbers, int& k) {
    static constexpr char kSigns[] = "+-*/";
    std::string text = Pick(2) == 0 ? "-" : "";
    k = text.empty() ? numbers - 1 : numbers;
    int digitsLeft = 9;
    for (int t = 0; t < numbers; ++t) {
      if (t > 0) text += kSigns[Pick(4)];
      const int most = std::min(3, digitsLeft - (numbers - 1 - t));
      const int length = 1 + Pick(most);
      for (int d = 0; d < length; ++d) {
        const int r = Pick(10);
        text += static_cast<char>('0' + (r < 3 ? 0 : Pick(10)));  // many zeros
      }
      digitsLeft -= length;
    }
    return text;
  }

  // Targets that hit often, and awkward ones.
  std::int32_t Target(const std::string& expression, int k) {
    switch (Pick(6)) {
      case 0:
      case 1:
      case 2: {
        std::vector<int> order(static_cast<std::size_t>(k));
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), random_);
        const Extended value = ValueUnder(expression, order);
        if (IsNaN(value) || Abs(value) > Extended{2000000000}) return 0;
        return static_cast<std::int32_t>(std::llround(static_cast<double>(value)));
      }
      case 3:
        return Pick(61) - 30;
      case 4:
        return 0;
      default: {
        const std::int32_t extremes[] = {std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max(),
                                         100,
                                         -100,
                                         999999999,
                                         1000000};
        return extremes[Pick(6)];
      }
    }
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  std::mt19937 random_;
};

void ExpectSameAsWalk(int numbersFrom, int numbersTo, int count, std::uint32_t seed) {
  ExpressionMaker maker(seed);
  OrderSearcher fast(OrderSearch::Fast);  // one searcher: its tables carry over
  OrderSearcher walk(OrderSearch::Walk);
  int hits = 0;
  const auto check = [&](const std::string& expression, int k, std::int32_t target) {
    const Outcome expected = TryWith(walk, expression, k, target);
    const Outcome actual = TryWith(fast, expression, k, target);
    EXPECT_EQ(actual.lines, expected.lines) << expression << " = " << target;
    EXPECT_EQ(actual.found, expected.found) << expression << " = " << target;
    hits += expected.found ? 1 : 0;
  };
  for (int e = 0; e < count && !::testing::Test::HasFailure(); ++e) {
    int k = 0;
    const std::string expression =
        maker.Make(numbersFrom + maker.Pick(numbersTo - numbersFrom + 1), k);
    if (k == 0) continue;
    const std::int32_t target = maker.Target(expression, k);
    check(expression, k, target);
    // As in a run, the same expression with a leading minus next (its trees
    // rooted at that minus come from the search just made), now and then
    // for another target.
    if (expression[0] != '-' && maker.Pick(2) == 0) {
      // Negated in 32 bits, as the window reads '-2147483648'.
      const auto negated = static_cast<std::int32_t>(0U - static_cast<std::uint32_t>(target));
      check("-" + expression, k + 1, maker.Pick(4) == 0 ? negated : target);
    }
  }
  EXPECT_GT(hits, count / 10);  // the targets do make hits
}

TEST(FastOrders, SameLinesAsTheWalkOnShortRandomExpressions) { ExpectSameAsWalk(1, 5, 4000, 1); }

TEST(FastOrders, SameLinesAsTheWalkOnLongRandomExpressions) { ExpectSameAsWalk(6, 7, 600, 2); }

TEST(FastOrders, SameLinesAsTheWalkOnTheLongestExpressions) { ExpectSameAsWalk(8, 9, 12, 3); }

// Sweeps every sign choice of one split, as a run does, so that the tables
// are reused across expressions.
TEST(FastOrders, SameLinesAsTheWalkOverWholeCandidates) {
  struct Case {
    const char* candidate;
    std::int32_t target;
  };
  const std::vector<Case> cases = {{"1 0 2 00 3", 0},  {"9 8 7 6 5", -1}, {"05 0 50 5", 25},
                                   {"1 2 3 4 5 6", 7}, {"7 0 0 7", 49},   {"12 34 56", 2}};
  for (const Case& c : cases) {
    Lines lines[2];
    for (const OrderSearch kind : {OrderSearch::Fast, OrderSearch::Walk}) {
      SearchState state;
      state.Running = true;
      state.Target = c.target;
      RecordingHost host;
      OrderSearcher searcher(kind);
      AssignOperators(state, host, c.candidate, searcher);
      lines[kind == OrderSearch::Fast ? 0 : 1] = host.results;
    }
    EXPECT_EQ(lines[0], lines[1]) << c.candidate << " = " << c.target;
  }
}

// Answering a whole split at once gives every expression of it the answer
// of its own search, for long splits too (the walk is too slow there): the
// random sign choices of random digit splits, in random order, through a
// searcher that answers splits and one that never does.
TEST(FastOrders, WholeSplitsAnswerAsSingleSearches) {
  ExpressionMaker maker(5);
  int hits = 0;
  for (int split = 0; split < 12 && !::testing::Test::HasFailure(); ++split) {
    FastOrderSearch whole;
    FastOrderSearch alone(FastOrderSearch::kPumpInterval, -1);
    // 6 to 9 numbers of 9 digits in all, zeros often.
    const int numbers = 6 + maker.Pick(4);
    std::vector<std::string> parts(static_cast<std::size_t>(numbers));
    for (int d = 0; d < 9; ++d) {
      const int r = maker.Pick(10);
      const auto digit = static_cast<char>('0' + (r < 3 ? 0 : maker.Pick(10)));
      parts[static_cast<std::size_t>(d < numbers ? d : maker.Pick(numbers))] += digit;
    }
    int k = 0;
    const std::int32_t target = maker.Target(maker.Make(numbers, k), k);
    for (int e = 0; e < 1500; ++e) {
      static constexpr char kSigns[] = "+-*/";
      std::string expression = maker.Pick(2) == 0 ? "-" : "";
      for (int t = 0; t < numbers; ++t) {
        if (t > 0) expression += kSigns[maker.Pick(4)];
        expression += parts[static_cast<std::size_t>(t)];
      }
      const int signs = expression[0] == '-' ? numbers : numbers - 1;
      RecordingHost host;
      SearchState state;
      state.Running = true;
      state.Target = target;
      state.Expression = expression;
      const FastOrderSearch::Result expected = alone.FirstHit(state, host, signs);
      const FastOrderSearch::Result actual = whole.FirstHit(state, host, signs);
      ASSERT_EQ(actual.hit, expected.hit) << expression << " = " << target;
      if (expected.hit) {
        ++hits;
        EXPECT_TRUE(
            std::equal(actual.order.begin(), actual.order.begin() + signs, expected.order.begin()))
            << expression << " = " << target;
      }
    }
  }
  EXPECT_GT(hits, 1000);
}

// A target changed between two sign choices of one split (as typed into the
// window during a run) counts from the next expression on, also once the
// search has answered the whole split for the old target.
TEST(FastOrders, ATargetChangedWithinASplitCountsFromTheNextExpression) {
  class ChangingHost : public RecordingHost {
   public:
    explicit ChangingHost(SearchState& state) : state_(state) {}
    void SetOperatorProgress(std::int32_t position) override {
      RecordingHost::SetOperatorProgress(position);
      const std::size_t choice = operatorMoves.size();
      if (choice == 3 || choice == 40 || choice == 41 || choice == 1500) state_.Target = 7;
      if (choice == 20 || choice == 42 || choice == 900) state_.Target = 100;
      if (choice == 2000) state_.Target = -3;
    }

   private:
    SearchState& state_;
  };
  Lines lines[2];
  for (const OrderSearch kind : {OrderSearch::Fast, OrderSearch::Walk}) {
    SearchState state;
    state.Running = true;
    state.Target = 100;
    ChangingHost host(state);
    OrderSearcher searcher(kind);
    AssignOperators(state, host, "1 2 3 4 5 6", searcher);
    lines[kind == OrderSearch::Fast ? 0 : 1] = host.results;
  }
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_GT(lines[1].size(), 100U);
}

TEST(FastOrders, HitsOnlyWithinTheToleranceAsTheWalkDoes) {
  // 1/(abcde*f) lies within 1e-5 of 0 exactly when abcde*f > 100000.
  OrderSearcher fast(OrderSearch::Fast);
  OrderSearcher walk(OrderSearch::Walk);
  ExpressionMaker maker(4);
  for (int e = 0; e < 60; ++e) {
    std::string expression = "1/";
    for (int d = 0; d < 4 + maker.Pick(2); ++d)
      expression += static_cast<char>('1' + maker.Pick(9));
    expression += '*';
    expression += std::to_string(1 + maker.Pick(9));
    expression += "-8+9";
    for (const std::int32_t target : {1, 0, -7, 9}) {
      const Outcome expected = TryWith(walk, expression, 4, target);
      EXPECT_EQ(TryWith(fast, expression, 4, target).lines, expected.lines)
          << expression << " = " << target;
    }
  }
}

// Whole runs, walk against fast search, line for line.
struct RunCase {
  const char* digits;
  std::int32_t target;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.digits << " target " << c.target; }

class WholeRun : public ::testing::TestWithParam<RunCase> {};

std::string RunName(const ::testing::TestParamInfo<RunCase>& param) {
  const std::int64_t target = param.param.target;
  return std::string(param.param.digits) + (target < 0 ? "_minus" : "_") +
         std::to_string(target < 0 ? -target : target);
}

TEST_P(WholeRun, SameLinesAsTheWalk) {
  const RunCase& c = GetParam();
  const auto count = static_cast<std::int32_t>(std::string(c.digits).size());
  const Lines fast = RunLines(c.digits, count, c.target, false, OrderSearch::Fast);
  const Lines walk = RunLines(c.digits, count, c.target, false, OrderSearch::Walk);
  EXPECT_EQ(fast, walk);
}

INSTANTIATE_TEST_SUITE_P(
    SixDigits, WholeRun,
    ::testing::Values(RunCase{"102030", 0}, RunCase{"999999", -1}, RunCase{"000000", 0},
                      RunCase{"120450", 24}, RunCase{"987654", 2147483647},
                      RunCase{"314159", std::numeric_limits<std::int32_t>::min()},
                      RunCase{"271828", 10}, RunCase{"505050", 1}),
    RunName);

INSTANTIATE_TEST_SUITE_P(SevenDigits, WholeRun,
                         ::testing::Values(RunCase{"1234567", 100}, RunCase{"1020304", 0}),
                         RunName);

TEST(FastOrders, SearchesNineDigitsAsRunsNeedThem) {
  // Too slow for the walk here; the count is the walk's own.
  EXPECT_EQ(RunLines("123456789", 9, 100).size(), 17018U);
}

// Pumps inside one expression's search (here at every root) may stop the
// run, start another one or change the target.
class PumpInsideTheSearch : public ::testing::Test {
 protected:
  PumpInsideTheSearch() : fast(1) {
    state.Running = true;
    state.Target = 100;
    state.Expression = "1+2/3*4+56";
  }

  SearchState state;
  RecordingHost host;
  FastOrderSearch fast;
};

TEST_F(PumpInsideTheSearch, AStopEndsTheSearchAtOnce) {
  host.onPump = [&](long) { RequestStop(state); };
  const FastOrderSearch::Result result = fast.FirstHit(state, host, 4);
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.hit);
  EXPECT_EQ(host.pumps, 1);
}

TEST_F(PumpInsideTheSearch, ANewRunInsideLeavesTheOuterSearchAlone) {
  host.onPump = [&](long pump) {
    if (pump != 1) return;
    RequestStop(state);  // Stop, then a click during the wind-down
    state.DigitCount = 6;
    ASSERT_TRUE(StartRun(state, host, "123456"));
  };
  const FastOrderSearch::Result result = fast.FirstHit(state, host, 4);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(host.results.size(), 11U);  // the inner run's lines
  // The outer searcher still works afterwards.
  state.Running = true;
  state.Expression = "1+2/3*4+56";
  host.onPump = nullptr;
  EXPECT_TRUE(fast.FirstHit(state, host, 4).hit);
}

TEST_F(PumpInsideTheSearch, TheTargetIsReadOncePerExpression) {
  host.onPump = [&](long) { state.Target = 7; };
  const FastOrderSearch::Result result = fast.FirstHit(state, host, 4);
  ASSERT_TRUE(result.hit);  // still searched for 100
  state.Target = 100;
  RecordingHost quiet;
  state.Found = false;
  EvaluateOrder(state, quiet, result.order, 4);
  EXPECT_EQ(quiet.results, Lines{"((1+(2/3))*(4+56))"});
}

TEST(OrderKey, JoinsTheFirstOrdersOfTwoSubtrees) {
  // ((1+2)*(3+4)): first orders (1) and (1) joined at root 2 give 1, 3, 2.
  EXPECT_EQ(JoinOrders(0x1, 1, 0x1, 1), OrderKey{0x132});
  const EvaluationOrder order = UnpackOrder(0x132, 3);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 3);
  EXPECT_EQ(order[2], 2);
}

}  // namespace
}  // namespace numerast
