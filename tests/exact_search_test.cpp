// Exact hits: the engine's fractions, and runs with exact hits against a
// reference walk in rationals of the tests' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "exact_reference.h"
#include "line_check.h"
#include "recording_host.h"
#include "search/arithmetic/fraction.h"
#include "search/candidates.h"
#include "search/fast/fast_orders.h"
#include "search/line_value.h"
#include "search/order_search.h"
#include "search/rules.h"

namespace numerast {
namespace {

using Lines = std::vector<std::string>;

Lines RunWith(const std::string& digits, std::int32_t target, const Rules& rules,
              bool fullList = false, OrderSearch search = OrderSearch::Fast) {
  SearchState state;
  state.DigitCount = static_cast<std::int32_t>(digits.size());
  state.Target = target;
  testing::RecordingHost host;
  host.fullList = fullList;
  StartRun(state, host, digits, search, rules);
  return host.results;
}

Rules Exact(bool leadingMinus = true, SignSet signs = AllSigns) {
  return Rules{true, leadingMinus, signs};
}

testing::ReferenceRules ReferenceOf(const Rules& rules, bool fullList = false) {
  return testing::ReferenceRules{rules.leadingMinus, rules.signs, fullList};
}

TEST(Fraction, ComputesExactly) {
  struct Case {
    Fraction a;
    char sign;
    Fraction b;
    const char* text;  // nothing: a division by zero
  };
  const std::vector<Case> cases = {{{1, 3}, '+', {1, 6}, "1/2"},
                                   {{2, 3}, '-', {5, 4}, "-7/12"},
                                   {{-4, 6}, '*', {3, 1}, "-2"},
                                   {{1, 3}, '/', {-2, 9}, "-3/2"},
                                   {{0, 5}, '/', {7, 1}, "0"},
                                   {{7, 1}, '/', {0, 3}, nullptr},
                                   {{123456789, 1}, '*', {8, 1}, "987654312"},
                                   {{1, 23456789}, '+', {0, 1}, "1/23456789"}};
  for (const Case& c : cases) {
    Fraction r;
    bool ok = true;
    switch (c.sign) {
      case '+':
        r = Add(c.a, c.b);
        break;
      case '-':
        r = Subtract(c.a, c.b);
        break;
      case '*':
        r = Multiply(c.a, c.b);
        break;
      default:
        ok = Divide(c.a, c.b, r);
        break;
    }
    ASSERT_EQ(ok, c.text != nullptr) << c.a.Text() << c.sign << c.b.Text();
    if (ok) {
      EXPECT_EQ(r.Text(), c.text) << c.a.Text() << c.sign << c.b.Text();
    }
  }
}

TEST(Fraction, ComparesValuesNotTheirWriting) {
  EXPECT_EQ((Fraction{2, 4}), (Fraction{1, 2}));
  EXPECT_EQ((Fraction{0, 7}), (Fraction{0, 1}));
  EXPECT_LT((Fraction{-1, 3}), (Fraction{-1, 4}));
  // Cross products beyond 64 bits.
  EXPECT_LT((Fraction{kFractionBound - 2, kFractionBound - 1}),
            (Fraction{kFractionBound - 1, kFractionBound}));
  EXPECT_TRUE((Fraction{6, 3}).IsWhole());
  EXPECT_EQ((Fraction{-6, 3}).WholeValue(), -2);
  EXPECT_FALSE((Fraction{7, 3}).IsWhole());
  EXPECT_EQ(WholeOverOne(Fraction{-6, 3}).den, 1);
}

TEST(ExactLineValue, ReadsListedLinesBack) {
  struct Case {
    const char* line;
    const char* value;  // nothing: not a line, or a division by zero
  };
  for (const Case& c : std::vector<Case>{{"((1+(2/3))*(4+56))", "100"},
                                         {"(-((1-((23-4)*5))-6))", "100"},
                                         {"((((-1)*((2/3)-4))*5)*6)", "100"},
                                         {"(-10)", "-10"},
                                         {"(1+00)", "1"},
                                         {"(1/23456789)", "1/23456789"},
                                         {"((1/3)-(1/2))", "-1/6"},
                                         {"(1/(2-2))", nullptr},
                                         {"(1+2", nullptr},
                                         {"(1+2))", nullptr},
                                         {"(1234567890+1)", nullptr},
                                         {"(1%2)", nullptr},
                                         {"", nullptr}}) {
    const std::optional<Fraction> value = ExactLineValue(c.line);
    ASSERT_EQ(value.has_value(), c.value != nullptr) << c.line;
    if (value) {
      EXPECT_EQ(value->Text(), c.value) << c.line;
    }
  }
}

// A line's evaluation step by step: each operation after those its operands
// need, with its exact value and its 80-bit value.
TEST(LineSteps, GivesEachOperationWithBothValues) {
  const std::optional<std::vector<LineStep>> steps = LineSteps("((1+(2/3))*(4+56))");
  ASSERT_TRUE(steps.has_value());
  ASSERT_EQ(steps->size(), 4U);
  const char* parts[] = {"(2/3)", "(1+(2/3))", "(4+56)", "((1+(2/3))*(4+56))"};
  const char* exact[] = {"2/3", "5/3", "60", "100"};
  const char* approx[] = {"0.666666666666666666685", "1.66666666666666666674", "60",
                          "100.000000000000000007"};
  for (std::size_t i = 0; i < 4; ++i) {
    const LineStep& step = (*steps)[i];
    EXPECT_EQ(step.part, parts[i]);
    ASSERT_TRUE(step.exact.has_value());
    EXPECT_EQ(step.exact->Text(), exact[i]);
    EXPECT_EQ(ExtendedText(step.approx), approx[i]);
    EXPECT_EQ(SameValue(step.approx, *step.exact), i == 2) << parts[i];
  }
  EXPECT_EQ((*steps)[3].sign, '*');
  EXPECT_EQ((*steps)[3].left->Text(), "5/3");

  // The leading minus is 0 minus its operand; halves are exact in both.
  const std::optional<std::vector<LineStep>> minus = LineSteps("((-1)/2)");
  ASSERT_TRUE(minus.has_value());
  ASSERT_EQ(minus->size(), 2U);
  EXPECT_EQ((*minus)[0].left->Text(), "0");
  EXPECT_EQ((*minus)[0].sign, '-');
  EXPECT_EQ(ExtendedText((*minus)[1].approx), "-0.5");
  EXPECT_TRUE(SameValue((*minus)[1].approx, *(*minus)[1].exact));

  // A part that is 0 in fractions but not in 80 bits: no exact value from there on.
  const std::optional<std::vector<LineStep>> zero = LineSteps("(1/(((1/15)*45)-3))");
  ASSERT_TRUE(zero.has_value());
  EXPECT_TRUE(zero->at(2).exact.has_value());
  EXPECT_FALSE(zero->back().exact.has_value());

  EXPECT_FALSE(LineSteps("(1/(2-2))").has_value());
  EXPECT_FALSE(LineSteps("(1+2").has_value());
  ASSERT_TRUE(LineSteps("123").has_value());
  EXPECT_TRUE(LineSteps("123")->empty());
}

// Whole runs with exact hits, line for line against the reference walk.
struct ExactCase {
  const char* digits;
  std::int32_t target;
  Rules rules;
  bool fullList = false;
};

void PrintTo(const ExactCase& c, std::ostream* os) {
  *os << c.digits << " target " << c.target << (c.rules.leadingMinus ? "" : " no leading minus")
      << " signs " << static_cast<int>(c.rules.signs) << (c.rules.uncut ? " uncut" : "")
      << (c.fullList ? " full list" : "");
}

class ExactRun : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactRun, ListsWhatTheReferenceWalkLists) {
  const ExactCase& c = GetParam();
  const Lines expected =
      testing::ExactReferenceRun(c.digits, c.target, ReferenceOf(c.rules, c.fullList));
  EXPECT_EQ(RunWith(c.digits, c.target, c.rules, c.fullList), expected);
  EXPECT_EQ(RunWith(c.digits, c.target, c.rules, c.fullList, OrderSearch::Walk), expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, ExactRun,
                         ::testing::Values(
                             // The defaults: 4 of the 11 lines only come within the tolerance.
                             ExactCase{"123456", 100, Exact()},
                             ExactCase{"123456", 100, Exact(), true},
                             // Zeros: divisions by zero, and (1/0)*0 is no zero.
                             ExactCase{"102030", 0, Exact()}, ExactCase{"100200", 1, Exact()},
                             ExactCase{"000000", 0, Exact(false)},
                             // Near misses: 1/234567 is within the tolerance of 0, not 0.
                             ExactCase{"1234567", 0, Exact(true, 0b1000)},
                             // Rule switches.
                             ExactCase{"123456", 0, Exact(true, 0b1100)},
                             ExactCase{"123456", -7, Exact(false)},
                             ExactCase{"987654", 24, Exact(true, 0b0011)}));

// Seeded random inputs: digits with many zeros, targets that some order
// reaches (exactly or nearly), and random rules.
TEST(ExactRuns, RandomInputsListWhatTheReferenceWalkLists) {
  std::mt19937 random(11);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  int lines = 0;
  for (int run = 0; run < 60; ++run) {
    const int length = 2 + pick(4);
    std::string digits;
    for (int d = 0; d < length; ++d) {
      digits += static_cast<char>('0' + (pick(3) == 0 ? 0 : pick(10)));
    }
    // A target the tolerance reaches: the lines of an ordinary run for a
    // small target, when there are any, mostly hit it exactly.
    const std::int32_t target = pick(41) - 20;
    Rules rules = Exact(pick(4) != 0, static_cast<SignSet>(pick(3) == 0 ? 1 + pick(15) : 15));
    const bool fullList = pick(5) == 0;
    const Lines expected = testing::ExactReferenceRun(digits, target, ReferenceOf(rules, fullList));
    ASSERT_EQ(RunWith(digits, target, rules, fullList), expected)
        << digits << " = " << target << " leading minus " << rules.leadingMinus << " signs "
        << int{rules.signs};
    lines += static_cast<int>(expected.size());
  }
  EXPECT_GT(lines, 100);
}

// The expression of a line: its text without parentheses ('((-1)*2)' is
// '-1*2').
std::string ExpressionOf(const std::string& line) {
  std::string expression;
  for (const char c : line) {
    if (c != '(' && c != ')') expression += c;
  }
  return expression;
}

// Exact hits are hits: every expression listed with exact hits is listed
// without them too, and its exact line evaluates exactly to the target.
TEST(ExactRuns, ExactLinesAreAmongTheTolerantOnesAndEvaluateExactly) {
  struct Case {
    const char* digits;
    std::int32_t target;
  };
  for (const Case c : {Case{"123456", 100}, Case{"1234567", 0}, Case{"1234567", 1},
                       Case{"102030", 0}, Case{"999999", 1}, Case{"2468024", -5}}) {
    const Lines exact = RunWith(c.digits, c.target, Exact());
    const Lines tolerant = RunWith(c.digits, c.target, Rules{});
    std::set<std::string> expressions;
    for (const std::string& line : tolerant) expressions.insert(ExpressionOf(line));
    for (const std::string& line : exact) {
      EXPECT_TRUE(expressions.count(ExpressionOf(line)) == 1) << line;
      EXPECT_EQ(testing::ExactLineFault(line, c.digits, c.target), std::nullopt) << line;
    }
    EXPECT_LE(exact.size(), tolerant.size());
  }
  // Where the tolerance is generous: 1/234567 is not 0.
  const Lines exact = RunWith("1234567", 0, Exact());
  const Lines tolerant = RunWith("1234567", 0, Rules{});
  EXPECT_LT(exact.size(), tolerant.size());
  EXPECT_NE(std::find(tolerant.begin(), tolerant.end(), "(1/234567)"), tolerant.end());
  EXPECT_EQ(std::find(exact.begin(), exact.end(), "(1/234567)"), exact.end());
}

// Long splits, where the search goes through parts it does not keep and
// answers whole splits at once: the answer for each expression is that of
// its own search, every hit evaluates exactly to the target, and for some
// the walk over all orders finds the same first order.
TEST(ExactRuns, LongSplitsAnswerAsSingleSearchesAndTheWalk) {
  std::mt19937 random(7);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  int hits = 0;
  int walked = 0;
  for (int split = 0; split < 10 && !::testing::Test::HasFailure(); ++split) {
    ExactOrderSearch whole;
    ExactOrderSearch alone(ExactOrderSearch::kPumpInterval, -1);
    const int numbers = 6 + pick(4);
    std::vector<std::string> parts(static_cast<std::size_t>(numbers));
    for (int d = 0; d < 9; ++d) {
      const auto digit = static_cast<char>('0' + (pick(10) < 2 ? 0 : pick(10)));
      parts[static_cast<std::size_t>(d < numbers ? d : pick(numbers))] += digit;
    }
    static constexpr char kSigns[] = "+-*/";
    const auto expressionOf = [&](bool minus) {
      std::string expression = minus ? "-" : "";
      for (int t = 0; t < numbers; ++t) {
        if (t > 0) expression += kSigns[pick(4)];
        expression += parts[static_cast<std::size_t>(t)];
      }
      return expression;
    };
    // A target some order of some expression reaches exactly.
    std::int32_t target = pick(21) - 10;
    {
      const std::string expression = expressionOf(false);
      EvaluationOrder order{};
      for (int s = 0; s < numbers - 1; ++s) order[static_cast<std::size_t>(s)] = s + 1;
      std::shuffle(order.begin(), order.begin() + numbers - 1, random);
      const auto value = ExactValue(expression, numbers - 1, order);
      if (value && value->IsWhole() && value->WholeValue() > -1000000 &&
          value->WholeValue() < 1000000) {
        target = static_cast<std::int32_t>(value->WholeValue());
      }
    }
    for (int e = 0; e < 1500; ++e) {
      const std::string expression = expressionOf(pick(2) == 0);
      const int k = expression[0] == '-' ? numbers : numbers - 1;
      testing::RecordingHost host;
      SearchState state;
      state.Running = true;
      state.Target = target;
      state.Expression = expression;
      const auto expected = alone.FirstHit(state, host, k);
      const auto actual = whole.FirstHit(state, host, k);
      ASSERT_EQ(actual.hit, expected.hit) << expression << " = " << target;
      if (!expected.hit) continue;
      ++hits;
      ASSERT_TRUE(
          std::equal(actual.order.begin(), actual.order.begin() + k, expected.order.begin()))
          << expression << " = " << target;
      EXPECT_EQ(ExactValue(expression, k, actual.order), Fraction::Whole(target)) << expression;
      if (walked < 6 && k <= 8) {
        ++walked;
        std::string line;
        ExactValue(expression, k, actual.order, &line);
        testing::RecordingHost walkHost;
        state.Found = false;
        ExactWalkOrders(state, walkHost, k);
        EXPECT_EQ(walkHost.results, Lines{line}) << expression << " = " << target;
      }
    }
  }
  EXPECT_GT(hits, 300);
  EXPECT_EQ(walked, 6);
}

}  // namespace
}  // namespace numerast
