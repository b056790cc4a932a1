// What numerast-solve writes for its exploring options: TARGET ranges, the
// three output formats, and the summary and nearest notes.
#include "cli/explore_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/summary_text.h"

namespace numerast {
namespace {

// Each text goes through ReadTargetSpec. An accepted row must match in both ends and in the range
// flag; in a refused row the two zeros and the false are fillers that nothing compares.
TEST(ExploreOutput, ReadsTargetsAndRanges) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t from;
    std::int32_t to;
    // Tells that '..' was written, not that the ends differ: '-5..-5' is a range of one target,
    // while '100' is not a range although its from and to are equal too.
    bool range;
  };
  for (const Case& c :
       std::vector<Case>{{"100", true, 100, 100, false},
                         {"-7", true, -7, -7, false},
                         {"+7", true, 7, 7, false},
                         {"0..100", true, 0, 100, true},
                         {"-5..-5", true, -5, -5, true},
                         {"-2147483648..2147483647", true, -2147483648, 2147483647, true},
                         {"5..3", false, 0, 0, false},
                         {"1..2147483648", false, 0, 0, false},
                         {"1...3", false, 0, 0, false},
                         {"..3", false, 0, 0, false},
                         {"1..", false, 0, 0, false},
                         {"1..2..3", false, 0, 0, false},
                         {"1 ..2", false, 0, 0, false},
                         {"", false, 0, 0, false},
                         {"x", false, 0, 0, false}}) {
    std::string problem;
    const auto spec = ReadTargetSpec(c.text, problem);
    // A mismatch here ends the whole test, so the rows after it are not tried; the text in the
    // message tells which row failed.
    ASSERT_EQ(spec.has_value(), c.ok) << c.text;
    if (spec) {
      EXPECT_EQ(spec->from, c.from) << c.text;
      EXPECT_EQ(spec->to, c.to) << c.text;
      EXPECT_EQ(spec->range, c.range) << c.text;
    } else {
      // A refused text must leave a reason behind, and the reason must fit on one line.
      EXPECT_FALSE(problem.empty());
      EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
  }
  std::string problem;
  // Both ends are readable numbers here, so only their order is at fault. The result is ignored
  // because the table already covers the refusal; this call pins the wording.
  ReadTargetSpec("5..3", problem);
  EXPECT_EQ(problem, "TARGET FROM..TO needs FROM at most TO");
}

TEST(ExploreOutput, FormatsLinesWithTheirExactValues) {
  // 1+2/3 is 5/3, and 5/3 times 60 is 100 with no remainder, although 2/3 has no finite binary
  // form.
  const LineValue within = ValueOfLine("((1+(2/3))*(4+56))", 100);  // exact in fractions
  EXPECT_EQ(within.value, "100");
  EXPECT_TRUE(within.exact);
  // 1/234567 is about 0.0000043, which is within 1e-5 of 0 but not 0, so the line is a hit whose
  // value is still not exact.
  const LineValue near = ValueOfLine("(1/234567)", 0);
  EXPECT_EQ(near.value, "1/234567");
  EXPECT_FALSE(near.exact);
  EXPECT_EQ(FormatLine("(1/234567)", near, OutputFormat::Lines), "(1/234567)");
  EXPECT_EQ(FormatLine("(1/234567)", near, OutputFormat::Tsv), "(1/234567)\t1/234567\tapprox");
  EXPECT_EQ(FormatLine("((1+2)+3)", ValueOfLine("((1+2)+3)", 6), OutputFormat::Json),
            R"j({"line":"((1+2)+3)","value":"6","exact":true})j");
  // The value is reduced to one fraction with the minus in front. It lies a third away from -2 and
  // is still marked approx: the mark says only that value and target differ, not that they are
  // close.
  EXPECT_EQ(FormatLine("(((-7)/3)*1)", ValueOfLine("(((-7)/3)*1)", -2), OutputFormat::Tsv),
            "(((-7)/3)*1)\t-7/3\tapprox");

  // Within the tolerance of 0 in 80 bits, but 1/41*41-1 is exactly 0: no
  // value.
  const char* line = "(9/(8/(((1/41)*41)-1)))";
  // In 80 bits the innermost difference is a tiny rounding residue, so 8 over it is huge and 9
  // over that is nearly 0. In fractions the 8 is divided by 0.
  const LineValue none = ValueOfLine(line, 0);
  EXPECT_EQ(none.value, std::nullopt);
  EXPECT_FALSE(none.exact);
  // A missing value leaves its TSV field empty, so the mark stays in the third column; JSON writes
  // null instead.
  EXPECT_EQ(FormatLine(line, none, OutputFormat::Tsv), std::string(line) + "\t\tapprox");
  EXPECT_EQ(FormatLine(line, none, OutputFormat::Json),
            R"j({"line":"(9/(8/(((1/41)*41)-1)))","value":null,"exact":false})j");
}

TEST(ExploreOutput, FormatsRowsAndUnreachedTargets) {
  const TargetRow row{-12, 3, "((-1)*12)"};
  EXPECT_EQ(FormatRow(row, OutputFormat::Tsv), "-12\t3\t((-1)*12)");
  EXPECT_EQ(FormatRow(row, OutputFormat::Json), R"j({"target":-12,"count":3,"line":"((-1)*12)"})j");
  // The plain format drops the target and the count and keeps just the line.
  EXPECT_EQ(FormatRow(row, OutputFormat::Lines), "((-1)*12)");
  // A target without a line has no count either: TSV gives the bare number without tabs, and JSON
  // leaves both keys out.
  EXPECT_EQ(FormatUnreached(-4, OutputFormat::Tsv), "-4");
  EXPECT_EQ(FormatUnreached(-4, OutputFormat::Json), R"j({"target":-4})j");
  EXPECT_EQ(JsonString("a\"b\\c\n"), R"j("a\"b\\c\u000a")j");
}

// CSV: a header, then each row, fields quoted only where needed.
TEST(ExploreOutput, FormatsRowsAsCsv) {
  // The last two rows hold text that no search lists; they are there for the comma, the quotes and
  // the line break that force quoting.
  const std::vector<TargetRow> rows = {{-2, 15, "((-((1+2)+3))+4)"},
                                       {0, 25, "(((-12)/3)+4)"},
                                       {1, 15, "(12/(3*4))"},
                                       {5, 2000, "a,\"b\""},
                                       {6, 1, "x\ny"}};
  // Rows end in CR LF, but a line break inside a quoted field stays as it was. Quotes inside a
  // field are doubled, so a,"b" becomes "a,""b""".
  EXPECT_EQ(FormatCsv(rows),
            "Target,Ways,First line\r\n-2,15,((-((1+2)+3))+4)\r\n0,25,(((-12)/3)+4)\r\n"
            "1,15,(12/(3*4))\r\n5,2000,\"a,\"\"b\"\"\"\r\n6,1,\"x\ny\"\r\n");
  // Without rows the header is still written.
  EXPECT_EQ(FormatCsv({}), "Target,Ways,First line\r\n");
  EXPECT_EQ(OutputFormatNamed("tsv"), OutputFormat::Tsv);
  // Format names are matched with their case.
  EXPECT_FALSE(OutputFormatNamed("TSV").has_value());
}

TEST(ExploreOutput, SummariesAndTheNearestNote) {
  EXPECT_EQ(RunSummaryText(11, 4, 6249, 0.0042),
            "11 lines (4 only within the tolerance), 6249 expressions tried, 0.004 s");
  TableSummary summary;
  summary.reached = 7;
  summary.smallestPositiveUnreached = 3;
  summary.mostWays = TargetRow{2, 5, "(1+1)"};
  // Both ends of the range count as targets, so -5 to 5 makes 11.
  EXPECT_EQ(TableSummaryText(summary, -5, 5, 1.5),
            "7 of 11 targets reached, smallest positive target not reached: 3, most ways: "
            "target 2 (5 lines), 1.500 s");
  // A count of 1 takes the singular, here and in the run summary below.
  summary.mostWays = TargetRow{2, 1, "(1+1)"};
  EXPECT_EQ(TableSummaryText(summary, -5, 5, 1.5),
            "7 of 11 targets reached, smallest positive target not reached: 3, most ways: "
            "target 2 (1 line), 1.500 s");
  EXPECT_EQ(RunSummaryText(1, 0, 1, 0.0),
            "1 line (0 only within the tolerance), 1 expression tried, 0.000 s");
  EXPECT_EQ(NearestNote(99999, {111111}), "nothing reaches 99999; nearest: 111111");
  // Two neighbours at the same distance are both named, the lower one first.
  EXPECT_EQ(NearestNote(0, {-2, 2}), "nothing reaches 0; nearest: -2 and 2");
  EXPECT_EQ(NearestNote(5, {}), "nothing reaches 5; nothing reaches any other target either");
}

}  // namespace
}  // namespace numerast
