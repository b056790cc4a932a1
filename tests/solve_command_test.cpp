/*
 * Tests how command-line arguments become either settings for a search or a ready answer. Each
 * test hands ParseSolveCommand a vector of strings, without a program name, and looks at the two
 * halves of the result: settings, which is set only when the arguments were accepted, and exit,
 * which carries a code and the text for out or err. Two parameterized suites hold the tables of
 * accepted and refused argument lists, one row to a test. The plain tests after them cover
 * defaults, the remaining options, repeated options, the help text and the version. The tests
 * share no state, so they can run in any order.
 */
#include "cli/solve_command.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace numerast {
namespace {

// One accepted argument list and the settings it must give. The digits are those left after
// --count has cut them, so "--count 3 1234567 6" expects "123" and not the seven digits given.
struct GoodCase {
  std::vector<std::string> args;
  std::string digits;
  std::int32_t target;
  bool fullList;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as the struct. The quotes make an empty argument visible as '' and show where an
// argument with spaces ends.
void PrintTo(const GoodCase& c, std::ostream* os) {
  for (const auto& a : c.args) *os << "'" << a << "' ";
}

class SolveCommandAccepts : public ::testing::TestWithParam<GoodCase> {};

TEST_P(SolveCommandAccepts, ReadsTheSettings) {
  const GoodCase& c = GetParam();
  const SolveCommand command = ParseSolveCommand(c.args);
  // Must be an ASSERT: the lines below dereference settings, which is empty after a refusal. The
  // parser's own message is printed to tell why the row was turned down.
  ASSERT_TRUE(command.settings) << command.exit.err;
  EXPECT_EQ(command.settings->search.digits, c.digits);
  EXPECT_EQ(command.settings->search.target, c.target);
  EXPECT_EQ(command.settings->search.fullList, c.fullList);
}

// The rows pin down the grammar. Options may stand before or after the two arguments, and a short
// option takes its value apart or attached, as in -c3. The limit of 9 digits applies after the
// cut: 12345678901234 passes with --count=3, since 3 digits remain. A minus followed by a digit is
// a number, so -5 needs no "--" before it. DIGITS stays text, which keeps the zeros of 007, while
// the target +7 becomes the number 7. The last two rows are the ends of the 32-bit range, and both
// are included.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SolveCommandAccepts,
    ::testing::Values(GoodCase{{"123456", "100"}, "123456", 100, false},
                      GoodCase{{"--full-list", "123456", "100"}, "123456", 100, true},
                      GoodCase{{"123456", "100", "--full-list"}, "123456", 100, true},
                      GoodCase{{"--count", "3", "1234567", "6"}, "123", 6, false},
                      GoodCase{{"--count=3", "12345678901234", "6"}, "123", 6, false},
                      GoodCase{{"-c", "3", "1234567", "6"}, "123", 6, false},
                      GoodCase{{"-c3", "1234567", "6"}, "123", 6, false},
                      GoodCase{{"1234567", "6", "-c", "3"}, "123", 6, false},
                      GoodCase{{"--full-list", "--full-list", "12", "3"}, "12", 3, true},
                      // An option given again: the last time counts.
                      GoodCase{{"--count", "3", "--count", "4", "12345", "6"}, "1234", 6, false},
                      GoodCase{{"-c", "5", "--count=2", "12345", "6"}, "12", 6, false},
                      GoodCase{{"5", "-5"}, "5", -5, false},
                      GoodCase{{"--", "5", "-5"}, "5", -5, false},
                      GoodCase{{"007", "+7"}, "007", 7, false},
                      GoodCase{{"123456789", "-2147483648"}, "123456789", INT32_MIN, false},
                      GoodCase{{"1", "2147483647"}, "1", INT32_MAX, false}));

// One refused argument list. The text in mentions must never be empty: find would then match at
// position 0 and the row would pass with whatever message came out.
struct BadCase {
  std::vector<std::string> args;
  const char* mentions;  // part of the message
};

void PrintTo(const BadCase& c, std::ostream* os) {
  for (const auto& a : c.args) *os << "'" << a << "' ";
}

class SolveCommandRefuses : public ::testing::TestWithParam<BadCase> {};

// Every refusal has the same shape: no settings, code 2, nothing on out, and one printable line on
// err that names the trouble.
TEST_P(SolveCommandRefuses, WithOneLineAndExitCode2) {
  const BadCase& c = GetParam();
  const SolveCommand command = ParseSolveCommand(c.args);
  ASSERT_FALSE(command.settings);
  EXPECT_EQ(command.exit.code, 2);
  EXPECT_TRUE(command.exit.out.empty());
  // A newline is 0x0a, below 0x20, so this check also proves that the message is a single line and
  // has no line end of its own.
  const bool printable = std::all_of(command.exit.err.begin(), command.exit.err.end(), [](char ch) {
    // The cast matters where char is signed: the byte 0xc3 of a kept UTF-8 letter would be -61
    // there and fail the comparison, while as unsigned it is 195 and passes. Bytes such as 0x9b
    // pass too, so the rows for C1 controls rely on mentions to see the quoted form.
    return static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f;
  });
  EXPECT_TRUE(printable) << "not one plain line: " << command.exit.err;
  EXPECT_NE(command.exit.err.find(c.mentions), std::string::npos) << command.exit.err;
}

// Some rows show which argument takes which part. In "--count 123 5" the option takes 123 as its
// value, 5 is left as DIGITS, and the message asks for TARGET. In the expected texts "\\x0a" is a
// backslash and three characters, not a control byte. The literals "1\x9b" and "2" are written
// apart because a hex escape takes every hex digit that follows, so "\x9b2" would be read as one
// escape.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SolveCommandRefuses,
    ::testing::Values(
        BadCase{{}, "DIGITS"}, BadCase{{"123"}, "TARGET"}, BadCase{{"12a", "5"}, "DIGITS"},
        BadCase{{"", "5"}, "DIGITS"}, BadCase{{"-123", "5"}, "DIGITS"},
        BadCase{{"1234567890", "5"}, "1 to 9"}, BadCase{{"--count", "0", "123", "5"}, "1 to 9"},
        BadCase{{"--count", "10", "1234567890", "5"}, "1 to 9"},
        BadCase{{"--count", "4", "123", "5"}, "has 3"},
        BadCase{{"--count", "two", "123", "5"}, "--count"},
        BadCase{{"--count", "123", "5"}, "TARGET"},
        // An empty value is no value; the message names the argument.
        BadCase{{"--count", "", "123", "5"}, "--count must be a whole number from 1 to 9, got ''"},
        BadCase{{"--count=", "1234", "6"}, "--count must be a whole number from 1 to 9, got ''"},
        BadCase{{"-c", "", "1234", "6"}, "-c must be"},
        BadCase{{"123", "5", "--count"}, "--count needs a value"},
        BadCase{{"123", "--5"}, "unknown option '--5' (a negative TARGET is written -5)"},
        BadCase{{"123", "-x"}, "unknown option '-x'"}, BadCase{{"-help"}, "did you mean --help?"},
        BadCase{{"-count=3", "123", "5"}, "did you mean --count=3?"},
        BadCase{{"---", "123", "5"}, "'---'"},
        BadCase{{"--full-list=yes", "123", "5"}, "--full-list takes no value"},
        BadCase{{"--threads", "0", "123", "5"},
                "--threads must be a whole number from 1 to 64, got '0'"},
        BadCase{{"--threads", "", "123", "5"}, "--threads"},
        BadCase{{"123", "5", "6"}, "unexpected argument '6'"},
        BadCase{{"123", "2147483648"}, "TARGET"}, BadCase{{"123", "-2147483649"}, "TARGET"},
        BadCase{{"123", "1.5"}, "TARGET"}, BadCase{{"123", " 5"}, "TARGET"},
        BadCase{{"123", "0x10"}, "TARGET"}, BadCase{{"123", "++5"}, "TARGET"},
        // Once read as -5: a sign after the '+'.
        BadCase{{"123", "+-5"}, "TARGET"}, BadCase{{"123", "5", "6"}, "6"},
        BadCase{{"--bogus", "123", "5"}, "--bogus"},
        // Control characters of the arguments once reached stderr
        // as they were; they are quoted as \xNN.
        BadCase{{"1\n2", "5"}, "'1\\x0a2'"}, BadCase{{"123", "5", "6\r"}, "6\\x0d"},
        BadCase{{"--count", "2\t", "123", "5"}, "2\\x09"},
        // C1 controls, DEL and bytes that are not UTF-8 are quoted as
        // \xNN too; other characters are kept.
        BadCase{{"1\x9b"
                 "2",
                 "5"},
                "'1\\x9b2'"},
        BadCase{{"1\xc2\x9b"
                 "2",
                 "5"},
                "'1\\xc2\\x9b2'"},
        BadCase{{"123", "5\x7f"}, "'5\\x7f'"}, BadCase{{"\xc3\xa9", "5"}, "'\xc3\xa9'"},
        // A long argument is cut.
        BadCase{{std::string(131072, 'x'), "5"}, "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
        // Exploring: ranges, sign sets, formats, and options that need a
        // range or a single target.
        BadCase{{"123", "5..3"}, "FROM at most TO, got '5..3'"},
        BadCase{{"123", "1..2147483648"}, "TARGET"}, BadCase{{"123", "1...3"}, "TARGET"},
        BadCase{{"123", "..3"}, "TARGET"}, BadCase{{"123", "1..2..3"}, "TARGET"},
        BadCase{{"--signs", "", "123", "5"}, "--signs must be one or more of the signs"},
        BadCase{{"--signs", "+x", "123", "5"}, "got '+x'"},
        BadCase{{"--signs=", "123", "5"}, "--signs"},
        // "--signs --" once took "--" as a set of one minus.
        BadCase{{"--signs", "--", "1234", "10"}, "--signs names the sign '-' twice, got '--'"},
        BadCase{{"--signs=+-+", "1234", "10"}, "the sign '+' twice, got '+-+'"},
        BadCase{{"--signs", "*/**", "1234", "10"}, "the sign '*' twice"},
        // ^ comes only with exact values, whatever the order of the options.
        BadCase{{"--signs", "+-*/^", "1234", "10"}, "--signs with ^ needs --exact"},
        BadCase{{"--signs=^", "1234", "1..10"}, "--signs with ^ needs --exact"},
        BadCase{{"--signs", "+^^", "--exact", "1234", "10"}, "the sign '^' twice"},
        BadCase{{"--brackets", "some", "123", "5"},
                "--brackets must be full or minimal, got 'some'"},
        BadCase{{"--uncut=yes", "123", "5"}, "--uncut takes no value"},
        BadCase{{"--format", "xml", "123", "5"}, "--format must be lines, tsv or json"},
        BadCase{{"--unreached", "123", "5"}, "--unreached needs a range"},
        BadCase{{"--nearest", "123", "1..5"}, "--nearest needs a single TARGET"},
        BadCase{{"--exact=1", "123", "5"}, "--exact takes no value"}));

TEST(SolveCommand, ReadsTheExploringOptions) {
  const SolveCommand plain = ParseSolveCommand({"123", "6"});
  ASSERT_TRUE(plain.settings);
  // The defaults are checked first, so that the values seen in the second command are known to
  // come from its options.
  EXPECT_TRUE(plain.settings->search.rules.IsDefault());
  EXPECT_FALSE(plain.settings->table);
  EXPECT_EQ(plain.settings->Format(), OutputFormat::Lines);

  // The signs are given as "*+" to show that their order doesn't matter to the set. After "--" the
  // text -5..7 is still read as a range, not just as a plain argument.
  const SolveCommand command =
      ParseSolveCommand({"--exact", "--no-leading-minus", "--signs", "*+", "--format=json",
                         "--summary", "--unreached", "--", "123", "-5..7"});
  ASSERT_TRUE(command.settings) << command.exit.err;
  const SolveSettings& s = *command.settings;
  EXPECT_TRUE(s.search.rules.exact);
  EXPECT_FALSE(s.search.rules.leadingMinus);
  // Each sign is one bit: + is 0b0001 and * is 0b0100, so together they make 0b0101. The test for
  // repeated options below expects 0b0100 for * alone.
  EXPECT_EQ(s.search.rules.signs, 0b0101);
  EXPECT_TRUE(s.table);
  EXPECT_EQ(s.from, -5);
  EXPECT_EQ(s.to, 7);
  EXPECT_TRUE(s.unreached);
  EXPECT_TRUE(s.summary);
  EXPECT_EQ(s.Format(), OutputFormat::Json);

  // A table is TSV unless told otherwise; a negative range needs no "--".
  const SolveCommand table = ParseSolveCommand({"--nearest", "123", "7"});
  ASSERT_TRUE(table.settings);
  EXPECT_TRUE(table.settings->nearest);
  // The widest range there is. It holds 2^32 numbers, one more than an unsigned 32-bit integer can
  // hold, so code that counts its targets needs 64 bits.
  const SolveCommand range = ParseSolveCommand({"123", "-2147483648..2147483647"});
  ASSERT_TRUE(range.settings) << range.exit.err;
  // No --format was given here; the range alone moves the default from Lines to Tsv.
  EXPECT_EQ(range.settings->Format(), OutputFormat::Tsv);
  EXPECT_EQ(range.settings->from, INT32_MIN);
  EXPECT_EQ(range.settings->to, INT32_MAX);

  const std::string help = ParseSolveCommand({"--help"}).exit.out;
  // These are literal pieces of the help text, spaces included, so a change of wording or
  // alignment there has to be made here as well.
  for (const char* option :
       {"--exact", "--no-leading-minus", "--signs SET", "--unreached", "--nearest",
        "--format FORMAT", "--summary", "FROM..TO", "--uncut", "--brackets WHICH", "null",
        "the last time", "  130  interrupted", "143 by SIGTERM"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(SolveCommand, ReadsTheNotationTheUncutDigitsAndRepeatedOptions) {
  const SolveCommand plain = ParseSolveCommand({"123", "6"});
  ASSERT_TRUE(plain.settings);
  EXPECT_EQ(plain.settings->brackets, Brackets::Full);
  EXPECT_FALSE(plain.settings->search.rules.uncut);

  const SolveCommand command = ParseSolveCommand({"--uncut", "--brackets", "minimal", "123", "6"});
  ASSERT_TRUE(command.settings) << command.exit.err;
  EXPECT_EQ(command.settings->brackets, Brackets::Minimal);
  EXPECT_TRUE(command.settings->search.rules.uncut);
  // --uncut belongs to the search rules, so it makes them differ from the default; the choice of
  // brackets is kept beside the search, in the settings themselves.
  EXPECT_FALSE(command.settings->search.rules.IsDefault());

  // The last time counts, for every option with a value.
  const SolveCommand again = ParseSolveCommand(
      {"--format", "json", "--signs", "+-", "--brackets=minimal", "--threads", "3", "--format=tsv",
       "--signs", "*", "--brackets", "full", "--threads=1", "123", "6"});
  ASSERT_TRUE(again.settings) << again.exit.err;
  EXPECT_EQ(again.settings->Format(), OutputFormat::Tsv);
  // A repeated --signs replaces the earlier set and doesn't add to it: "+-" followed by "*" leaves
  // only the bit of *. A union would have kept the bit of + as well.
  EXPECT_EQ(again.settings->search.rules.signs, 0b0100);
  EXPECT_EQ(again.settings->brackets, Brackets::Full);
  EXPECT_EQ(again.settings->threads, 1U);
}

TEST(SolveCommand, ReadsTheThreadsAndTheHiddenWalk) {
  const SolveCommand plain = ParseSolveCommand({"123", "6"});
  ASSERT_TRUE(plain.settings);
  EXPECT_EQ(plain.settings->search.orderSearch, OrderSearch::Fast);
  // Zero means that no --threads was given. It can't be confused with a typed value, because
  // "--threads 0" is refused and the allowed numbers start at 1.
  EXPECT_EQ(plain.settings->threads, 0U);

  const SolveCommand command = ParseSolveCommand({"--walk", "--threads", "3", "123", "6"});
  ASSERT_TRUE(command.settings) << command.exit.err;
  EXPECT_EQ(command.settings->search.orderSearch, OrderSearch::Walk);
  EXPECT_EQ(command.settings->threads, 3U);

  const SolveCommand help = ParseSolveCommand({"--help"});
  // --walk is accepted by the parser, as shown above, yet must stay out of the help text.
  EXPECT_EQ(help.exit.out.find("--walk"), std::string::npos);  // not for users
  EXPECT_NE(help.exit.out.find("--threads N"), std::string::npos);
}

TEST(SolveCommand, HelpTellsTheExitStatusesAndTheProgressLine) {
  const std::string help = ParseSolveCommand({"--help"}).exit.out;
  for (const char* part :
       {"Exit status:", "  0  ", "  1  ", "  2  ", "Progress:", "-c, --count N"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

// A request for help or the version wins over errors elsewhere in the list, even over one that
// stands before it, so the parser can't return at the first wrong argument. After "--" the text
// --help is taken as DIGITS and refused.
TEST(SolveCommand, AnswersHelpBesideWrongArguments) {
  EXPECT_EQ(ParseSolveCommand({"--bogus", "-h"}).exit.out, ParseSolveCommand({"--help"}).exit.out);
  EXPECT_EQ(ParseSolveCommand({"12a", "--version"}).exit.code, kExitSearched);
  // After "--" it is an argument like any other.
  EXPECT_EQ(ParseSolveCommand({"--", "--help", "5"}).exit.code, kExitBadInput);
}

TEST(SolveCommand, HelpAndVersionExitZero) {
  for (const char* flag : {"--help", "-h", "--version"}) {
    const SolveCommand command = ParseSolveCommand({flag});
    // Settings are empty here just as after a refusal, so a caller must not take their absence for
    // an error; the exit code tells the two apart, 0 here and 2 there.
    EXPECT_FALSE(command.settings);
    EXPECT_EQ(command.exit.code, 0) << flag;
    EXPECT_FALSE(command.exit.out.empty()) << flag;
    EXPECT_TRUE(command.exit.err.empty()) << flag;
  }
}

}  // namespace
}  // namespace numerast
