// The rows of a target table for a table view: target, ways, first line.
// It holds the engine's rows as they are and sorts a list of row numbers, so
// that a table of millions of rows costs no copy.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <cstdint>
#include <memory>
#include <vector>

#include "search/target_table.h"

namespace numerast {

class TargetTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kTarget, kWays, kLine, kColumns };

  using QAbstractTableModel::QAbstractTableModel;

  // Shows these rows (ascending by target), in the order of the last sort.
  void SetRows(std::shared_ptr<const std::vector<TargetRow>> rows);
  void Clear();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Equal keys keep the targets ascending.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // The engine's row shown at a row of the model.
  const TargetRow& RowAt(int row) const;
  // The model's row that shows a target, or -1 when the table has none.
  int RowOf(std::int32_t target) const;

 private:
  void Arrange();

  std::shared_ptr<const std::vector<TargetRow>> rows_;
  std::vector<std::uint32_t> order_;  // order_[model row]: index into *rows_
  std::vector<std::uint32_t> place_;  // place_[index into *rows_]: model row
  int sortColumn_ = kTarget;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// Writes whole numbers as the user's locale does, thousands separators
// included (item views leave them out otherwise): "167,372".
class LocaleNumberDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& value, const QLocale& locale) const override;
};

}  // namespace numerast
