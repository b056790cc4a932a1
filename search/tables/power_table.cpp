/*
 * Counts, for each target in a range, the expressions with ^ that reach it, and keeps the first of
 * them with its least order key. ScanSplit does the work for one digit split: it gathers the
 * distinct targets of one expression in ExpressionHits, then passes them to Count. PowerHits lets
 * workers draw splits from a shared counter, while PowerShare runs a fixed selection of splits on
 * the calling thread. Both return entries keyed by place, which PowerLine turns back into text.
 */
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
#include "search/tables/table_workers.h"
#include "search/walk/order_walk.h"

namespace numerast {

namespace {

// Where an expression stands in a run with ^: its split mask, then its
// sign combination (below 5^9 < 2^21).
constexpr int kCombinationBits = 21;

// What one worker found for one target.
struct PowerEntry {
  std::uint64_t count = 0;
  std::uint32_t first = 0;  // the first expression that hits (its place)
  OrderKey key = 0;         // its first order that hits
};

using PowerEntries = std::unordered_map<std::int32_t, PowerEntry>;

// Must be called once per expression and target, so that count is a number of expressions, not of
// trees. A new entry starts with count 0, so its first call sets first and key whatever they hold;
// later calls keep the least place, then the least key, so the order of calls does not matter.
void Count(PowerEntries& entries, std::int32_t target, std::uint32_t place, OrderKey key) {
  PowerEntry& e = entries[target];
  ++e.count;
  if (e.count == 1 || place < e.first || (place == e.first && key < e.key)) {
    e.first = place;
    e.key = key;
  }
}

// The targets of the range one expression hits, each with its least key.
class ExpressionHits {
 public:
  ExpressionHits(std::int64_t from, std::int64_t to) : from_(from), to_(to) {
    // A narrow range gets one stamp and one key per target (0 to 100 takes 101 of each); a wider
    // one leaves stamps_ empty, which is how Hit knows to use the map.
    if (to - from < kDense) {
      stamps_.assign(static_cast<std::size_t>(to - from + 1), 0);
      keys_.resize(stamps_.size());
    }
  }

  // Must run before the first Hit: stamps begin at 0, the same as serial_, so without it a target
  // would look already touched and never be listed. Raising serial_ makes the old stamps stale
  // without clearing the whole table.
  void Start() {
    ++serial_;
    touched_.clear();
    sparse_.clear();
  }

  bool InRange(std::int64_t t) const { return t >= from_ && t <= to_; }

  // The caller checks InRange first, since t - from_ is used as an index unchecked. Repeated hits
  // on a target keep one record with the smallest key.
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
    // At most one of the two lists has entries, depending on how the range is stored.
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
void ScanSplit(const TableRequest& request, unsigned mask, PowerParts& parts, PowerEntries& entries,
               const std::atomic<bool>* stop) {
  const auto n = static_cast<std::int32_t>(request.digits.size());
  const std::string candidate = BuildCandidate(request.digits, n, static_cast<GapMask>(mask));
  // The added blank in front is the slot of the leading sign; the others are the gaps between the
  // numbers.
  std::string work = " " + candidate;
  std::array<std::size_t, MaxSigns> slots{};
  int p = 0;
  for (std::size_t i = 0; i < work.size(); ++i) {
    if (work[i] == ' ') slots[static_cast<std::size_t>(p++)] = i;
  }
  const std::int64_t from = request.from;
  const std::int64_t to = request.to;
  // The uncut digits have no signs, so they are counted here once, with place 0 and key 0; the
  // callback below skips expressions with k == 0.
  if (mask == 0 && request.rules.uncut) {
    const std::int64_t number = std::stoll(request.digits);
    if (number >= from && number <= to) {
      Count(entries, static_cast<std::int32_t>(number), 0, 0);
    }
  }
  ExpressionHits plain(from, to);
  ExpressionHits minus(from, to);
  bool minusRooted = false;  // minus holds the hits of -E rooted at its minus
  ForEachPowerCombination(
      work, slots.data(), p, request.rules,
      [&](std::string_view expression, int k, std::int64_t c, std::int64_t) {
        const bool leading = !expression.empty() && expression[0] == '-';
        // Set again only after a plain expression with signs has been scanned, so hits from an
        // earlier expression are never taken for those of this one.
        if (!leading) minusRooted = false;
        if (expression.empty() || k == 0) return;
        if (stop != nullptr && (c & 0xFF) == 0 && stop->load(std::memory_order_relaxed)) return;
        // The mask sits above the 21 combination bits, so comparing places compares splits first:
        // mask 2 with combination 7 gives 2 * 2097152 + 7 = 4194311.
        const auto place = static_cast<std::uint32_t>((mask << kCombinationBits) | c);
        const auto count = [&](const ExpressionHits& hits) {
          hits.ForEach([&](std::int32_t t, OrderKey key) { Count(entries, t, place, key); });
        };
        // A full list tries only the natural order, signs 1 to k from left to right, so an
        // expression adds at most one hit.
        if (request.fullList) {
          walk::OrderComputation<PowerArithmetic> computation;
          std::int64_t whole = 0;
          const EvaluationOrder order = walk::NaturalOrder(k);
          if (computation.Read(std::string(expression), k) && computation.Run(order) &&
              PowerArithmetic::HitsWhole(computation.Value(), whole) && whole >= from &&
              whole <= to) {
            OrderKey key = 0;
            // Four bits per step, the first step highest: k = 3 gives 0x123.
            for (int s = 0; s < k; ++s) key = (key << 4) | static_cast<OrderKey>(s + 1);
            Count(entries, static_cast<std::int32_t>(whole), place, key);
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
            // Both signs are tested separately because the range need not be symmetric: with 0 to
            // 10, a value of 5 counts for E, but -5 does not count for -E.
            if (plain.InRange(whole)) plain.Hit(whole, key);
            // The minus is the root with nothing to its left, and all k signs of E lie on its
            // right.
            if (minusRooted && minus.InRange(-whole)) minus.Hit(-whole, JoinOrders(0, 0, key, k));
          });
          count(plain);
          return;
        }
        // Hits already gathered from E must survive here, so that a target reached both ways
        // counts once, with the smaller key.
        if (!minusRooted) minus.Start();
        // Roots start at sign 2 when the trees rooted at the minus are already in; otherwise, as
        // after an uncut number, they start at sign 1.
        parts.ForEachTop(expression, minusRooted ? 2 : 1, [&](const WideFraction& v, OrderKey key) {
          std::int64_t whole = 0;
          if (PowerArithmetic::HitsWhole(v, whole) && minus.InRange(whole)) minus.Hit(whole, key);
        });
        minusRooted = false;
        count(minus);
      });
}

// The splits in the order workers take them: the biggest first, so that
// they finish together.
std::vector<unsigned> SplitsBySize(int digits) {
  std::vector<unsigned> splits(1U << (digits - 1));
  for (unsigned m = 0; m < splits.size(); ++m) splits[m] = m;
  std::stable_sort(splits.begin(), splits.end(),
                   [](unsigned a, unsigned b) { return std::popcount(a) > std::popcount(b); });
  return splits;
}

// Each cut multiplies the sign combinations by five, so a mask with three bits set weighs 125. The
// leading sign is left out, as only proportions matter.
double SplitWork(unsigned mask) { return std::pow(5.0, std::popcount(mask)); }

std::vector<TargetHits> HitsOf(const PowerEntries& entries) {
  std::vector<TargetHits> hits;
  hits.reserve(entries.size());
  for (const auto& [target, e] : entries)
    hits.push_back(TargetHits{target, e.count, e.first, e.key});
  return hits;
}

}  // namespace

// The line of the expression at place under key.
std::string PowerLine(const std::string& digits, std::uint32_t place, OrderKey key) {
  const unsigned mask = place >> kCombinationBits;
  std::uint32_t c = place & ((std::uint32_t{1} << kCombinationBits) - 1U);
  const auto n = static_cast<std::int32_t>(digits.size());
  const std::string candidate = BuildCandidate(digits, n, static_cast<GapMask>(mask));
  std::string work = " " + candidate;
  int p = 0;
  for (char& slot : work) {
    if (slot != ' ') continue;
    // The combination is read in base five, the leading slot lowest: c = 7 puts code 2 in front
    // and code 1 in the first gap.
    slot = OperatorSign(static_cast<OperatorCode>(c % 5));
    c /= 5;
    ++p;
  }
  // A plus in the leading slot stands for no sign at all, so it is dropped and not counted in k.
  const bool plus = work[0] == '+';
  const std::string expression = plus ? work.substr(1) : work;
  const int k = plus ? p - 1 : p;
  if (k == 0) return expression;  // the digits left uncut
  walk::OrderComputation<PowerArithmetic> computation;
  // An expression that cannot be read, or an order that cannot be carried out, gives an empty
  // line.
  if (!computation.Read(expression, k) || !computation.Run(UnpackOrder(key, k))) return {};
  return computation.Text();
}

TableShare PowerHits(const TableRequest& request, TableObserver* observer) {
  const int n = static_cast<int>(request.digits.size());
  const std::vector<unsigned> splits = SplitsBySize(n);
  double total = 0.0;
  for (const unsigned mask : splits) total += SplitWork(mask);
  const unsigned workers = WorkerCount(request.threads, n, splits.size());
  std::vector<PowerEntries> found(workers);
  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> done{0};  // in units of 5^0
  const auto work = [&](PowerEntries& entries, const std::atomic<bool>* stop) {
    PowerParts parts;
    // The atomic increment hands each split to one worker, and each worker fills its own map, so
    // the entries need no lock.
    for (std::size_t t = next++; t < splits.size(); t = next++) {
      if (stop != nullptr && stop->load()) return;
      ScanSplit(request, splits[t], parts, entries, stop);
      done += static_cast<std::uint64_t>(SplitWork(splits[t]));
    }
  };
  const bool finished = RunTableWorkers(
      workers, observer, [&] { return static_cast<double>(done) / total; },
      [&](unsigned w, const std::atomic<bool>* stop) { work(found[w], stop); });
  if (!finished) return TableShare{{}, true};
  TableShare share;
  // The workers' lists are joined, not merged: a target found by three workers appears three
  // times, each with its own count and first expression.
  for (const PowerEntries& entries : found) {
    const std::vector<TargetHits> more = HitsOf(entries);
    share.hits.insert(share.hits.end(), more.begin(), more.end());
  }
  return share;
}

TableShare PowerShare(const TableRequest& request, unsigned part, unsigned parts,
                      TableObserver* observer) {
  // Each split goes to the share with the least work so far.
  const std::vector<unsigned> splits = SplitsBySize(static_cast<int>(request.digits.size()));
  std::vector<double> weights;
  for (const unsigned mask : splits) weights.push_back(SplitWork(mask));
  std::vector<unsigned> mine;
  double total = 0.0;
  // ShareItems returns positions in weights, which match those in splits. With no items the loop
  // below does not run, so a total of 0 is never divided by.
  for (const std::size_t i : ShareItems(weights, part, parts)) {
    mine.push_back(splits[i]);
    total += weights[i];
  }
  PowerEntries entries;
  PowerParts store;
  double done = 0.0;
  for (const unsigned mask : mine) {
    ScanSplit(request, mask, store, entries, nullptr);
    done += SplitWork(mask);
    // The observer is asked only between splits, since ScanSplit gets no stop flag here; a false
    // answer drops the entries found so far.
    if (observer != nullptr && !observer->Progress(std::min(1.0, done / total))) {
      return TableShare{{}, true};
    }
  }
  return TableShare{HitsOf(entries), false};
}

}  // namespace numerast
