// The line check is what the fuzzers and the random tests trust to spot a
// wrong line, so it must accept what the program lists and refuse each kind
// of wrong line.
#include "line_check.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace numerast::testing {
namespace {

struct LineCase {
  std::string line;
  std::string digits;
  std::int32_t target;
  bool valid;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << "'" << c.line << "' digits " << c.digits << " target " << c.target;
}

class LineFaultTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineFaultTest, AcceptsOnlyValidHits) {
  const LineCase& c = GetParam();
  const auto fault = LineFault(c.line, c.digits, c.target);
  EXPECT_EQ(!fault.has_value(), c.valid) << fault.value_or("no fault");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineFaultTest,
    ::testing::Values(LineCase{"((1+(2/3))*(4+56))", "123456", 100, true},
                      LineCase{"((((((-1)*2)/3)+4)*5)*6)", "123456", 100, true},
                      LineCase{"(-((1-((23-4)*5))-6))", "123456", 100, true},
                      LineCase{"(-5)", "5", -5, true}, LineCase{"(-10)", "10", -10, true},
                      LineCase{"(1+00)", "100", 1, true}, LineCase{"(-(1*2))", "12", -2, true},
                      // Wrong value, also just outside the tolerance.
                      LineCase{"((1+2)+3)", "123", 7, false}, LineCase{"(1/3)", "13", 0, false},
                      LineCase{"((1+(2/3))*(4+56))", "123456", 99, false},
                      // Digits out of order, missing or extra.
                      LineCase{"((2+1)+3)", "213", 6, true}, LineCase{"((2+1)+3)", "123", 6, false},
                      LineCase{"(1+2)", "123", 3, false}, LineCase{"((1+2)+3)", "12", 6, false},
                      // Not a line the search could list.
                      LineCase{"(1+2+3)", "123", 6, false}, LineCase{"1+2", "12", 3, false},
                      LineCase{"((1+2)*(-3))", "123", -9, false},
                      LineCase{"(-(-5))", "5", 5, false}, LineCase{"123", "123", 123, false},
                      LineCase{"((1+2)+3))", "123", 6, false}, LineCase{"", "", 0, false},
                      LineCase{"(1/0)", "10", 0, false}, LineCase{"((1/0)*0)", "100", 0, false},
                      LineCase{"(1234567890+0)", "12345678900", 1234567890, false},
                      LineCase{"(1 + 2)", "12", 3, false}, LineCase{"(0-5)", "05", -5, true},
                      LineCase{"((1+2)+3)", "1234", 6, false}));

// The window's random test checks lines of runs whose digit count changed
// while they ran: any count of the run will do.
struct RunLineCase {
  const char* line;
  std::int32_t target;
  const char* digits;
  std::vector<std::int32_t> counts;
  bool hit;
};

void PrintTo(const RunLineCase& c, std::ostream* os) {
  *os << "'" << c.line << "' for " << c.target << " from '" << c.digits << "'";
}

class HitProblemTest : public ::testing::TestWithParam<RunLineCase> {};

TEST_P(HitProblemTest, AcceptsHitsOfAnyCountOfTheRun) {
  const RunLineCase& c = GetParam();
  const auto problem = HitProblem(c.line, c.target, c.digits, c.counts);
  EXPECT_EQ(!problem.has_value(), c.hit) << problem.value_or("a hit");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HitProblemTest,
    ::testing::Values(RunLineCase{"((1+2)+3)", 6, "1234567", {3}, true},
                      RunLineCase{"((1+2)+3)", 6, "1234", {4, 3}, true},  // the count changed
                      RunLineCase{"(1-(2-3))", 2, "123", {3}, true},
                      RunLineCase{"((1-2)-3)", 2, "123", {3}, false},   // the order counts
                      RunLineCase{"((1+2)+3)", 6, "1234", {4}, false},  // digit count
                      RunLineCase{"((1+2)+3)", 6, "124", {3}, false},   // digits
                      RunLineCase{"((2+1)+3)", 6, "123", {3}, false},   // digit order
                      RunLineCase{"((1+2)+3)", 7, "123", {3}, false},   // value
                      // A plain number is never listed, whatever it is worth.
                      RunLineCase{"100", 100, "100", {3}, false}));

}  // namespace
}  // namespace numerast::testing
