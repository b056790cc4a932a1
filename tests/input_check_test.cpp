/*
 * Runs a table of digit texts and counts through CheckSearchInput and UsableDigits, which must
 * agree: the input is usable exactly when no problem is reported. For refused input the table
 * names the field at fault, and the reason must end in a full stop. The last test pins the wording
 * of two reasons.
 */
#include "search/input_check.h"

#include <gtest/gtest.h>

namespace numerast {
namespace {

using Field = InputProblem::Field;

struct InputCase {
  const char* digits;
  std::int32_t count;
  // Empty when a run can start.
  std::optional<Field> problem;
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << "'" << c.digits << "' count " << c.count;
}

class InputCheckTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputCheckTest, SaysWhetherARunCanStart) {
  const InputCase& c = GetParam();
  const auto problem = CheckSearchInput(c.digits, c.count);
  EXPECT_EQ(UsableDigits(c.digits, c.count), !c.problem.has_value());
  // Must stop the test on a mismatch, since the block below reads the expected field, which may be
  // absent.
  ASSERT_EQ(problem.has_value(), c.problem.has_value());
  if (problem) {
    EXPECT_EQ(problem->field, *c.problem);
    EXPECT_FALSE(problem->reason.empty());
    EXPECT_EQ(problem->reason.back(), '.');
  }
}

// A count outside 1 to 9 is blamed on the count even when there are enough digits, as with ten
// digits and a count of 10.
INSTANTIATE_TEST_SUITE_P(
    Inputs, InputCheckTest,
    ::testing::Values(InputCase{"123456", 6, std::nullopt},
                      InputCase{"1234567", 3, std::nullopt},  // the rest is ignored
                      InputCase{"12ab", 2, std::nullopt},     // only the used part counts
                      InputCase{"000000000", 9, std::nullopt}, InputCase{"5", 1, std::nullopt},
                      InputCase{"1234567890", 10, Field::DigitCount},
                      InputCase{"123", 0, Field::DigitCount},
                      InputCase{"123", -4, Field::DigitCount}, InputCase{"", 6, Field::Digits},
                      InputCase{"12345", 6, Field::Digits}, InputCase{"12a456", 6, Field::Digits},
                      InputCase{" 12345", 6, Field::Digits}, InputCase{"-12345", 6, Field::Digits},
                      InputCase{"\xc2\xbd", 1, Field::Digits}));

TEST(InputCheck, NamesTheLimitOfTheDigitCount) {
  // Three digits are also too few for 10, but the count's own limit is reported first.
  EXPECT_EQ(CheckSearchInput("123", 10)->reason, "Use 1 to 9 digits.");
  EXPECT_EQ(CheckSearchInput("123", 6)->reason, "Type at least 6 digits.");
}

}  // namespace
}  // namespace numerast
