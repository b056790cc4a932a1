// Which targets the digits can make: for every target of a range, how many
// lines a single run for that target lists, and its first line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "search/rules.h"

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

// Sharing a table among workers of the caller's own (web workers, without
// threads of the engine's): each share computes whole pieces of the digit
// splits' work, chosen so that the shares' weights are balanced, on the
// calling thread; joined, the shares give exactly ComputeTargetTable's rows.

// What one share found for one target.
struct TargetHits {
  std::int32_t target = 0;
  std::uint64_t count = 0;       // expressions of the share that hit target
  std::uint32_t first = 0;       // the first of them in run order (its place in the run)
  std::uint64_t firstOrder = 0;  // that expression's first order that hits (packed)
};

struct TableShare {
  std::vector<TargetHits> hits;  // one per target hit, in no particular order
  bool stopped = false;          // the observer stopped it: hits are incomplete
};

// Share part of parts (0 <= part < parts) of the work of request's table
// (request.threads is not used). The observer is told the fraction of this
// share done, on the calling thread, after each piece (a piece takes well
// under a second even for nine digits).
TableShare ComputeTableShare(const TableRequest& request, unsigned part, unsigned parts,
                             TableObserver* observer = nullptr);

// The table of request from the shares 0..parts-1 of one and the same
// request: counts add up, and each row's line is that of the first
// expression in run order. The observer hears of the writing of many rows'
// lines, and may stop it.
TargetTable JoinTableShares(const TableRequest& request, const std::vector<TableShare>& shares,
                            TableObserver* observer = nullptr);

struct TableSummary {
  std::uint64_t reached = 0;                              // targets of the range with a row
  std::optional<std::int32_t> smallestPositiveUnreached;  // within the range
  std::optional<TargetRow> mostWays;  // the lowest target with the largest count
};

TableSummary Summarize(const TargetTable& table, std::int32_t from, std::int32_t to);

}  // namespace numerast
