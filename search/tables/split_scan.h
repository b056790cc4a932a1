// Which whole numbers the expressions of one digit split hit.
//
// All expressions of a split share their numbers and differ in their signs.
// For every part [i..j] of the row (operand 0 being the 0 a leading minus
// adds, as in ValueTables) and every choice of its signs, the scanner keeps
// the values its parenthesisations reach, without duplicates, each
// with the first order of the first parenthesisation that reaches it. An
// expression's values are then those of its roots: the values of the left
// part at each sign combined with those of the right part. Every such pair
// that hits a target of the range is reported with the first order of the
// tree it makes (the left subtree's, then the right one's, then the root).
//
// An expression with a leading minus, -E, has the trees (0 - tree of E),
// which hit -t exactly when the tree of E hits t: those come from E's scan.
//
// Memory: the biggest parts, [1..n-1], [2..n] and [0..n-1], have 4^(n-2)
// sign choices, far too many values to keep at once. The expressions are
// therefore taken by their middle signs (3..n-1): for one middle, those
// parts have four choices each (the first or the last sign), built once and
// dropped when the middle changes. Every other part is kept for the whole
// split (about 1.3 million values for nine numbers).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "search/fast/value_tables.h"
#include "search/tables/hit_counter.h"
#include "search/walk/order_key.h"
#include "search/walk/rules.h"

namespace numerast {

struct ScanSettings {
  std::int64_t from = 0;  // the targets reported: from..to
  std::int64_t to = 0;
  bool leadingMinus = true;  // also scan the expressions with a minus in front
  SignSet signs = AllSigns;  // the signs allowed between numbers
  bool fullList = false;     // only the natural order of each expression
};

template <class Arithmetic>
class SplitScanner {
 public:
  using Value = typename Arithmetic::Value;

  SplitScanner();
  ~SplitScanner();
  SplitScanner(const SplitScanner&) = delete;
  SplitScanner& operator=(const SplitScanner&) = delete;

  // Serves the split with this gap mask and its numbers[0..n-1] (1 <= n <= 9)
  // from now on; keeps what was built if the split is the same.
  void UseSplit(unsigned mask, const std::array<std::int32_t, MaxOperands>& numbers, int n);

  // How many choices of middle signs the split has: the unit in which its
  // expressions are scanned (and shared among workers).
  std::uint32_t Middles() const;

  // Scans the expressions (allowed by settings) whose middle signs are
  // begin..end-1 and tells counts every target of the range they hit.
  // Adds the expressions scanned to *scanned as it goes; stops early (false)
  // once *stop is set.
  bool Scan(const ScanSettings& settings, std::uint32_t begin, std::uint32_t end,
            HitCounter& counts, std::atomic<std::uint64_t>* scanned, const std::atomic<bool>* stop);

 private:
  // The values of one part under one choice of signs, in no order: the
  // whole numbers (below 2^62) first, each also as an int64, then the
  // others; each value also rounded to double, for a quick look before the
  // real operation.
  struct Span {
    const Value* values = nullptr;
    const double* approx = nullptr;
    const OrderKey* keys = nullptr;
    const std::int64_t* wholes = nullptr;  // the values of entries [0, wholeCount)
    std::uint32_t size = 0;
    std::uint32_t wholeCount = 0;
  };
  struct Slot {
    std::uint32_t stamp = 0;  // built under this stamp
    Span span;
  };
  struct Part {
    bool transient = false;  // dropped when the middle signs change
    int shift = 0;           // of the part's first free sign in SignRow
    SignRow mask = 0;        // of its free signs, shifted down
    std::vector<Slot> slots;
  };
  struct Entry {
    double approx;
    OrderKey key;
    Value value;
  };
  struct WholeEntry {
    std::int64_t value;
    OrderKey key;
  };
  struct Found {
    std::int64_t target;
    OrderKey key;
  };

  Span Get(int i, int j, SignRow signs);
  void Build(int i, int j, SignRow signs, Slot& slot, bool transient);
  template <OperatorCode kOp>
  void Combine(const Span& left, int leftSigns, const Span& right, int rightSigns);
  // Adds a value of the part being built, or keeps the lower key of an
  // equal one already there.
  void AddWhole(std::int64_t value, OrderKey key);
  void AddOther(const Value& value, double approx, OrderKey key);
  // left op right of two whole numbers when it is a whole number below 2^62
  // (for a division: when it divides), computed exactly.
  template <OperatorCode kOp>
  static bool WholeResult(std::int64_t left, std::int64_t right, std::int64_t& result);
  void ScanExpression(const ScanSettings& settings, std::uint32_t gapSigns, HitCounter& counts);
  void ScanNaturalOrders(const ScanSettings& settings, std::uint32_t gapSigns, HitCounter& counts);
  // Every pair of left and right values combined by op, with the targets in
  // lo..hi (or in the negated range too, when negatedToo) given to found.
  template <class Sink>
  [[gnu::always_inline]] inline void Pairs(const Span& left, int leftSigns, const Span& right,
                                           int rightSigns, OperatorCode op,
                                           const ScanSettings& settings, bool negatedToo,
                                           Sink&& found);
  template <OperatorCode kOp, class Sink>
  void PairsOf(const Span& left, int leftSigns, const Span& right, int rightSigns,
               const ScanSettings& settings, bool negatedToo, Sink&& found);

  unsigned mask_ = 0;
  int n_ = 0;
  std::array<std::int32_t, MaxOperands> numbers_{};
  std::array<Value, MaxOperands> operands_{};
  std::array<double, MaxOperands> approxOperands_{};
  std::array<std::int64_t, MaxOperands> wholeOperands_{};
  std::array<Span, MaxOperands> singles_{};
  std::array<std::array<Part, MaxOperands>, MaxOperands> parts_;
  std::uint32_t stamps_ = 0;  // the last stamp handed out
  std::uint32_t keptStamp_ = 0;
  std::uint32_t transientStamp_ = 0;
  // Small chunks first (a small split needs little), then growing.
  PartArena<Value, true> kept_{std::size_t{1} << 10, std::size_t{1} << 16};
  PartArena<Value, true> transient_{std::size_t{1} << 10, std::size_t{1} << 16};
  // The values of the part being built, each once, and where each lies in
  // them by its hash (index + 1; 0 for a free place).
  std::vector<Entry> scratch_;
  std::vector<WholeEntry> wholeScratch_;
  std::vector<std::uint32_t> places_;
  std::vector<std::uint32_t> wholePlaces_;
  std::uint64_t placeMask_ = 0;
  int placeShift_ = 64;
  std::vector<Found> plainHits_;  // of the expression without a leading minus
};

}  // namespace numerast
