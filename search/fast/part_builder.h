// What the fast search's value tables (value_tables.h) and the tables'
// scans (search/tables/split_scan.h) share to build the values each part of
// a digit split reaches: the storage of the values, the loop over a part's
// roots and the choice of the operation's code by its sign. Each finishes a
// part its own way: sorted without duplicates for the search's windows, or
// hashed with the whole numbers first for the tables' 64-bit integer path.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "search/arithmetic/signs.h"
#include "search/walk/order_key.h"

namespace numerast {

// Operands of one row: the added zero and up to 9 numbers.
inline constexpr int MaxOperands = MaxSigns + 1;

// Calls f with op as a compile-time constant (std::integral_constant), so
// that the code of each operation is made for it alone. (Always inlined:
// its callers are the builders' and the scans' inner loops.)
template <class F>
[[gnu::always_inline]] inline void WithOperator(OperatorCode op, F&& f) {
  switch (op) {
    case OperatorCode::Add:
      f(std::integral_constant<OperatorCode, OperatorCode::Add>{});
      return;
    case OperatorCode::Subtract:
      f(std::integral_constant<OperatorCode, OperatorCode::Subtract>{});
      return;
    case OperatorCode::Multiply:
      f(std::integral_constant<OperatorCode, OperatorCode::Multiply>{});
      return;
    case OperatorCode::Divide:
      f(std::integral_constant<OperatorCode, OperatorCode::Divide>{});
      return;
    case OperatorCode::Power:  // never in a SignRow: runs with ^ build their parts apart
      return;
  }
}

// The first orders of the trees (left root right) whose left side has
// leftSigns signs and right side rightSigns (JoinOrders, with the parts that
// depend on one side worked out once).
class OrderJoiner {
 public:
  OrderJoiner(int leftSigns, int rightSigns)
      : root_(static_cast<OrderKey>(leftSigns + 1)),
        rightAdd_(root_ * detail::kRepunits[static_cast<std::size_t>(rightSigns)]),
        leftShift_(4 * (rightSigns + 1)) {}

  OrderKey Left(OrderKey left) const { return (left << leftShift_) | root_; }
  OrderKey Join(OrderKey left, OrderKey right) const { return left | ((right + rightAdd_) << 4); }

 private:
  OrderKey root_;
  OrderKey rightAdd_;
  int leftShift_;
};

// Values of parts in chunks that never move what they have handed out,
// reused after Rewind: each value with its double and its first order and,
// with kWholes, the whole number it is (where it is one). Chunks start at
// firstChunk values and double up to chunk.
template <class Value, bool kWholes>
class PartArena {
 public:
  struct Block {
    Value* values;
    double* approx;
    OrderKey* keys;
    std::int64_t* wholes;  // only with kWholes
  };

  PartArena(std::size_t firstChunk, std::size_t chunk) : firstChunk_(firstChunk), chunk_(chunk) {}

  Block Allocate(std::size_t n) {
    while (current_ < chunks_.size() && chunks_[current_].capacity - used_ < n) {
      ++current_;
      used_ = 0;
    }
    if (current_ == chunks_.size()) {
      const std::size_t capacity =
          std::max(n, std::min(chunk_, firstChunk_ << std::min<std::size_t>(chunks_.size(), 8)));
      // Left uninitialized (make_unique_for_overwrite, which not every
      // standard library has yet).
      Chunk added{std::unique_ptr<Value[]>(new Value[capacity]),
                  std::unique_ptr<double[]>(new double[capacity]),
                  std::unique_ptr<OrderKey[]>(new OrderKey[capacity]), nullptr, capacity};
      if constexpr (kWholes)
        added.wholes = std::unique_ptr<std::int64_t[]>(new std::int64_t[capacity]);
      chunks_.push_back(std::move(added));
      used_ = 0;
    }
    Chunk& chunk = chunks_[current_];
    const Block block{chunk.values.get() + used_, chunk.approx.get() + used_,
                      chunk.keys.get() + used_, kWholes ? chunk.wholes.get() + used_ : nullptr};
    used_ += n;
    return block;
  }

  // Everything handed out is given up; the memory of the chunks past the
  // first keep values is freed.
  void Rewind(std::size_t keep = std::numeric_limits<std::size_t>::max()) {
    std::size_t kept = 0;
    std::size_t c = 0;
    while (c < chunks_.size() && kept + chunks_[c].capacity <= keep) kept += chunks_[c++].capacity;
    chunks_.resize(c);
    current_ = 0;
    used_ = 0;
  }

 private:
  struct Chunk {
    std::unique_ptr<Value[]> values;
    std::unique_ptr<double[]> approx;
    std::unique_ptr<OrderKey[]> keys;
    std::unique_ptr<std::int64_t[]> wholes;
    std::size_t capacity;
  };
  std::size_t firstChunk_;
  std::size_t chunk_;
  std::vector<Chunk> chunks_;
  std::size_t current_ = 0;
  std::size_t used_ = 0;
};

// The one loop that builds part [i..j] under signs: the values of its sides
// at every root g (got first with get(i, j, signs), which may build those
// smaller parts), then begin(pairs) with the number of pairs to combine, then
// combine(op, left, leftSigns, right, rightSigns) at every root, op being
// the root's sign as a compile-time constant.
template <class Span, class Get, class Begin, class Combine>
[[gnu::always_inline]] inline void BuildPart(int i, int j, SignRow signs, Get&& get, Begin&& begin,
                                             Combine&& combine) {
  std::array<Span, MaxOperands> lefts{};
  std::array<Span, MaxOperands> rights{};
  std::size_t pairs = 0;
  for (int g = i + 1; g <= j; ++g) {
    const auto sg = static_cast<std::size_t>(g);
    lefts[sg] = get(i, g - 1, signs);
    rights[sg] = get(g, j, signs);
    pairs += std::size_t{lefts[sg].size} * rights[sg].size;
  }
  begin(pairs);
  for (int g = i + 1; g <= j; ++g) {
    const auto sg = static_cast<std::size_t>(g);
    WithOperator(SignAt(signs, g),
                 [&](auto op) { combine(op, lefts[sg], g - 1 - i, rights[sg], j - g); });
  }
}

}  // namespace numerast
