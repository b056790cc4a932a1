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

  // The most rows the model gives a view. A list view lays out every row
  // when it first shows the model, about 30 bytes and 0.2 microseconds each,
  // and places them at pixel positions that overflow an int beyond some
  // hundred million rows: a list of the whole 32-bit range would run the
  // program out of memory. A million rows lay out in a fraction of a second;
  // the chart and "Go to target" reach the targets further on.
  static constexpr int kListedRows = 1'000'000;

  // How many targets of the range nothing reaches (a list view shows at most
  // the first kListedRows of them).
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
