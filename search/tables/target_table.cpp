// Target tables from the scans of every digit split (search/split_scan.h):
// each split's middle sign choices are cut into tasks that workers take,
// biggest first, each worker counting into its own HitCounter; the counters
// are merged at the end and each row's line is written from the first
// expression and order that hit its target.
#include "search/target_table.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <tuple>
#include <utility>

#include "search/arithmetic/value_arithmetic.h"
#include "search/candidates.h"
#include "search/evaluation.h"
#include "search/input_check.h"
#include "search/tables/hit_counter.h"
#include "search/tables/power_table.h"
#include "search/tables/run_index.h"
#include "search/tables/split_scan.h"
#include "search/tables/table_workers.h"
#include "search/walk/order_key.h"
#include "search/worker_pool.h"

namespace numerast {

namespace {

// Rows whose lines are written between two calls of the observer (a few
// milliseconds).
constexpr std::size_t kRowsBetweenProgress = 4096;

// A share cuts the work into this many times more pieces than a worker of
// ComputeTargetTable does: it tells its observer how far it has come only
// between pieces.
constexpr unsigned kSharePieces = 4;

// A run of middle sign choices of one split.
struct Task {
  unsigned mask = 0;
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  double weight = 0.0;  // a guess at its work, to take the big ones first
};

// The numbers of split mask over the digits.
std::array<std::int32_t, MaxOperands> SplitNumbers(std::string_view digits, unsigned mask, int& n) {
  std::array<std::int32_t, MaxOperands> numbers{};
  n = 0;
  std::int32_t number = 0;
  for (std::size_t d = 0; d < digits.size(); ++d) {
    number = number * 10 + (digits[d] - '0');
    if (d + 1 == digits.size() || ((mask >> d) & 1U) != 0) {
      numbers[static_cast<std::size_t>(n++)] = number;
      number = 0;
    }
  }
  return numbers;
}

std::vector<Task> MakeTasks(int digits, unsigned workers) {
  // An expression of c + 1 numbers has about 5^c parenthesisations times
  // their values: the work of a split grows about 20 times per cut.
  std::vector<Task> tasks;
  double total = 0.0;
  const unsigned masks = 1U << (digits - 1);
  for (unsigned mask = 0; mask < masks; ++mask) total += std::pow(20.0, std::popcount(mask));
  // Small enough pieces that workers finish together (each piece of a
  // split builds the parts it needs again, but that costs little).
  const double piece = total / (8.0 * workers);
  for (unsigned mask = 0; mask < masks; ++mask) {
    const int numbers = std::popcount(mask) + 1;
    const std::uint32_t middles = numbers >= 3 ? std::uint32_t{1} << (2 * (numbers - 3)) : 1U;
    const double weight = std::pow(20.0, numbers - 1);
    const auto pieces = static_cast<std::uint32_t>(
        std::clamp(std::ceil(weight / piece), 1.0, static_cast<double>(middles)));
    for (std::uint32_t p = 0; p < pieces; ++p) {
      const auto begin = static_cast<std::uint32_t>(std::uint64_t{middles} * p / pieces);
      const auto end = static_cast<std::uint32_t>(std::uint64_t{middles} * (p + 1) / pieces);
      tasks.push_back(Task{mask, begin, end, weight * (end - begin) / middles});
    }
  }
  std::stable_sort(tasks.begin(), tasks.end(),
                   [](const Task& a, const Task& b) { return a.weight > b.weight; });
  return tasks;
}

// The line a single run lists for the expression at index and target, from
// the first order that hits (key).
std::string LineOf(const TableRequest& request, RunIndex index, OrderKey key, std::int32_t target) {
  if (SignSetHasPower(request.rules.signs)) return PowerLine(request.digits, index, key);
  const std::string_view digits = request.digits;
  const bool exact = request.rules.exact;
  const IndexedExpression expression = ExpressionAt(digits, index);
  if (expression.k == 0) return expression.text;  // the digits left uncut: the number itself
  return HitLine(expression.text, expression.k, UnpackOrder(key, expression.k), target, exact);
}

ScanSettings ScanSettingsOf(const TableRequest& request) {
  ScanSettings settings;
  settings.from = request.from;
  settings.to = request.to;
  settings.leadingMinus = request.rules.leadingMinus;
  settings.signs = request.rules.signs;
  settings.fullList = request.fullList;
  settings.uncut = request.rules.uncut;
  return settings;
}

std::vector<TargetHits> HitsOf(const HitCounter& counter) {
  const std::vector<HitCounter::Entry> entries = counter.Taken();
  std::vector<TargetHits> hits;
  hits.reserve(entries.size());
  for (const HitCounter::Entry& e : entries) {
    hits.push_back(TargetHits{e.target, e.count, e.first, e.key});
  }
  return hits;
}

// The rows of the hits (one per target); without their lines unless
// withLines.
TargetTable RowsOf(std::vector<TargetHits> hits, const TableRequest& request,
                   TableObserver* observer, bool withLines) {
  std::sort(hits.begin(), hits.end(),
            [](const TargetHits& a, const TargetHits& b) { return a.target < b.target; });
  TargetTable table;
  table.rows.resize(hits.size());
  for (std::size_t r = 0; r < hits.size(); ++r) {
    // Writing the lines of many rows takes a while too: the observer hears
    // of it now and then, and may still stop the table.
    if (observer != nullptr && withLines && r % kRowsBetweenProgress == kRowsBetweenProgress - 1 &&
        !observer->Progress(1.0)) {
      table.rows.clear();
      table.stopped = true;
      return table;
    }
    const TargetHits& h = hits[r];
    table.rows[r] =
        TargetRow{h.target, h.count,
                  withLines ? LineOf(request, h.first, h.firstOrder, h.target) : std::string()};
  }
  return table;
}

// The rows of hits of several workers or shares: per target, the counts
// added up, the first expression (and its first order) in run order kept.
TargetTable JoinedRows(std::vector<TargetHits> all, const TableRequest& request,
                       TableObserver* observer, bool withLines) {
  std::sort(all.begin(), all.end(), [](const TargetHits& a, const TargetHits& b) {
    return std::tie(a.target, a.first, a.firstOrder) < std::tie(b.target, b.first, b.firstOrder);
  });
  std::vector<TargetHits> joined;
  for (const TargetHits& h : all) {
    if (!joined.empty() && joined.back().target == h.target) {
      joined.back().count += h.count;
    } else {
      joined.push_back(h);
    }
  }
  return RowsOf(std::move(joined), request, observer, withLines);
}

// The table; rows without their lines unless withLines.
template <class Arithmetic>
TargetTable Compute(const TableRequest& request, TableObserver* observer, bool withLines) {
  const std::string& digits = request.digits;
  const int n = static_cast<int>(digits.size());
  const std::vector<Task> tasks = MakeTasks(n, WorkerCount(request.threads, n));
  const unsigned workers = WorkerCount(request.threads, n, tasks.size());
  const ScanSettings settings = ScanSettingsOf(request);

  std::vector<HitCounter> counters(workers);
  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> scanned{0};
  const auto work = [&](HitCounter& counts, const std::atomic<bool>* stop) {
    SplitScanner<Arithmetic> scanner;
    for (std::size_t t = next++; t < tasks.size(); t = next++) {
      const Task& task = tasks[t];
      int numbers = 0;
      const auto values = SplitNumbers(digits, task.mask, numbers);
      scanner.UseSplit(task.mask, values, numbers);
      if (!scanner.Scan(settings, task.begin, task.end, counts, &scanned, stop)) return;
    }
  };

  const double total =
      static_cast<double>(std::max<std::uint64_t>(TriedExpressions(n, request.rules), 1));
  // The workers scan; this thread tells the observer how far they are.
  const bool finished = RunTableWorkers(
      workers, observer, [&] { return static_cast<double>(scanned) / total; },
      [&](unsigned w, const std::atomic<bool>* stop) { work(counters[w], stop); });
  if (!finished) {
    TargetTable table;
    table.stopped = true;
    return table;
  }

  HitCounter& merged = counters[0];
  for (unsigned w = 1; w < workers; ++w) merged.Merge(counters[w]);
  return RowsOf(HitsOf(merged), request, observer, withLines);
}

// The share's pieces: the table's tasks, each given to the share that has
// the least weight so far, biggest first.
std::vector<Task> ShareTasks(int digits, unsigned part, unsigned parts) {
  const std::vector<Task> tasks = MakeTasks(digits, parts * kSharePieces);
  std::vector<double> weights;
  for (const Task& task : tasks) weights.push_back(task.weight);
  std::vector<Task> mine;
  for (const std::size_t i : ShareItems(weights, part, parts)) mine.push_back(tasks[i]);
  return mine;
}

template <class Arithmetic>
TableShare ComputeShare(const TableRequest& request, unsigned part, unsigned parts,
                        TableObserver* observer) {
  const std::vector<Task> tasks = ShareTasks(static_cast<int>(request.digits.size()), part, parts);
  const ScanSettings settings = ScanSettingsOf(request);
  double total = 0.0;
  for (const Task& task : tasks) total += task.weight;
  HitCounter counts;
  SplitScanner<Arithmetic> scanner;
  std::atomic<std::uint64_t> scanned{0};
  double done = 0.0;
  for (const Task& task : tasks) {
    int numbers = 0;
    const auto values = SplitNumbers(request.digits, task.mask, numbers);
    scanner.UseSplit(task.mask, values, numbers);
    scanner.Scan(settings, task.begin, task.end, counts, &scanned, nullptr);
    done += task.weight;
    if (observer != nullptr && !observer->Progress(std::min(1.0, done / total))) {
      return TableShare{{}, true};
    }
  }
  return TableShare{HitsOf(counts), false};
}

bool Searchable(const TableRequest& request) {
  const auto count = static_cast<std::int32_t>(request.digits.size());
  return UsableDigits(request.digits, count) && request.from <= request.to &&
         request.rules.signs != 0;
}

TargetTable Table(const TableRequest& request, TableObserver* observer, bool withLines) {
  if (!Searchable(request)) return TargetTable{};
  if (SignSetHasPower(request.rules.signs)) {
    TableShare found = PowerHits(request, observer);
    if (found.stopped) return TargetTable{{}, true};
    return JoinedRows(std::move(found.hits), request, observer, withLines);
  }
  return request.rules.exact ? Compute<ExactArithmetic>(request, observer, withLines)
                             : Compute<ExtendedArithmetic>(request, observer, withLines);
}

}  // namespace

TargetTable ComputeTargetTable(const TableRequest& request, TableObserver* observer) {
  return Table(request, observer, true);
}

TableShare ComputeTableShare(const TableRequest& request, unsigned part, unsigned parts,
                             TableObserver* observer) {
  if (!Searchable(request) || parts == 0 || part >= parts) return TableShare{};
  if (SignSetHasPower(request.rules.signs)) return PowerShare(request, part, parts, observer);
  return request.rules.exact ? ComputeShare<ExactArithmetic>(request, part, parts, observer)
                             : ComputeShare<ExtendedArithmetic>(request, part, parts, observer);
}

TargetTable JoinTableShares(const TableRequest& request, const std::vector<TableShare>& shares,
                            TableObserver* observer) {
  if (!Searchable(request)) return TargetTable{};
  std::vector<TargetHits> all;
  for (const TableShare& share : shares)
    all.insert(all.end(), share.hits.begin(), share.hits.end());
  return JoinedRows(std::move(all), request, observer, true);
}

std::vector<std::int32_t> NearestReached(const TableRequest& request, std::int32_t target,
                                         TableObserver* observer) {
  TableRequest everything = request;
  everything.from = std::numeric_limits<std::int32_t>::min();
  everything.to = std::numeric_limits<std::int32_t>::max();
  const TargetTable table = Table(everything, observer, false);
  if (table.stopped || table.rows.empty()) return {};
  // The first reached target not below target, and the one before it.
  const auto above =
      std::lower_bound(table.rows.begin(), table.rows.end(), target,
                       [](const TargetRow& row, std::int32_t t) { return row.target < t; });
  const auto distance = [&](std::vector<TargetRow>::const_iterator row) {
    return std::abs(std::int64_t{row->target} - target);
  };
  if (above == table.rows.begin()) return {above->target};
  const auto below = std::prev(above);
  if (above == table.rows.end() || distance(below) < distance(above)) return {below->target};
  if (distance(above) < distance(below)) return {above->target};
  return {below->target, above->target};
}

TableSummary Summarize(const TargetTable& table, std::int32_t from, std::int32_t to) {
  TableSummary summary;
  summary.reached = table.rows.size();
  std::int64_t candidate = std::max<std::int64_t>(from, 1);
  for (const TargetRow& row : table.rows) {
    if (row.target == candidate) ++candidate;
    if (!summary.mostWays || row.count > summary.mostWays->count) summary.mostWays = row;
  }
  if (candidate <= to) summary.smallestPositiveUnreached = static_cast<std::int32_t>(candidate);
  return summary;
}

}  // namespace numerast
