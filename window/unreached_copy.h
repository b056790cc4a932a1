// Copying targets nothing reaches to the clipboard, ascending, one a line
// with its newline, as `numerast-solve --unreached` writes them (no
// thousands separators, whatever the list shows).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QListView;

namespace numerast {

class UnreachedModel;

// The most targets one copy takes: a range can hold four billion targets
// nothing reaches, some 40 GB of text. A million lines are at most 12 MB
// (24 MB as the clipboard's text), written in a fraction of a second, and
// still fit a spreadsheet (1,048,576 rows); the command lists any number.
constexpr std::int64_t kMaxCopiedTargets = 1'000'000;

// Rows of the list, first to last.
struct RowSpan {
  std::int64_t first, last;
};

struct CopiedTargets {
  QString text;
  std::int64_t copied = 0;  // the targets in the text
  std::int64_t asked = 0;   // the targets asked for, more when the limit cut the copy
};

// The targets of the spans' rows (in any order, overlapping or not),
// ascending, at most limit of them.
CopiedTargets RowsTargetsText(const UnreachedModel& model, std::vector<RowSpan> spans,
                              std::int64_t limit = kMaxCopiedTargets);

// The targets of the range nothing reaches, those beyond the rows a list
// shows as well, at most limit of them.
CopiedTargets AllTargetsText(const UnreachedModel& model, std::int64_t limit = kMaxCopiedTargets);

// What the status line says of a copy the limit cut (all: of "Copy all"),
// or nothing.
QString CopyNote(const CopiedTargets& copy, bool all);

// Lets the user select targets and copy them, as the targets table does:
// Ctrl+C (or the platform's copy key) copies the selection, the context menu
// offers "Copy" and "Copy all", without an event loop of its own, and lets
// through the click that closes it. Ctrl+A selects every row as one range.
// say shows a copy the limit cut.
void AddUnreachedCopyActions(QListView& view, const UnreachedModel& model,
                             std::function<void(const QString&)> say);

}  // namespace numerast
