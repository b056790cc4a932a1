#include "search/tables/power_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "search/arithmetic/value_arithmetic.h"
#include "search/candidates.h"
#include "search/fast/power_parts.h"
#include "search/walk/order_walk.h"
#include "search/worker_pool.h"

namespace numerast {

namespace {

// What one worker found for one target.
struct PowerEntry {
  std::uint64_t count = 0;
  std::uint64_t first = 0;  // the first expression that hits: split mask, then combination
  OrderKey key = 0;         // its first order that hits
  std::string expression;
  int k = 0;
};

using PowerEntries = std::unordered_map<std::int32_t, PowerEntry>;

void Count(PowerEntries& entries, std::int32_t target, std::uint64_t place, OrderKey key,
           std::string_view expression, int k) {
  PowerEntry& e = entries[target];
  ++e.count;
  if (e.count == 1 || place < e.first || (place == e.first && key < e.key)) {
    e.first = place;
    e.key = key;
    e.expression.assign(expression);
    e.k = k;
  }
}

// The targets of the range one expression hits, each with its least key.
class ExpressionHits {
 public:
  ExpressionHits(std::int64_t from, std::int64_t to) : from_(from), to_(to) {
    if (to - from < kDense) {
      stamps_.assign(static_cast<std::size_t>(to - from + 1), 0);
      keys_.resize(stamps_.size());
    }
  }

  void Start() {
    ++serial_;
    touched_.clear();
    sparse_.clear();
  }

  bool InRange(std::int64_t t) const { return t >= from_ && t <= to_; }

  void Hit(std::int64_t t, OrderKey key) {
    if (stamps_.empty()) {
      const auto [at, added] = sparse_.try_emplace(static_cast<std::int32_t>(t), key);
      if (!added && key < at->second) at->second = key;
      return;
    }
    const auto at = static_cast<std::size_t>(t - from_);
    if (stamps_[at] != serial_) {
      stamps_[at] = serial_;
      keys_[at] = key;
      touched_.push_back(static_cast<std::int32_t>(t));
    } else if (key < keys_[at]) {
      keys_[at] = key;
    }
  }

  template <class F>
  void ForEach(F&& f) const {
    for (const std::int32_t t : touched_) f(t, keys_[static_cast<std::size_t>(t - from_)]);
    for (const auto& [t, key] : sparse_) f(t, key);
  }

 private:
  static constexpr std::int64_t kDense = std::int64_t{1} << 24;
  std::int64_t from_;
  std::int64_t to_;
  std::uint32_t serial_ = 0;
  std::vector<std::uint32_t> stamps_;
  std::vector<OrderKey> keys_;
  std::vector<std::int32_t> touched_;
  std::unordered_map<std::int32_t, OrderKey> sparse_;
};

// The expressions of split mask, counted into entries. The trees of -E
// rooted at its minus reach the negatives of what E reaches: they are
// counted while E is, which comes right before it.
void ScanSplit(const TableRequest& request, unsigned mask, PowerParts& parts,
               PowerEntries& entries, const std::atomic<bool>* stop) {
  const auto n = static_cast<std::int32_t>(request.digits.size());
  std::string work = " " + BuildCandidate(request.digits, n, static_cast<GapMask>(mask));
  std::array<std::size_t, MaxSigns> slots{};
  int p = 0;
  for (std::size_t i = 0; i < work.size(); ++i) {
    if (work[i] == ' ') slots[static_cast<std::size_t>(p++)] = i;
  }
  const std::int64_t from = request.from;
  const std::int64_t to = request.to;
  if (mask == 0 && request.rules.uncut) {
    const std::int64_t number = std::stoll(request.digits);
    if (number >= from && number <= to) {
      Count(entries, static_cast<std::int32_t>(number), 0, 0, request.digits, 0);
    }
  }
  ExpressionHits plain(from, to);
  ExpressionHits minus(from, to);
  bool minusRooted = false;  // minus holds the hits of -E rooted at its minus
  ForEachPowerCombination(
      work, slots.data(), p, request.rules,
      [&](std::string_view expression, int k, std::int64_t c, std::int64_t) {
        const bool leading = !expression.empty() && expression[0] == '-';
        if (!leading) minusRooted = false;
        if (expression.empty() || k == 0) return;
        if (stop != nullptr && (c & 0xFF) == 0 && stop->load(std::memory_order_relaxed)) return;
        const std::uint64_t place = (std::uint64_t{mask} << 32) | static_cast<std::uint64_t>(c);
        const auto count = [&](const ExpressionHits& hits) {
          hits.ForEach([&](std::int32_t t, OrderKey key) {
            Count(entries, t, place, key, expression, k);
          });
        };
        if (request.fullList) {
          walk::OrderComputation<PowerArithmetic> computation;
          std::int64_t whole = 0;
          const EvaluationOrder order = walk::NaturalOrder(k);
          if (computation.Read(std::string(expression), k) && computation.Run(order) &&
              PowerArithmetic::HitsWhole(computation.Value(), whole) && whole >= from &&
              whole <= to) {
            OrderKey key = 0;
            for (int s = 0; s < k; ++s) key = (key << 4) | static_cast<OrderKey>(s + 1);
            Count(entries, static_cast<std::int32_t>(whole), place, key, expression, k);
          }
          return;
        }
        if (!leading) {
          plain.Start();
          minus.Start();
          minusRooted = request.rules.leadingMinus;
          parts.ForEachTop(expression, 1, [&](const WideFraction& v, OrderKey key) {
            std::int64_t whole = 0;
            if (!PowerArithmetic::HitsWhole(v, whole)) return;
            if (plain.InRange(whole)) plain.Hit(whole, key);
            if (minusRooted && minus.InRange(-whole)) minus.Hit(-whole, JoinOrders(0, 0, key, k));
          });
          count(plain);
          return;
        }
        if (!minusRooted) minus.Start();
        parts.ForEachTop(expression, minusRooted ? 2 : 1, [&](const WideFraction& v, OrderKey key) {
          std::int64_t whole = 0;
          if (PowerArithmetic::HitsWhole(v, whole) && minus.InRange(whole)) minus.Hit(whole, key);
        });
        minusRooted = false;
        count(minus);
      });
}

}  // namespace

TargetTable PowerTable(const TableRequest& request, TableObserver* observer, bool withLines) {
  const int n = static_cast<int>(request.digits.size());
  const unsigned masks = 1U << (n - 1);
  // The biggest splits first, so that the workers finish together.
  std::vector<unsigned> order(masks);
  for (unsigned m = 0; m < masks; ++m) order[m] = m;
  std::stable_sort(order.begin(), order.end(),
                   [](unsigned a, unsigned b) { return std::popcount(a) > std::popcount(b); });
  double total = 0.0;
  for (unsigned m = 0; m < masks; ++m) total += std::pow(5.0, std::popcount(m));
  const unsigned workers = WorkerCount(request.threads, n, masks);
  std::vector<PowerEntries> found(workers);
  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> done{0};  // in units of 5^0
  const auto work = [&](PowerEntries& entries, const std::atomic<bool>* stop) {
    PowerParts parts;
    for (std::size_t t = next++; t < order.size(); t = next++) {
      if (stop != nullptr && stop->load()) return;
      ScanSplit(request, order[t], parts, entries, stop);
      done += static_cast<std::uint64_t>(std::pow(5.0, std::popcount(order[t])));
    }
  };
  TargetTable table;
  if (observer == nullptr && workers == 1) {
    work(found[0], nullptr);
  } else {
    WorkerPool pool;
    pool.Start(workers, [&](unsigned w) { work(found[w], &pool.StopFlag()); });
    bool stopped = false;
    while (!pool.WaitFor(std::chrono::milliseconds(100))) {
      if (observer != nullptr && !stopped && !pool.Stopping() &&
          !observer->Progress(std::min(1.0, static_cast<double>(done) / total))) {
        stopped = true;
        pool.Stop();
      }
    }
    pool.Join();
    if (stopped) {
      table.stopped = true;
      return table;
    }
  }
  PowerEntries& merged = found[0];
  for (unsigned w = 1; w < workers; ++w) {
    for (auto& [target, e] : found[w]) {
      PowerEntry& m = merged[target];
      const std::uint64_t count = m.count + e.count;
      if (m.count == 0 || e.first < m.first || (e.first == m.first && e.key < m.key)) m = e;
      m.count = count;
    }
  }
  table.rows.reserve(merged.size());
  for (const auto& [target, e] : merged) {
    std::string line;
    if (withLines) {
      walk::OrderComputation<PowerArithmetic> computation;
      if (e.k == 0) {
        line = e.expression;
      } else if (computation.Read(e.expression, e.k) && computation.Run(UnpackOrder(e.key, e.k))) {
        line = computation.Text();
      }
    }
    table.rows.push_back(TargetRow{target, e.count, std::move(line)});
  }
  std::sort(table.rows.begin(), table.rows.end(),
            [](const TargetRow& a, const TargetRow& b) { return a.target < b.target; });
  return table;
}

}  // namespace numerast
