// Which targets the digits can make: for every target of a range, how many
// lines a single run for that target lists, and its first line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "search/walk/rules.h"

namespace numerast {

struct TableRequest {
  std::string digits;  // the used digits: 1 to 9 decimal digits
  std::int32_t from = 0;
  std::int32_t to = 0;    // from <= to; any 32-bit range
  bool fullList = false;  // only the natural order of each expression
  Rules rules;
  unsigned threads = 0;  // workers; 0: one per core from seven digits on
};

// One reached target: count is the number of lines a single run for this
// target lists under the same settings, line the first of them.
struct TargetRow {
  std::int32_t target = 0;
  std::uint64_t count = 0;
  std::string line;
};

// Told how far a table has come; answers false to stop it. Called only on the
// thread that computes the table, a few times a second at least.
class TableObserver {
 public:
  virtual ~TableObserver() = default;
  virtual bool Progress(double fraction) = 0;  // fraction of the work done, 0 to 1

 protected:
  TableObserver() = default;
  TableObserver(const TableObserver&) = default;
  TableObserver& operator=(const TableObserver&) = default;
};

struct TargetTable {
  std::vector<TargetRow> rows;  // the reached targets of the range, ascending
  bool stopped = false;         // the observer stopped it: rows are incomplete
};

// Computes the table. Work and memory grow with the number of values the
// digits reach, not with the width of the range.
TargetTable ComputeTargetTable(const TableRequest& request, TableObserver* observer = nullptr);

// The targets the digits reach (any 32-bit one; request.from and .to are
// not used) nearest to target: target itself when it is reached, else the
// nearest one, or the two equally near ones, lower first; none when nothing
// is reached at all. Empty too when stopped.
std::vector<std::int32_t> NearestReached(const TableRequest& request, std::int32_t target,
                                         TableObserver* observer = nullptr);

struct TableSummary {
  std::uint64_t reached = 0;                              // targets of the range with a row
  std::optional<std::int32_t> smallestPositiveUnreached;  // within the range
  std::optional<TargetRow> mostWays;  // the lowest target with the largest count
};

TableSummary Summarize(const TargetTable& table, std::int32_t from, std::int32_t to);

}  // namespace numerast
