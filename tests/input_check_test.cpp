// Which digit texts and counts a run accepts, and what it says otherwise.
#include "search/input_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace numerast {
namespace {

TEST(InputCheck, AcceptsOneToNineDigitsOfDigitsOnly) {
  struct Case {
    const char* digits;
    std::int32_t count;
    bool usable;
  };
  const std::vector<Case> cases = {
      {"123456", 6, true}, {"1234567", 3, true}, {"123456789", 9, true},    {"0", 1, true},
      {"12345", 6, false}, {"", 1, false},       {"1234567890", 10, false}, {"123", 0, false},
      {"123", -1, false},  {"12a", 3, false},    {"12a", 2, true},          {" 12", 3, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UsableDigits(c.digits, c.count), c.usable) << c.digits << " " << c.count;
    EXPECT_EQ(!CheckSearchInput(c.digits, c.count).has_value(), c.usable) << c.digits;
  }
}

TEST(InputCheck, NamesTheFieldAtFault) {
  using Field = InputProblem::Field;
  EXPECT_EQ(CheckSearchInput("123", 0)->field, Field::DigitCount);
  EXPECT_EQ(CheckSearchInput("123", 10)->field, Field::DigitCount);
  EXPECT_EQ(CheckSearchInput("", 3)->field, Field::Digits);
  EXPECT_EQ(CheckSearchInput("12", 3)->reason, "Type at least 3 digits.");
  EXPECT_EQ(CheckSearchInput("1x3", 3)->reason, "Use only the digits 0 to 9.");
}

}  // namespace
}  // namespace numerast
