// The values the parts of an expression can take, for one digit split.
//
// All expressions of one split share their numbers x1..xn and differ only in
// their signs. The tables see them as one row of operands: operand 0 is the 0
// that a leading minus adds (its sign, sign 1, is always '-'), operands 1..n
// are the numbers, and sign g (2..n) stands between operands g-1 and g. An
// expression without a leading minus is the part [1..n] of that row, one with
// it the whole row [0..n].
//
// For a part [i..j] and one choice of its signs the tables hold every value
// its parenthesisations reach, sorted and without duplicates, each with the
// packed first order (OrderKey, signs numbered from 1 within the part) of the
// parenthesisation that reaches it with the lexicographically first order.
// Two parenthesisations with the same value behave alike in every larger
// expression (a zero's sign never changes a later value or a hit), so the
// first of them is the only one that can ever be listed.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "search/arithmetic/signs.h"
#include "search/arithmetic/value_arithmetic.h"
#include "search/evaluation.h"
#include "search/fast/part_builder.h"
#include "search/walk/order_key.h"

namespace numerast {

// A sorted run of distinct values with their first orders, and the values
// rounded to double (sorted too, since rounding keeps the order) for quick
// filtering; only the values themselves are exact.
template <class Value>
struct BasicValueSpan {
  const Value* values = nullptr;
  const double* approx = nullptr;
  const OrderKey* keys = nullptr;
  std::uint32_t size = 0;
};
using ValueSpan = BasicValueSpan<Extended>;

// How the parts of a row and their sign choices are numbered.
struct RowParts {
  // Sign 1 of every row: the leading minus between the added 0 and the first number.
  static constexpr SignRow kLeadingMinus = SignRowOf(0, true);

  // Signs of part [i..j] that vary between expressions: i+1..j but for sign 1.
  static int FreeSigns(int i, int j) { return j - std::max(i, 1); }
  // Where the free signs of a part starting at operand i begin in a SignRow.
  static int ChoiceShift(int i) { return 2 * std::max(i + 1, 2); }

  // The sign choices of part [i..j]: 4 for each free sign (1 for a single
  // operand). Choice c stands for the row signs ChoiceSigns(i, j, c).
  static std::uint32_t Choices(int i, int j) {
    return i >= j ? 1U : std::uint32_t{1} << (2 * FreeSigns(i, j));
  }
  static SignRow ChoiceSigns(int i, int j, std::uint32_t c) {
    return (i == j ? SignRow{0} : SignRow{c} << ChoiceShift(i)) | kLeadingMinus;
  }
};

// The tables in one arithmetic (search/value_arithmetic.h): the walk's
// 80-bit one (ValueTables), or exact fractions for exact hits.
template <class Arithmetic>
class BasicValueTables : public RowParts {
 public:
  using Value = typename Arithmetic::Value;
  using Span = BasicValueSpan<Value>;

  BasicValueTables();
  ~BasicValueTables();
  BasicValueTables(const BasicValueTables&) = delete;
  BasicValueTables& operator=(const BasicValueTables&) = delete;

  // Serves the row 0, numbers[0..n-1] from now on (1 <= n <= 9). Keeps what
  // was built when the numbers are those of the last call, and forgets it
  // when they differ or, with overBudget, when the tables have grown past
  // their budget (kept over it for the pieces of one split's search).
  void UseNumbers(const std::array<std::int32_t, MaxOperands>& numbers, int n,
                  bool overBudget = true);

  // Whether the values of [i..j] are kept in the tables; otherwise a search
  // goes through the part's roots. Single operands always count as kept.
  bool Kept(int i, int j) const { return i == j || Part(i, j).kept; }

  // Whether Merged is worth building for [i..j]: kept, and with few enough
  // sign choices that sorting all their values costs less than searching
  // the part through its roots each time.
  bool Mergeable(int i, int j) const {
    return i == j || (Part(i, j).kept && FreeSigns(i, j) <= kMaxMergedSigns);
  }
  static constexpr int kMaxMergedSigns = 3;

  // The values of the kept part [i..j] under the signs of the row, built
  // (with its smaller parts) when first asked for. The span stays valid until
  // the next UseNumbers call.
  Span Values(int i, int j, SignRow signs) {
    if (i == j) return singles_[static_cast<std::size_t>(i)];
    PartTable& part = Part(i, j);
    Slot& slot = part.slots[(signs >> part.shift) & part.mask];
    if (slot.generation != generation_) Build(i, j, signs, slot);
    return slot.span;
  }

  // The values of the kept part [i..j] under every choice of its signs (a
  // value reached under several choices once for each), sorted by their
  // doubles, which are what a search compares, each with the signs of its
  // choice (ChoiceSigns). Built when first asked for; valid until the next
  // UseNumbers call. Meant for parts with few choices (Mergeable).
  struct MergedSpan {
    Span values;
    const SignRow* signs = nullptr;
  };
  MergedSpan Merged(int i, int j);

  // Work done since the last call (pairs combined while building), to pace
  // the host's event pumping.
  std::uint64_t TakeWork() {
    const std::uint64_t work = work_;
    work_ = 0;
    return work;
  }

  // The stored-value budget above which UseNumbers empties the tables.
  // (32 bytes each with their order and their double; a run of nine digits
  // keeps a few hundred thousand at most.)
  static constexpr std::size_t kValueBudget = std::size_t{1} << 20;
  // Values per chunk of the arena.
  static constexpr std::size_t kChunk = std::size_t{1} << 15;

 private:
  struct Slot {
    std::uint32_t generation = 0;  // built for this generation of the tables
    Span span;
  };
  // The slots of one part, one per choice of its free signs.
  struct PartTable {
    bool kept = false;
    int shift = 0;     // of the part's first free sign in SignRow
    SignRow mask = 0;  // of its free signs, shifted down
    std::vector<Slot> slots;
    // Every choice's values at once (Merged).
    std::uint32_t mergedGeneration = 0;
    std::vector<Value> mergedValues;
    std::vector<double> mergedApprox;
    std::vector<OrderKey> mergedKeys;
    std::vector<SignRow> mergedSigns;
  };
  struct Entry {
    Value value;
    OrderKey key;
  };

  void Forget();
  PartTable& Part(int i, int j) {
    return parts_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  }
  const PartTable& Part(int i, int j) const {
    return parts_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  }
  void Build(int i, int j, SignRow signs, Slot& slot);
  template <OperatorCode kOp>
  static Entry* CombineAll(const Span& left, int leftSigns, const Span& right, int rightSigns,
                           Entry* out);

  int n_ = 0;
  std::array<std::int32_t, MaxOperands> numbers_{};
  std::array<Value, MaxOperands> operands_{};
  std::array<double, MaxOperands> approxOperands_{};
  std::array<Span, MaxOperands> singles_{};
  std::array<std::array<PartTable, MaxOperands>, MaxOperands> parts_;
  std::uint32_t generation_ = 1;
  PartArena<Value, false> arena_{kChunk, kChunk};
  std::vector<Entry> scratch_;
  struct MergedEntry {
    Value value;
    double approx;
    OrderKey key;
    SignRow signs;
  };
  std::vector<MergedEntry> mergedScratch_;
  struct SortItem {
    std::uint64_t order;
    std::uint32_t index;
  };
  std::vector<SortItem> mergedOrder_;
  std::size_t stored_ = 0;
  std::uint64_t work_ = 0;
};

using ValueTables = BasicValueTables<ExtendedArithmetic>;

}  // namespace numerast
