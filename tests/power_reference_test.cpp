// The slow reference with powers: its arithmetic and whole runs on cases
// worked out by hand, and, without ^, the engine's exact tables and runs.
#include "power_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "recording_host.h"
#include "search/arithmetic/fraction.h"
#include "search/candidates.h"
#include "search/evaluation.h"
#include "search/fast/power_parts.h"
#include "search/target_table.h"

namespace numerast {
namespace {

using testing::PowerHit;
using testing::PowerReferenceStep;
using testing::PowerReferenceTable;
using testing::PowerReferenceValue;
using testing::PowerRules;
using testing::PowerTable;
using Lines = std::vector<std::string>;

struct ValueCase {
  const char* expression;
  std::vector<int> order;
  const char* value;  // nothing: no value
  const char* line = "";
};

TEST(PowerReference, ComputesPowersExactlyOrNotAtAll) {
  const std::vector<ValueCase> cases = {
      {"2^3^2", {2, 1}, "512", "(2^(3^2))"},
      {"2^3^2", {1, 2}, "64", "((2^3)^2)"},
      {"-2^2", {1, 2}, "4", "((-2)^2)"},
      {"-2^2", {2, 1}, "-4", "(-(2^2))"},
      {"-2^3", {1, 2}, "-8", "((-2)^3)"},
      {"0^0", {1}, "1", "(0^0)"},
      {"0^1-2", {1, 2}, "-2", "((0^1)-2)"},
      {"0^1-2", {2, 1}, nullptr},  // 0^-1
      {"2^1-3", {2, 1}, "1/4", "(2^(1-3))"},
      {"-2^1-4", {1, 3, 2}, "-1/8", "((-2)^(1-4))"},
      {"4^1/2", {2, 1}, nullptr},  // 4^(1/2): not a whole exponent
      {"1^999999999", {1}, "1", "(1^999999999)"},
      {"-1^999999999", {1, 2}, "-1", "((-1)^999999999)"},
      {"-1^999999998", {1, 2}, "1", "((-1)^999999998)"},
      {"2^63", {1}, "9223372036854775808", "(2^63)"},
      {"-2^63", {1, 2}, "-9223372036854775808", "((-2)^63)"},
      {"2^64", {1}, nullptr},
      {"2^64-1", {1, 2}, nullptr},  // 2^64 on the way is too large too
      {"2^64-1", {2, 1}, "9223372036854775808", "(2^(64-1))"},
      {"1/2^63", {1, 2}, "1/9223372036854775808", "((1/2)^63)"},
      {"1/2^64", {1, 2}, nullptr},
      {"1/2^64", {2, 1}, nullptr},
      {"3^40", {1}, "12157665459056928801", "(3^40)"},
      {"3^41", {1}, nullptr},
      {"9^9^9", {1, 2}, nullptr},
      {"9^9^9", {2, 1}, nullptr},
      {"1/0^0", {1, 2}, nullptr},
      {"1/0^0", {2, 1}, "1", "(1/(0^0))"},
  };
  for (const ValueCase& c : cases) {
    const auto value = PowerReferenceValue(c.expression, c.order);
    ASSERT_EQ(value.has_value(), c.value != nullptr) << c.expression;
    if (!value) continue;
    EXPECT_EQ(value->value, c.value) << c.expression;
    EXPECT_EQ(value->line, c.line) << c.expression;
  }
}

// Random values near the edges of 64 bits and far below them.
class RandomValues {
 public:
  WideFraction Value() {
    std::uint64_t num = Part(false);
    std::uint64_t den = random_() % 3 == 0 ? 1 : Part(true);
    if (den == 0) den = 1;
    const std::uint64_t g = std::gcd(num, den);
    num /= g;
    den /= g;
    return WideFraction{num, den, num != 0 && random_() % 2 == 0};
  }
  // Mostly whole numbers from -70 to 70.
  WideFraction Exponent() {
    if (random_() % 8 == 0) return Value();
    return WideFraction::Whole(static_cast<std::int64_t>(random_() % 141) - 70);
  }

 private:
  std::uint64_t Part(bool denominator) {
    switch (random_() % 5) {
      case 0:
        return random_() % 10 + (denominator ? 1 : 0);
      case 1:
        return random_() % 100000 + 1;
      case 2:
        return (random_() >> (random_() % 64)) | 1U;
      case 3:
        return (std::uint64_t{1} << (random_() % 64)) - (random_() % 3 == 0 ? 1 : 0);
      default:
        return random_() | (std::uint64_t{1} << 63);
    }
  }

  std::mt19937_64 random_{28};
};

// The engine's wide fractions (search/arithmetic/fraction.h) against the
// reference's steps in GMP.
TEST(PowerReference, AgreesWithTheWideFractionsOnEveryStep) {
  RandomValues random;
  int values = 0;
  int none = 0;
  for (int trial = 0; trial < 200000; ++trial) {
    const char sign = "+-*/^"[trial % 5];
    const WideFraction a = random.Value();
    const WideFraction b = sign == '^' ? random.Exponent() : random.Value();
    WideFraction result;
    bool ok = false;
    switch (sign) {
      case '+':
        ok = Add(a, b, result);
        break;
      case '-':
        ok = Subtract(a, b, result);
        break;
      case '*':
        ok = Multiply(a, b, result);
        break;
      case '/':
        ok = Divide(a, b, result);
        break;
      default:
        ok = Power(a, b, result);
        break;
    }
    const std::optional<std::string> expected = PowerReferenceStep(sign, a.Text(), b.Text());
    ASSERT_EQ(ok, expected.has_value()) << a.Text() << sign << b.Text();
    if (!ok) {
      ++none;
      continue;
    }
    ASSERT_EQ(result.Text(), *expected) << a.Text() << sign << b.Text();
    ++values;
  }
  // Both outcomes are well represented.
  EXPECT_GT(values, 50000);
  EXPECT_GT(none, 20000);
}

TEST(PowerReference, RoundsWideFractionsToTheNearestDouble) {
  RandomValues random;
  for (int trial = 0; trial < 100000; ++trial) {
    const WideFraction v = random.Value();
    ASSERT_TRUE(testing::IsNearestDouble(v.Text(), v.ToDouble())) << v.Text();
  }
  // A tie: 2^53 + 1 lies halfway between two doubles.
  EXPECT_EQ(WideFraction::Whole((std::int64_t{1} << 53) + 1).ToDouble(), 0x1p53);
  EXPECT_EQ((WideFraction{(std::uint64_t{1} << 54) + 3, 2}).ToDouble(), 0x1p53 + 2);
}

Lines LinesOf(const PowerTable& table, std::int64_t target) {
  Lines lines;
  const auto row = table.find(target);
  if (row == table.end()) return lines;
  for (const PowerHit& hit : row->second) lines.push_back(hit.line);
  return lines;
}

TEST(PowerReference, RunsWithPowersListWhatIsWorkedOutByHand) {
  // 22: '2+2', '-2+2', '2-2', '-2-2', '2*2', ..., '2^2', '-2^2' and '-22'.
  const PowerTable twos = PowerReferenceTable("22", -10, 10);
  EXPECT_EQ(LinesOf(twos, 4), (Lines{"(2+2)", "(2*2)", "(2^2)", "((-2)^2)"}));
  EXPECT_EQ(LinesOf(twos, -4), (Lines{"(-(2+2))", "((-2)-2)", "((-2)*2)", "(-(2^2))"}));
  EXPECT_EQ(LinesOf(twos, 1), (Lines{"(2/2)"}));
  EXPECT_EQ(LinesOf(twos, 0), (Lines{"((-2)+2)", "(2-2)", "(-(2-2))"}));
  EXPECT_EQ(twos.size(), 5U);  // -4, -1, 0, 1, 4
  EXPECT_EQ(LinesOf(twos, -1), (Lines{"((-2)/2)"}));

  // 00: 0^0 is 1, and -(0^0) is -1; nothing divides by zero.
  const PowerTable zeros = PowerReferenceTable("00", -2, 2);
  EXPECT_EQ(LinesOf(zeros, 1), (Lines{"(0^0)", "((-0)^0)"}));
  EXPECT_EQ(LinesOf(zeros, -1), (Lines{"(-(0^0))"}));
  EXPECT_EQ(LinesOf(zeros, 0),
            (Lines{"(-00)", "(0+0)", "((-0)+0)", "(0-0)", "((-0)-0)", "(0*0)", "((-0)*0)"}));
  EXPECT_EQ(zeros.size(), 3U);

  // Without the minus in front, -(2^2) is out of reach; without ^ so is 2^2.
  const PowerTable plain = PowerReferenceTable("22", -10, 10, PowerRules{false, "+-*/^"});
  EXPECT_EQ(LinesOf(plain, 4), (Lines{"(2+2)", "(2*2)", "(2^2)"}));
  EXPECT_EQ(LinesOf(plain, -4), Lines{});
  EXPECT_EQ(LinesOf(PowerReferenceTable("22", 4, 4, PowerRules{true, "*^"}), 4),
            (Lines{"(2*2)", "(2^2)", "((-2)^2)"}));
  // Uncut, 22 is the first way to 22; -22 is -(22) only.
  const PowerTable uncut = PowerReferenceTable("22", -22, 22, PowerRules{true, "+-*/^", true});
  EXPECT_EQ(LinesOf(uncut, 22), Lines{"22"});
  EXPECT_EQ(LinesOf(uncut, -22), Lines{"(-22)"});
}

struct EngineCase {
  const char* digits;
  std::int32_t from;
  std::int32_t to;
  bool leadingMinus = true;
  bool uncut = false;
  const char* signs = "+-*/";
};

void PrintTo(const EngineCase& c, std::ostream* os) {
  *os << c.digits << " " << c.from << ".." << c.to << (c.leadingMinus ? "" : " no leading minus")
      << (c.uncut ? " uncut" : "") << " " << c.signs;
}

class FourSignsAgainstTheEngine : public ::testing::TestWithParam<EngineCase> {};

// Every target of the range: the engine's exact table and its single runs
// list what the reference finds, and the reference's first order is one the
// engine evaluates to the target with the same line.
void ExpectAgreementOnEveryTarget(const EngineCase& c) {
  const Rules rules{true, c.leadingMinus, *SignSetOf(c.signs), c.uncut};
  const PowerTable reference =
      PowerReferenceTable(c.digits, c.from, c.to, PowerRules{c.leadingMinus, c.signs, c.uncut});

  TableRequest request;
  request.digits = c.digits;
  request.from = c.from;
  request.to = c.to;
  request.rules = rules;
  request.threads = 2;
  const TargetTable table = ComputeTargetTable(request);
  EXPECT_FALSE(reference.empty());
  ASSERT_EQ(table.rows.size(), reference.size());
  auto row = table.rows.begin();
  for (const auto& [target, hits] : reference) {
    EXPECT_EQ(row->target, target);
    EXPECT_EQ(row->count, hits.size()) << target;
    EXPECT_EQ(row->line, hits.front().line) << target;
    ++row;
  }

  // Shared among three workers of the caller's own, and joined: the same rows.
  std::vector<TableShare> shares;
  for (unsigned part = 0; part < 3; ++part) shares.push_back(ComputeTableShare(request, part, 3));
  const TargetTable joined = JoinTableShares(request, shares);
  ASSERT_EQ(joined.rows.size(), table.rows.size());
  for (std::size_t r = 0; r < joined.rows.size(); ++r) {
    EXPECT_EQ(joined.rows[r].target, table.rows[r].target);
    EXPECT_EQ(joined.rows[r].count, table.rows[r].count);
    EXPECT_EQ(joined.rows[r].line, table.rows[r].line);
  }

  for (std::int32_t target = c.from; target <= c.to; ++target) {
    const auto n = static_cast<std::int32_t>(std::string(c.digits).size());
    EXPECT_EQ(testing::RunLines(c.digits, n, target, false, OrderSearch::Fast, rules),
              LinesOf(reference, target))
        << target;
  }
  for (const auto& [target, hits] : reference) {
    for (const PowerHit& hit : hits) {
      const int k = static_cast<int>(hit.order.size());
      if (k == 0) continue;  // the uncut number: its line is checked with the runs'
      EvaluationOrder order{};
      std::copy(hit.order.begin(), hit.order.end(), order.begin());
      if (SignSetHasPower(rules.signs)) {
        EXPECT_EQ(HitLine(hit.expression, k, order, static_cast<std::int32_t>(target), true),
                  hit.line);
        continue;
      }
      std::string line;
      const auto value = ExactValue(hit.expression, k, order, &line);
      ASSERT_TRUE(value.has_value()) << hit.expression;
      EXPECT_EQ(*value, Fraction::Whole(target)) << hit.expression;
      EXPECT_EQ(line, hit.line);
    }
  }
}

TEST_P(FourSignsAgainstTheEngine, AgreeOnEveryTarget) { ExpectAgreementOnEveryTarget(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    SmallDigits, FourSignsAgainstTheEngine,
    ::testing::Values(EngineCase{"5", -6, 6}, EngineCase{"0", -1, 1}, EngineCase{"07", -8, 8},
                      EngineCase{"505", -30, 30, false}, EngineCase{"2468", -40, 40},
                      EngineCase{"12345", -60, 60}, EngineCase{"10203", -15, 15, false},
                      EngineCase{"90807", -25, 25}, EngineCase{"123456", -30, 110},
                      EngineCase{"100200", -10, 10, false}, EngineCase{"100", 90, 110, true, true},
                      EngineCase{"007", 0, 10, false, true},
                      EngineCase{"12345", -60, 60, true, true}));

class PowersAgainstTheEngine : public ::testing::TestWithParam<EngineCase> {};

// The same with ^: 0^0, negative exponents (2^(1-3)), powers of powers, and
// values past 2^64 on the way ("too large": 2^64 from 2 and 64, 99^99).
TEST_P(PowersAgainstTheEngine, AgreeOnEveryTarget) { ExpectAgreementOnEveryTarget(GetParam()); }

INSTANTIATE_TEST_SUITE_P(SmallDigits, PowersAgainstTheEngine,
                         ::testing::Values(EngineCase{"5", -6, 6, true, false, "+-*/^"},
                                           EngineCase{"00", -2, 2, true, false, "+-*/^"},
                                           EngineCase{"22", -10, 10, false, false, "+-*/^"},
                                           EngineCase{"22", 4, 4, true, false, "*^"},
                                           EngineCase{"22", -22, 22, true, true, "+-*/^"},
                                           EngineCase{"213", -10, 10, true, false, "-^"},
                                           EngineCase{"2641", -40, 70, true, false, "+-*/^"},
                                           EngineCase{"9999", -100, 100, true, false, "+-*/^"},
                                           EngineCase{"10203", -30, 30, false, false, "+-*/^"},
                                           EngineCase{"12345", -80, 130, true, false, "+-*/^"},
                                           EngineCase{"123456", 0, 200, true, false, "+-*/^"},
                                           EngineCase{"123456", -40, 40, false, true, "+-*/^"}));

// Eight numbers and more: a single value is searched for down through the
// roots of the bigger parts instead of in their values. Every whole value
// of such expressions near 0 (where 0*x, 1^x and x^0 let many values of a
// side do) has the least key of the whole set, and values the set lacks
// are not found.
TEST(PowerParts, SearchFromTheTopAgreesWithTheWholeSet) {
  for (const char* expression :
       {"2-1^3*0/2+1-1^2", "-2^1-3*1^0+2/2-1", "9*8-7^2/1+3-4^0", "0+0*1-1/2^1-4"}) {
    PowerParts parts;
    const std::vector<PowerPartValue> values = parts.Values(expression);
    ASSERT_FALSE(values.empty()) << expression;
    int checked = 0;
    for (const PowerPartValue& v : values) {
      if (!v.value.IsWhole() || v.value.num > 200) continue;
      OrderKey key = 0;
      ASSERT_TRUE(parts.FirstOrder(expression, v.value, key))
          << expression << " " << v.value.Text();
      EXPECT_EQ(key, v.key) << expression << " " << v.value.Text();
      ++checked;
    }
    EXPECT_GT(checked, 2) << expression;
    for (std::int64_t missing = -300; missing <= 300; ++missing) {
      const WideFraction value = WideFraction::Whole(missing);
      if (std::any_of(values.begin(), values.end(),
                      [&](const PowerPartValue& v) { return v.value == value; })) {
        continue;
      }
      OrderKey key = 0;
      EXPECT_FALSE(parts.FirstOrder(expression, value, key)) << expression << " " << missing;
    }
  }
}

// A whole split answered at once (every sign choice, with and without a
// minus in front) agrees with each expression searched alone: seven and
// eight numbers (parts searched through their roots for all their choices
// at once), 0, 1 and 2 among them (0 * x, 1^x, x^0 and (-1)^x for the
// targets 0, 1 and -1), all five signs or a few.
TEST(PowerParts, WholeSplitAgreesWithEachExpressionAlone) {
  struct Case {
    const char* numbers;  // one digit each
    std::vector<std::int64_t> targets;
    const char* signs;
  };
  for (const Case& c :
       {Case{"1021302", {0, 1, -1, 2, 10, -6}, "+-*/^"}, Case{"10213021", {0, 1, 7}, "+-*/^"},
        Case{"2120312", {0, 1, -1, 4}, "-*^"}}) {
    const std::string numbers = c.numbers;
    const auto slots = static_cast<int>(numbers.size());  // the sign in front and between
    const SignSet allowed = *SignSetOf(c.signs);
    for (const std::int64_t target : c.targets) {
      const WideFraction value = WideFraction::Whole(target);
      PowerParts whole;
      whole.AllowSigns(allowed);
      PowerParts alone(-1);
      std::string work = " " + std::string(1, numbers[0]);
      std::vector<std::size_t> places{0};
      for (std::size_t d = 1; d < numbers.size(); ++d) {
        places.push_back(work.size());
        work += ' ';
        work += numbers[d];
      }
      int answered = 0;
      const Rules rules{true, true, allowed, false};
      ForEachPowerCombination(work, places.data(), slots, rules,
                              [&](std::string_view expression, int, std::int64_t, std::int64_t) {
                                if (expression.empty()) return;
                                OrderKey a = 0;
                                OrderKey b = 0;
                                const bool foundWhole = whole.FirstOrder(expression, value, a);
                                const bool foundAlone = alone.FirstOrder(expression, value, b);
                                ASSERT_EQ(foundWhole, foundAlone) << expression << " " << target;
                                if (foundWhole) {
                                  EXPECT_EQ(a, b) << expression << " " << target;
                                  ++answered;
                                }
                              });
      EXPECT_GT(answered, 0) << c.numbers << " " << target;
    }
  }
}

}  // namespace
}  // namespace numerast
