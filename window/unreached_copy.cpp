/*
 * Turns rows of the list, or the whole range, into plain text with one target a line and puts it
 * on the clipboard. A selection travels as row spans, which are sorted, clipped and merged before
 * any text is written; copying all skips the spans and counts straight through the model. Both
 * paths fill a CopiedTargets, whose copied and asked counts decide whether the user hears of a
 * cut.
 */
#include "window/unreached_copy.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <algorithm>
#include <string>

#include "search/table_format.h"
#include "window/copy_actions.h"
#include "window/unreached_model.h"

namespace numerast {

namespace {

constexpr std::size_t kLineChars = 12;  // "-2147483648" and its newline

// The targets of the rows first..last, while fewer than limit are copied.
void AppendRows(std::string& text, CopiedTargets& copy, const UnreachedModel& model,
                std::int64_t first, std::int64_t last, std::int64_t limit) {
  // The count lives in copy, so the limit holds over all spans together: with limit 5, spans 0..2
  // and 10..14 give rows 0, 1, 2, 10 and 11.
  for (std::int64_t row = first; row <= last && copy.copied < limit; ++row, ++copy.copied) {
    text += FormatUnreached(static_cast<std::int32_t>(model.TargetAt(row)), OutputFormat::Lines);
    text += '\n';
  }
}

void Reserve(std::string& text, std::int64_t asked, std::int64_t limit) {
  // The smaller count is enough, as no lines are written past the limit.
  text.reserve(static_cast<std::size_t>(std::min(asked, limit)) * kLineChars);
}

// The view's selection as spans of rows: its ranges, never its indexes.
std::vector<RowSpan> SelectedSpans(const QListView& view) {
  std::vector<RowSpan> spans;
  for (const QItemSelectionRange& range : view.selectionModel()->selection())
    spans.push_back({range.top(), range.bottom()});
  return spans;
}

// Copies, and says so when the limit cut the copy.
void Copy(const CopiedTargets& copy, bool all, const std::function<void(const QString&)>& say) {
  // An empty copy leaves the clipboard's present content alone.
  if (copy.text.isEmpty()) return;
  QApplication::clipboard()->setText(copy.text);
  if (const QString note = CopyNote(copy, all); !note.isEmpty()) say(note);
}

// The view itself selects all row by row; this selects all rows as one
// range.
class SelectAllFilter : public QObject {
 public:
  // The view owns the filter as its parent; the model is only referenced and must live as long as
  // key events can arrive.
  SelectAllFilter(QListView& view, const UnreachedModel& model)
      : QObject(&view), view_(view), model_(model) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
      if (model_.rowCount() > 0) {
        view_.selectionModel()->select(
            QItemSelection(model_.index(0), model_.index(model_.rowCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
      }
      // The key is consumed even with no rows, so the view's own selection never runs.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QListView& view_;
  const UnreachedModel& model_;
};

}  // namespace

CopiedTargets RowsTargetsText(const UnreachedModel& model, std::vector<RowSpan> spans,
                              std::int64_t limit) {
  std::sort(spans.begin(), spans.end(),
            [](const RowSpan& a, const RowSpan& b) { return a.first < b.first; });
  // Overlapping spans as one, so that no target comes twice.
  std::vector<RowSpan> merged;
  for (RowSpan span : spans) {
    // Clips to the listed rows; in an empty list last becomes -1, which drops the span below.
    span.first = std::max<std::int64_t>(span.first, 0);
    span.last = std::min<std::int64_t>(span.last, model.rowCount() - 1);
    if (span.first > span.last) continue;
    // Spans that only touch are joined too: 0..3 and 4..6 pass as 4 <= 3 + 1 and become 0..6. The
    // sort by first row makes comparing with the last merged span enough.
    if (!merged.empty() && span.first <= merged.back().last + 1) {
      // The larger end wins, since a span may lie inside the one before: 0..9 then 2..3 stays
      // 0..9.
      merged.back().last = std::max(merged.back().last, span.last);
    } else {
      merged.push_back(span);
    }
  }
  CopiedTargets copy;
  for (const RowSpan& span : merged) copy.asked += span.last - span.first + 1;
  std::string text;
  Reserve(text, copy.asked, limit);
  for (const RowSpan& span : merged) AppendRows(text, copy, model, span.first, span.last, limit);
  copy.text = QString::fromStdString(text);
  return copy;
}

CopiedTargets AllTargetsText(const UnreachedModel& model, std::int64_t limit) {
  CopiedTargets copy;
  copy.asked = model.Count();
  std::string text;
  Reserve(text, copy.asked, limit);
  AppendRows(text, copy, model, 0, copy.asked - 1, limit);
  copy.text = QString::fromStdString(text);
  return copy;
}

QString CopyNote(const CopiedTargets& copy, bool all) {
  if (copy.copied >= copy.asked) return {};
  const QLocale locale;
  return (all ? QStringLiteral("Copied the first %1 of the %2 targets not reached.")
              : QStringLiteral("Copied the first %1 of the %2 targets selected."))
      .arg(locale.toString(copy.copied), locale.toString(copy.asked));
}

void AddUnreachedCopyActions(QListView& view, const UnreachedModel& model,
                             std::function<void(const QString&)> say) {
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The actions refer to the view and model, so both must still exist when one runs.
  AddCopyActions(
      view, [&view, &model, say] { Copy(RowsTargetsText(model, SelectedSpans(view)), false, say); },
      [&model, say] { Copy(AllTargetsText(model), true, say); },
      [&model] { return model.Count() > 0; });
  view.installEventFilter(new SelectAllFilter(view, model));
}

}  // namespace numerast
