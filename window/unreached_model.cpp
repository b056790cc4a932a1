#include "window/unreached_model.h"

#include <algorithm>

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
  return to_ - from_ + 1 - static_cast<std::int64_t>(rows_->size());
}

std::int64_t UnreachedModel::TargetAt(std::int64_t index) const {
  // Before row k of the table lie rows[k].target - from - k targets nothing
  // reaches, a count that never falls: the index-th such target comes after
  // every row with no more than index of them before it.
  const std::vector<TargetRow>& rows = *rows_;
  const auto reachedBefore =
      std::partition_point(rows.begin(), rows.end(), [&](const TargetRow& row) {
        const std::int64_t k = &row - rows.data();
        return row.target - from_ - k <= index;
      });
  return from_ + index + (reachedBefore - rows.begin());
}

int UnreachedModel::RowOf(std::int64_t target) const {
  if (!rows_ || target < from_ || target > to_) return -1;
  const auto it = std::lower_bound(rows_->begin(), rows_->end(), target,
                                   [](const TargetRow& r, std::int64_t t) { return r.target < t; });
  if (it != rows_->end() && it->target == target) return -1;
  const std::int64_t row = target - from_ - (it - rows_->begin());
  return row < rowCount() ? static_cast<int>(row) : -1;
}

int UnreachedModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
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
