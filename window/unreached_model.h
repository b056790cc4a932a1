// The targets of a table's range that nothing reaches, ascending, as
// `numerast-solve --unreached` lists them. Each is worked out from the
// table's rows when it is shown, so that a range of 2^32 targets costs no
// list of its own.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <memory>
#include <vector>

#include "search/target_table.h"

namespace numerast {

class UnreachedModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  // The rows of the table of from..to (ascending by target); nullptr for none.
  void SetTable(std::shared_ptr<const std::vector<TargetRow>> rows, std::int64_t from,
                std::int64_t to);

  // How many targets of the range nothing reaches (a list view shows at most
  // the first INT_MAX of them).
  std::int64_t Count() const;
  // The index-th of them, from 0.
  std::int64_t TargetAt(std::int64_t index) const;
  // The row of a target nothing reaches, or -1 when it is reached, outside
  // the range or beyond the rows shown.
  int RowOf(std::int64_t target) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::shared_ptr<const std::vector<TargetRow>> rows_;
  std::int64_t from_ = 0, to_ = -1;
};

}  // namespace numerast
