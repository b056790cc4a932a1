/*
 * Checks TextToInt against tables of texts with known results. Three suites feed one parameterised
 * test that compares value and validity, and a separate loop compares the reason the reading
 * ended. Invalid texts have an expected value too, so the tables also fix what is left in the
 * value when a reading stops early.
 */
#include "search/text_to_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace numerast {
namespace {

struct Case {
  // A std::string, so that a text can hold a NUL: the case built with length 3 is '4', NUL, '2'.
  // Its literal is split because "\02" would be read as one octal escape.
  std::string text;
  // The lowest value is written -2147483647 - 1 in the tables, since C++ has no negative literals
  // and 2147483648 alone does not fit a 32-bit int.
  std::int32_t value;
  bool valid;
};

// The text in quotes, with bytes outside printable ASCII as \xNN.
void PrintTo(const Case& c, std::ostream* os) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  *os << "'";
  for (const char ch : c.text) {
    // Plain char may be signed; without the cast 0xC2 could be negative and byte >> 4 would index
    // before kHex. As unsigned it gives 12 and 2, printed as \xC2.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7f) {
      *os << ch;
    } else {
      *os << "\\x" << kHex[byte >> 4] << kHex[byte & 0xf];
    }
  }
  *os << "'";
}

// Carries the Case parameter only. GoogleTest finds PrintTo by argument-dependent lookup, so that
// function has to stay in the namespace of Case.
class TextToIntTest : public ::testing::TestWithParam<Case> {};

TEST_P(TextToIntTest, ReadsValueAndValidity) {
  const IntConversion read = TextToInt(GetParam().text);
  // Compared for invalid texts as well. "-12a" expects 12, without the sign, and "2147483659"
  // expects 214748365, because that already exceeds 214748364 when the final 9 is due.
  EXPECT_EQ(read.value, GetParam().value);
  EXPECT_EQ(read.valid, GetParam().valid);
}

// The examples of the target box.
INSTANTIATE_TEST_SUITE_P(TargetExamples, TextToIntTest,
                         ::testing::Values(Case{"250", 250, true}, Case{"-7", -7, true},
                                           Case{" 7", 7, true}, Case{"7 ", 7, false},
                                           Case{"12a", 12, false}, Case{"-12a", 12, false},
                                           Case{"abc", 0, false}, Case{"", 0, false},
                                           Case{"$1F", 31, true}, Case{"x1F", 31, true},
                                           Case{"0x1F", 31, true}, Case{"-$10", 0, false},
                                           Case{"2147483648", -2147483647 - 1, false}));

// Blanks, signs and prefixes.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, TextToIntTest,
    ::testing::Values(Case{"0", 0, true}, Case{"+5", 5, true}, Case{"-0", 0, true},
                      Case{"007", 7, true}, Case{"   42", 42, true}, Case{"   ", 0, false},
                      Case{"\t7", 0, false}, Case{"-", 0, false}, Case{"+", 0, false},
                      Case{"$", 0, false}, Case{"x", 0, false}, Case{"0x", 0, false},
                      Case{"0X", 0, false}, Case{"X1f", 31, true}, Case{"0Xff", 255, true},
                      Case{"$aBc", 2748, true}, Case{"- 5", 0, false}, Case{"+-5", 0, false},
                      Case{"--5", 0, false}, Case{"-0x10", 0, false}, Case{"+$10", 0, false},
                      Case{"00x1", 0, false}, Case{"$1G", 1, false}, Case{"1.5", 1, false},
                      Case{"1,000", 1, false}, Case{"5\xC2\xB2", 5, false},
                      Case{std::string("4\0"
                                       "2",
                                       3),
                           4, false}));

// Overflow: reading stops before a digit once the value exceeds 214748364
// (decimal) or 0x0FFFFFFF (hexadecimal); a text read to its end is taken as
// a signed 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    Overflow, TextToIntTest,
    ::testing::Values(Case{"2147483647", 2147483647, true}, Case{"2147483649", -2147483647, false},
                      Case{"2147483659", 214748365, false}, Case{"2147483650123", 214748365, false},
                      Case{"4294967295", 429496729, false}, Case{"21474836499", -2147483647, false},
                      Case{"9999999999", 999999999, false}, Case{"99999999990", 999999999, false},
                      Case{"-2147483647", -2147483647, true},
                      Case{"-2147483648", -2147483647 - 1, true},
                      Case{"-2147483649", 2147483647, false}, Case{"-3000000000", 300000000, false},
                      Case{"-4294967296", 429496729, false}, Case{"-9999999999", 999999999, false},
                      Case{"$7FFFFFFF", 2147483647, true}, Case{"$80000000", -2147483647 - 1, true},
                      Case{"$FFFFFFFF", -1, true}, Case{"0x0FFFFFFFF", -1, true},
                      Case{"$100000000", 268435456, false}, Case{"$1000000000", 268435456, false},
                      Case{"$FFFFFFFFF", -1, false}));

// Where the reading ended, which tells a text with no number and a number
// too large for 32 bits from one followed by other characters.
TEST(TextToIntEnd, TellsWhyATextIsNoValidNumber) {
  const struct {
    const char* text;
    // TooLarge wins over Other: "2147483648x" is TooLarge although an x follows, while
    // "2147483647x" still fits and is Other. In hexadecimal the a of "$FFFFFFFFa" is a ninth
    // digit, hence TooLarge, but the z of "$FFFFFFFFz" is Other.
    IntEnd end;
  } cases[] = {
      {"250", IntEnd::Whole},
      {" -7", IntEnd::Whole},
      {"-2147483648", IntEnd::Whole},
      {"$FFFFFFFF", IntEnd::Whole},
      {"", IntEnd::NoNumber},
      {"   ", IntEnd::NoNumber},
      {"abc", IntEnd::NoNumber},
      {"-", IntEnd::NoNumber},
      {"-$10", IntEnd::NoNumber},
      {"0x", IntEnd::NoNumber},
      {"$G", IntEnd::NoNumber},
      {"\xEF\xBC\x91", IntEnd::NoNumber},
      {"12a", IntEnd::Other},
      {"-12a", IntEnd::Other},
      {"7 ", IntEnd::Other},
      {"$1G", IntEnd::Other},
      {"2147483647x", IntEnd::Other},
      {"-2147483648x", IntEnd::Other},
      {"$FFFFFFFFz", IntEnd::Other},
      {"2147483648", IntEnd::TooLarge},
      {"-2147483649", IntEnd::TooLarge},
      {"2147483648x", IntEnd::TooLarge},
      {"99999999999", IntEnd::TooLarge},
      {"99999999999abc", IntEnd::TooLarge},
      {"$100000000", IntEnd::TooLarge},
      {"$FFFFFFFFa", IntEnd::TooLarge},
  };
  for (const auto& c : cases) {
    const IntConversion read = TextToInt(c.text);
    // The text is added to the message because all rows share one test, whose name would not tell
    // which row failed.
    EXPECT_EQ(read.end, c.end) << c.text;
    // Ties the two results together: valid must be true for Whole and false for the other three
    // ends.
    EXPECT_EQ(read.valid, c.end == IntEnd::Whole) << c.text;
  }
}

}  // namespace
}  // namespace numerast
