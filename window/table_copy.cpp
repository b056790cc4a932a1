#include "window/table_copy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <vector>

#include "window/click_through_menu.h"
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
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

// The view itself copies only its current cell on the copy key; this copies
// every selected row instead.
class CopyKeyFilter : public QObject {
 public:
  CopyKeyFilter(QTableView& view, const TargetTableModel& model)
      : QObject(&view), view_(view), model_(model) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
      CopyToClipboard(SelectedRowsText(view_, model_));
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QTableView& view_;
  const TargetTableModel& model_;
};

}  // namespace

// The selection's ranges, not its indexes: selecting all of a million rows
// is one range.
QString SelectedRowsText(const QTableView& view, const TargetTableModel& model) {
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

  auto* copy = new QAction(QStringLiteral("Copy"), &view);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  QObject::connect(copy, &QAction::triggered, &view,
                   [&view, &model] { CopyToClipboard(SelectedRowsText(view, model)); });
  auto* copyAll = new QAction(QStringLiteral("Copy all"), &view);
  QObject::connect(copyAll, &QAction::triggered, &view,
                   [&model] { CopyToClipboard(AllRowsText(model)); });
  view.addAction(copy);
  view.addAction(copyAll);

  auto* menu = new TClickThroughMenu(&view);
  menu->addAction(copy);
  menu->addAction(copyAll);
  view.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&view, &QWidget::customContextMenuRequested, menu,
                   [&view, &model, menu, copy, copyAll](const QPoint& at) {
                     copy->setEnabled(view.selectionModel()->hasSelection());
                     copyAll->setEnabled(model.rowCount() > 0);
                     menu->popup(view.viewport()->mapToGlobal(at));
                   });
  view.installEventFilter(new CopyKeyFilter(view, model));
}

}  // namespace numerast
