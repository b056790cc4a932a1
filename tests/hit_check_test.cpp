// The line checker of the random window test: it must accept what the
// program lists and refuse lines that are wrong in any one respect.
#include "hit_check.h"

#include <gtest/gtest.h>

#include <ostream>

namespace numerast::testing {
namespace {

struct LineCase {
  const char* line;
  std::int32_t target;
  const char* digits;
  std::vector<std::int32_t> counts;
  bool hit;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << "'" << c.line << "' for " << c.target << " from '" << c.digits << "'";
}

class HitCheck : public ::testing::TestWithParam<LineCase> {};

TEST_P(HitCheck, AcceptsHitsOnly) {
  const LineCase& c = GetParam();
  const auto problem = HitProblem(c.line, c.target, c.digits, c.counts);
  EXPECT_EQ(!problem.has_value(), c.hit) << problem.value_or("a hit");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HitCheck,
    ::testing::Values(
        // Lines the program lists.
        LineCase{"((1+(2/3))*(4+56))", 100, "123456", {6}, true},
        LineCase{"((((((-1)*2)/3)+4)*5)*6)", 100, "123456", {6}, true},
        LineCase{"(-((1-((23-4)*5))-6))", 100, "123456", {6}, true},
        LineCase{"(-5)", -5, "5", {1}, true}, LineCase{"(-10)", -10, "10", {2}, true},
        LineCase{"(1+00)", 1, "100", {3}, true}, LineCase{"((1+2)+3)", 6, "1234567", {3}, true},
        LineCase{"((1+2)+3)", 6, "1234", {4, 3}, true},  // the count changed during the run
        // The parentheses decide the order: 1-(2-3) is 2, (1-2)-3 is -4.
        LineCase{"(1-(2-3))", 2, "123", {3}, true}, LineCase{"((1-2)-3)", 2, "123", {3}, false},
        // Wrong in one respect each.
        LineCase{"((1+2)+3)", 7, "123", {3}, false},   // value
        LineCase{"((1+2)+3)", 6, "124", {3}, false},   // digits
        LineCase{"((1+2)+3)", 6, "1234", {4}, false},  // digit count
        LineCase{"((2+1)+3)", 6, "123", {3}, false},   // digit order
        LineCase{"(1+2)+3", 6, "123", {3}, false},     // parentheses missing
        LineCase{"((1+2)+3))", 6, "123", {3}, false},  // one too many
        LineCase{"(1+2+3)", 6, "123", {3}, false},     // two signs in one pair
        LineCase{"(1+(-2))", -1, "12", {2}, false},    // minus in front of a later number
        LineCase{"(-(-1))", 1, "1", {1}, false},       // two leading minus signs
        LineCase{"(0-5)", -5, "05", {2}, true},        // a real 0 is a number
        LineCase{"((2/0)*0)", 0, "200", {3}, false},   // division by zero
        LineCase{"(1234567890-1)", 0, "12345678901", {11}, false},  // 10-digit number
        LineCase{"", 0, "", {0}, false}, LineCase{"(1 + 2)", 3, "12", {2}, false}));

}  // namespace
}  // namespace numerast::testing
