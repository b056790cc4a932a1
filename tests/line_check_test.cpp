// The line check is what the fuzzers and the random tests trust to spot a
// wrong line, so it must refuse each kind of wrong line.
#include "line_check.h"

#include <gtest/gtest.h>

#include <string>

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
                      LineCase{"(1234567890+0)", "12345678900", 1234567890, false}));

}  // namespace
}  // namespace numerast::testing
