/*
 * Checks the text and the note produced when unreached targets are copied from an UnreachedModel.
 * The first test builds a small model for each row of a table and copies either all targets or
 * selected rows; the second does one copy over the full 32-bit range, to test the default limit
 * and the number formats.
 */
#include "window/unreached_copy.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "qt_printers.h"
#include "window/unreached_model.h"

namespace numerast {
namespace {

struct CopyCase {
  const char* name;
  std::vector<std::int32_t> reached;  // the table's rows
  std::int32_t from, to;
  // Spans give first and last row, both included, counted from 0 among the unreached targets: {1,
  // 2} in -3, -2, 0, 1, 3 is -2 and 0. Overlapping rows are copied once, and rows past the end are
  // ignored.
  std::optional<std::vector<RowSpan>> spans;  // the selection; nothing for "Copy all"
  // Applies after the spans are put in row order: {4, 4}, {0, 1}, {3, 3} select -3, -2, 1, 3, and
  // a limit of 3 drops the 3, not the span listed last.
  std::int64_t limit;
  QString text, note;
};

// The range -3..3 with -1 and 2 reached lists -3, -2, 0, 1 and 3.
const std::vector<std::int32_t> kTwoReached = {-1, 2};

TEST(UnreachedCopy, TextAndNote) {
  const CopyCase cases[] = {
      {"an empty range", {}, 0, -1, std::nullopt, kMaxCopiedTargets, "", ""},
      {"every target reached", {4, 5, 6}, 4, 6, std::nullopt, kMaxCopiedTargets, "", ""},
      {"every target reached, a selection",
       {4, 5, 6},
       4,
       6,
       std::vector<RowSpan>{{0, 2}},
       kMaxCopiedTargets,
       "",
       ""},
      {"a few unreached", kTwoReached, -3, 3, std::nullopt, kMaxCopiedTargets, "-3\n-2\n0\n1\n3\n",
       ""},
      {"a selection in the middle", kTwoReached, -3, 3, std::vector<RowSpan>{{1, 2}},
       kMaxCopiedTargets, "-2\n0\n", ""},
      {"spans out of order and overlapping", kTwoReached, -3, 3,
       std::vector<RowSpan>{{4, 4}, {2, 3}, {1, 2}}, kMaxCopiedTargets, "-2\n0\n1\n3\n", ""},
      {"spans beyond the rows", kTwoReached, -3, 3, std::vector<RowSpan>{{3, 9}}, kMaxCopiedTargets,
       "1\n3\n", ""},
      {"the limit cuts a selection", kTwoReached, -3, 3,
       std::vector<RowSpan>{{4, 4}, {0, 1}, {3, 3}}, 3, "-3\n-2\n1\n",
       "Copied the first 3 of the 4 targets selected."},
      {"the limit cuts all", kTwoReached, -3, 3, std::nullopt, 2, "-3\n-2\n",
       "Copied the first 2 of the 5 targets not reached."},
      {"exactly the limit", kTwoReached, -3, 3, std::nullopt, 5, "-3\n-2\n0\n1\n3\n", ""},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TargetRow> rows;
    for (const std::int32_t target : c.reached) rows.push_back({target, 1, ""});
    UnreachedModel model;
    // An empty range, from above to, is set with a null table.
    model.SetTable(c.from <= c.to ? std::make_shared<const std::vector<TargetRow>>(rows) : nullptr,
                   c.from, c.to);
    const CopiedTargets copy =
        c.spans ? RowsTargetsText(model, *c.spans, c.limit) : AllTargetsText(model, c.limit);
    EXPECT_EQ(copy.text, c.text);
    // Every target ends with a newline, the last one too, so newlines count targets and an empty
    // text gives 0.
    EXPECT_EQ(copy.copied, copy.text.count('\n'));
    EXPECT_EQ(CopyNote(copy, !c.spans), c.note);
  }
}

// The whole 32-bit range: four billion targets not reached, of which a copy
// takes the first million, written as the command writes them, in the
// user's locale only in the note.
TEST(UnreachedCopy, TheWholeRangeCopiesTheFirstMillion) {
  // Holds the current default, which is process-wide and must be put back for later tests.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  UnreachedModel model;
  // Three of the 2^32 targets are reached, which leaves 4,294,967,293; the lowest is one of them,
  // so the copy starts at -2147483647.
  model.SetTable(std::make_shared<const std::vector<TargetRow>>(
                     std::vector<TargetRow>{{kLowest, 1, ""}, {0, 2, ""}, {1, 1, ""}}),
                 kLowest, std::numeric_limits<std::int32_t>::max());
  const CopiedTargets all = AllTargetsText(model);
  EXPECT_EQ(all.copied, kMaxCopiedTargets);
  EXPECT_EQ(all.text.count('\n'), kMaxCopiedTargets);
  EXPECT_TRUE(all.text.startsWith("-2147483647\n-2147483646\n"));
  // The millionth target is -2147483647 + 999999 = -2146483648.
  EXPECT_TRUE(all.text.endsWith("\n-2146483648\n"));
  EXPECT_EQ(CopyNote(all, true),
            "Copied the first 1,000,000 of the 4,294,967,293 targets not reached.");
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace numerast
