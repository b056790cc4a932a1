// Stand-in: one whole run per target of the range. Right for the default
// rules and small ranges; the engine's own tables replace it.
#include "search/target_table.h"

#include <algorithm>
#include <limits>

#include "search/candidates.h"
#include "search/input_check.h"

namespace numerast {

namespace {

// Keeps a run's line count and first line and drops the rest, so a target with many lines costs no
// more memory than one with few.
class CountingHost final : public SearchHost {
 public:
  explicit CountingHost(bool fullList) : fullList_(fullList) {}
  void PumpEvents() override {}
  std::int32_t ProgressMax(ProgressBar) override { return 100; }
  void SetSplitProgress(std::int32_t) override {}
  void SetOperatorProgress(std::int32_t) override {}
  bool FullListChecked() override { return fullList_; }
  void AddResult(const std::string& line) override {
    if (count == 0) first = line;
    ++count;
  }
  void ClearResults() override {
    count = 0;
    first.clear();
  }

  std::uint64_t count = 0;
  std::string first;

 private:
  bool fullList_;
};

}  // namespace

TargetTable ComputeTargetTable(const TableRequest& request, TableObserver* observer) {
  TargetTable table;
  const auto count = static_cast<std::int32_t>(request.digits.size());
  if (!UsableDigits(request.digits, count) || request.from > request.to) return table;
  const double width = static_cast<double>(request.to) - request.from + 1.0;
  // The counter has 64 bits so that it can step past a "to" of 2147483647 and end the loop; a
  // 32-bit one would overflow there.
  for (std::int64_t t = request.from; t <= request.to; ++t) {
    // Asked before each target, so the fraction starts at 0 and stays below 1. A stop keeps the
    // rows found so far.
    if (observer != nullptr &&
        !observer->Progress((static_cast<double>(t) - request.from) / width)) {
      table.stopped = true;
      return table;
    }
    SearchState state;
    state.DigitCount = count;
    state.Target = static_cast<std::int32_t>(t);
    CountingHost host(request.fullList);
    StartRun(state, host, request.digits);
    if (host.count > 0) table.rows.push_back({state.Target, host.count, host.first});
  }
  return table;
}

TableSummary Summarize(const TargetTable& table, std::int32_t from, std::int32_t to) {
  TableSummary summary;
  summary.reached = table.rows.size();
  // Needs the rows ascending: from 0 with rows 1, 2 and 4, the candidate moves 1, 2, 3 and stays
  // at 3.
  std::int64_t candidate = std::max<std::int64_t>(from, 1);
  for (const TargetRow& row : table.rows) {
    if (row.target == candidate) ++candidate;
    // The strict comparison lets the earlier row, and so the lower target, win a tie.
    if (!summary.mostWays || row.count > summary.mostWays->count) summary.mostWays = row;
  }
  // A candidate beyond "to" leaves the field empty: every positive target was reached, or the
  // range has none.
  if (candidate <= to) summary.smallestPositiveUnreached = static_cast<std::int32_t>(candidate);
  return summary;
}

}  // namespace numerast
