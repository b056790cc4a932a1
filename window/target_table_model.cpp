#include "window/target_table_model.h"

#include <QString>
#include <algorithm>
#include <numeric>

namespace numerast {

void TargetTableModel::SetRows(std::shared_ptr<const std::vector<TargetRow>> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  Arrange();
  endResetModel();
}

void TargetTableModel::Clear() { SetRows(nullptr); }

int TargetTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int TargetTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant TargetTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::TextAlignmentRole) {
    return index.column() == kLine ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  const TargetRow& row = RowAt(index.row());
  switch (index.column()) {
    case kTarget:
      return row.target;
    case kWays:
      return QVariant::fromValue<qulonglong>(row.count);
    case kLine:
      return QString::fromStdString(row.line);
    default:
      return {};
  }
}

QVariant TargetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  switch (section) {
    case kTarget:
      return QStringLiteral("Target");
    case kWays:
      return QStringLiteral("Ways");
    case kLine:
      return QStringLiteral("First line");
    default:
      return {};
  }
}

void TargetTableModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kColumns) return;
  sortColumn_ = column;
  sortOrder_ = order;
  beginResetModel();
  Arrange();
  endResetModel();
}

const TargetRow& TargetTableModel::RowAt(int row) const {
  return (*rows_)[order_[static_cast<std::size_t>(row)]];
}

int TargetTableModel::RowOf(std::int32_t target) const {
  if (!rows_) return -1;
  const auto it = std::lower_bound(rows_->begin(), rows_->end(), target,
                                   [](const TargetRow& r, std::int32_t t) { return r.target < t; });
  if (it == rows_->end() || it->target != target) return -1;
  return static_cast<int>(place_[static_cast<std::size_t>(it - rows_->begin())]);
}

// The rows come ascending by target: a stable sort keeps equal keys so.
void TargetTableModel::Arrange() {
  const std::size_t size = rows_ ? rows_->size() : 0;
  order_.resize(size);
  std::iota(order_.begin(), order_.end(), 0U);
  const std::vector<TargetRow>* rows = rows_.get();
  const bool down = sortOrder_ == Qt::DescendingOrder;
  const auto by = [&](auto key) {
    std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
      return down ? key((*rows)[b]) < key((*rows)[a]) : key((*rows)[a]) < key((*rows)[b]);
    });
  };
  if (sortColumn_ == kWays) {
    by([](const TargetRow& r) { return r.count; });
  } else if (sortColumn_ == kLine) {
    by([](const TargetRow& r) -> const std::string& { return r.line; });
  } else if (down) {
    std::reverse(order_.begin(), order_.end());
  }
  place_.resize(size);
  for (std::size_t i = 0; i < size; ++i) place_[order_[i]] = static_cast<std::uint32_t>(i);
}

}  // namespace numerast
