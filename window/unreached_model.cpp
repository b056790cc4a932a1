/*
 * Presents the targets nothing reaches as a flat list without storing them: counts, targets and
 * rows are worked out from the shared reached rows and the range whenever asked for.
 */
#include "window/unreached_model.h"

#include <algorithm>

#include "search/table_view.h"

namespace numerast {

void UnreachedModel::SetTable(std::shared_ptr<const std::vector<TargetRow>> rows, std::int64_t from,
                              std::int64_t to) {
  beginResetModel();
  rows_ = std::move(rows);
  from_ = from;
  to_ = rows_ ? to : from - 1;
  endResetModel();
}

std::int64_t UnreachedModel::Count() const {
  if (!rows_) return 0;
  return UnreachedCount(*rows_, from_, to_);
}

// Call only with a table set and an index below Count().
std::int64_t UnreachedModel::TargetAt(std::int64_t index) const {
  return UnreachedAt(*rows_, from_, index);
}

int UnreachedModel::RowOf(std::int64_t target) const {
  if (!rows_) return -1;
  const std::int64_t row = UnreachedIndexOf(*rows_, from_, to_, target);
  // A target beyond the listed rows has an index but no row, hence -1.
  return row >= 0 && row < rowCount() ? static_cast<int>(row) : -1;
}

int UnreachedModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // The cap is applied in 64 bits, before the count is narrowed to int.
  return static_cast<int>(std::min<std::int64_t>(Count(), kListedRows));
}

QVariant UnreachedModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  // A number: the view writes it in the user's locale.
  if (role == Qt::DisplayRole) return QVariant::fromValue<qlonglong>(TargetAt(index.row()));
  return {};
}

}  // namespace numerast
