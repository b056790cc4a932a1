/*
 * Presents a shared vector of target rows to Qt's item views and sorts it without moving a row.
 * Two index arrays carry the order, one from model row to vector index and one back, and both are
 * rebuilt together when the rows or the sort change. Finding a target is a binary search in the
 * vector followed by a step through the second array, so the vector must ascend by target.
 */
#include "window/target_table_model.h"

#include <QString>
#include <algorithm>
#include <numeric>
#include <string_view>
#include <utility>

namespace numerast {

void TargetTableModel::SetRows(std::shared_ptr<const std::vector<TargetRow>> rows) {
  // Arrange() runs inside the reset, so that no view reads rows while the index arrays still
  // describe the old vector.
  beginResetModel();
  rows_ = std::move(rows);
  Arrange();
  endResetModel();
}

// Null rows empty both index arrays, so rowCount() is 0 and RowOf() gives -1; the chosen sort is
// kept for the next table.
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
      // As a signed number, which item views write in the user's locale
      // ("167,372"); no count comes near its limit.
      return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(row.count));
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

// There is no range check: row must lie between 0 and rowCount() - 1, which also means that rows_
// is not null.
const TargetRow& TargetTableModel::RowAt(int row) const {
  return (*rows_)[order_[static_cast<std::size_t>(row)]];
}

int TargetTableModel::RowOf(std::int32_t target) const {
  if (!rows_) return -1;
  const auto it = std::lower_bound(rows_->begin(), rows_->end(), target,
                                   [](const TargetRow& r, std::int32_t t) { return r.target < t; });
  if (it == rows_->end() || it->target != target) return -1;
  // With targets 3, 5, 9 sorted downwards, order_ is 2, 1, 0; target 9 is at index 2, and
  // place_[2] is 0, the top row.
  return static_cast<int>(place_[static_cast<std::size_t>(it - rows_->begin())]);
}

namespace {

// Row numbers by a key of the rows, equal keys by row number (the rows
// ascend by target). Sorting the keys beside the row numbers, rather than
// the row numbers by the rows, keeps the comparisons in one small array.
template <typename Key>
void SortBy(std::vector<std::uint32_t>& order, const std::vector<TargetRow>& rows, bool down,
            Key key) {
  using Value = decltype(key(rows.front()));
  std::vector<std::pair<Value, std::uint32_t>> keyed;
  keyed.reserve(rows.size());
  for (std::uint32_t i = 0; i < rows.size(); ++i) keyed.emplace_back(key(rows[i]), i);
  std::sort(keyed.begin(), keyed.end(), [down](const auto& a, const auto& b) {
    if (a.first != b.first) return down ? b.first < a.first : a.first < b.first;
    // The tie rule ignores the direction, so equal keys ascend by target either way.
    return a.second < b.second;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
}

}  // namespace

void TargetTableModel::Arrange() {
  const std::size_t size = rows_ ? rows_->size() : 0;
  order_.resize(size);
  // The identity order is already ascending by target, so that sort needs no more work and its
  // opposite is a plain reversal.
  std::iota(order_.begin(), order_.end(), 0U);
  const bool down = sortOrder_ == Qt::DescendingOrder;
  if (size > 0 && sortColumn_ == kWays) {
    SortBy(order_, *rows_, down, [](const TargetRow& r) { return r.count; });
  } else if (size > 0 && sortColumn_ == kLine) {
    SortBy(order_, *rows_, down, [](const TargetRow& r) { return std::string_view(r.line); });
  } else if (down) {
    std::reverse(order_.begin(), order_.end());
  }
  place_.resize(size);
  for (std::size_t i = 0; i < size; ++i) place_[order_[i]] = static_cast<std::uint32_t>(i);
}

QString LocaleNumberDelegate::displayText(const QVariant& value, const QLocale& locale) const {
  switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
      QLocale withGroups(locale);
      // Only the number options come from the default locale; the rest stays as the view passed
      // it.
      withGroups.setNumberOptions(QLocale().numberOptions());
      return withGroups.toString(value.toLongLong());
    }
    default:
      return QStyledItemDelegate::displayText(value, locale);
  }
}

}  // namespace numerast
