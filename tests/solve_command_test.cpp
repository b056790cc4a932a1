// The command line of numerast-solve.
#include "cli/solve_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace numerast {
namespace {

TEST(SolveCommand, ReadsDigitsTargetAndFlags) {
  const SolveCommand command = ParseSolveCommand({"123456", "100"});
  ASSERT_TRUE(command.settings);
  EXPECT_EQ(command.settings->digits, "123456");
  EXPECT_EQ(command.settings->target, 100);
  EXPECT_FALSE(command.settings->fullList);
  EXPECT_FALSE(command.settings->walk);

  const SolveCommand more =
      ParseSolveCommand({"--full-list", "--walk", "--count", "3", "1234", "-7"});
  ASSERT_TRUE(more.settings);
  EXPECT_EQ(more.settings->digits, "123");
  EXPECT_EQ(more.settings->target, -7);
  EXPECT_TRUE(more.settings->fullList);
  EXPECT_TRUE(more.settings->walk);
}

TEST(SolveCommand, RefusesBadInputWithExitCode2) {
  const std::vector<std::vector<std::string>> bad = {
      {"12a", "1"},          {"1234567890", "1"},          {"123", "x"},
      {"123", "2147483648"}, {"--count", "4", "123", "1"}, {"123"},
  };
  for (const auto& args : bad) {
    const SolveCommand command = ParseSolveCommand(args);
    EXPECT_FALSE(command.settings) << args[0];
    EXPECT_EQ(command.exit.code, 2) << args[0];
    EXPECT_FALSE(command.exit.err.empty());
  }
}

TEST(SolveCommand, HelpDoesNotShowTheWalk) {
  const SolveCommand help = ParseSolveCommand({"--help"});
  EXPECT_EQ(help.exit.code, 0);
  EXPECT_NE(help.exit.out.find("--full-list"), std::string::npos);
  EXPECT_EQ(help.exit.out.find("--walk"), std::string::npos);
}

TEST(ParseDecimalInt32, TakesOnlyWholeNumbers) {
  EXPECT_EQ(ParseDecimalInt32("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(ParseDecimalInt32("+5"), 5);
  EXPECT_FALSE(ParseDecimalInt32("++5"));
  EXPECT_FALSE(ParseDecimalInt32(""));
  EXPECT_FALSE(ParseDecimalInt32("5 "));
}

}  // namespace
}  // namespace numerast
