/*
 * Turns rows of a targets table into tab-separated text and puts it on the clipboard. Both text
 * functions build their result through the same row writer, so a copied selection and a copied
 * whole table share one line format. The actions installed on the view call them when triggered
 * and read the model as it stands then.
 */
#include "window/table_copy.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <vector>

#include "window/copy_actions.h"
#include "window/target_table_model.h"

namespace numerast {

namespace {

constexpr qsizetype kRowChars = 48;  // about a row's length, to reserve room

// The model's row as the model writes its line.
void AppendRow(QString& text, const TargetTableModel& model, int row) {
  const TargetRow& shown = model.RowAt(row);
  text += QString::number(shown.target);
  text += QLatin1Char('\t');
  text += QString::number(shown.count);
  text += QLatin1Char('\t');
  text += model.LineAt(row);
  text += QLatin1Char('\n');
}

void CopyToClipboard(const QString& text) {
  // An empty selection leaves the clipboard's earlier content in place.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

}  // namespace

// The selection's ranges, not its indexes: selecting all of a million rows
// is one range.
QString SelectedRowsText(const QTableView& view, const TargetTableModel& model) {
  // One flag per model row: a row covered by two ranges counts once, and the second pass writes
  // the rows in model order, whatever order they were selected in.
  std::vector<bool> selected(static_cast<std::size_t>(model.rowCount()));
  qsizetype count = 0;
  for (const QItemSelectionRange& range : view.selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom() && row < model.rowCount(); ++row) {
      if (!selected[static_cast<std::size_t>(row)]) ++count;
      selected[static_cast<std::size_t>(row)] = true;
    }
  }
  QString text;
  text.reserve(count * kRowChars);
  for (std::size_t row = 0; row < selected.size(); ++row) {
    if (selected[row]) AppendRow(text, model, static_cast<int>(row));
  }
  return text;
}

QString AllRowsText(const TargetTableModel& model) {
  QString text;
  text.reserve(static_cast<qsizetype>(model.rowCount()) * kRowChars);
  for (int row = 0; row < model.rowCount(); ++row) AppendRow(text, model, row);
  return text;
}

void AddTableCopyActions(QTableView& view, const TargetTableModel& model) {
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The lambdas hold references, so the view and the model must outlive these actions.
  AddCopyActions(
      view, [&view, &model] { CopyToClipboard(SelectedRowsText(view, model)); },
      [&model] { CopyToClipboard(AllRowsText(model)); }, [&model] { return model.rowCount() > 0; });
}

}  // namespace numerast
