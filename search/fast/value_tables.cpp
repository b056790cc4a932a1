#include "search/fast/value_tables.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

#include "search/arithmetic/bit_cast.h"

namespace numerast {

namespace {

// A part is worth keeping when it has at most this many free signs (4^5 sign
// choices) and is met by at least kMinUses expressions of the split per
// choice; parts with few free signs are always kept, so that the smaller
// side of every root of an expression is at hand.
constexpr int kMaxKeptSigns = 5;
constexpr int kAlwaysKeptSigns = 3;
constexpr std::uint64_t kMinUses = 8;

}  // namespace

template <class Arithmetic>
BasicValueTables<Arithmetic>::BasicValueTables() = default;

template <class Arithmetic>
BasicValueTables<Arithmetic>::~BasicValueTables() = default;

template <class Arithmetic>
void BasicValueTables<Arithmetic>::Forget() {
  if (++generation_ == 0) {
    // After 2^32 generations a stale slot could look current: clear them all.
    for (auto& row : parts_) {
      for (PartTable& part : row) {
        part.slots.assign(part.slots.size(), Slot{});
        part.mergedGeneration = 0;
      }
    }
    generation_ = 1;
  }
  arena_.Rewind(kValueBudget);
  stored_ = 0;
}

template <class Arithmetic>
void BasicValueTables<Arithmetic>::UseNumbers(const std::array<std::int32_t, MaxOperands>& numbers,
                                              int n, bool overBudget) {
  const bool same = n == n_ && std::equal(numbers.begin(), numbers.begin() + n, numbers_.begin());
  if (same && (stored_ <= kValueBudget || !overBudget)) return;
  Forget();
  if (same) return;

  n_ = n;
  numbers_ = numbers;
  static constexpr OrderKey kNoSigns = 0;
  for (int t = 0; t <= n; ++t) {
    const auto st = static_cast<std::size_t>(t);
    const std::int32_t number = t == 0 ? 0 : numbers[st - 1];
    operands_[st] = Arithmetic::Number(number);
    approxOperands_[st] = static_cast<double>(number);
    singles_[st] = Span{&operands_[st], &approxOperands_[st], &kNoSigns, 1};
  }
  for (int i = 0; i <= n; ++i) {
    for (int j = i; j <= n; ++j) {
      const int free = FreeSigns(i, j);
      const std::uint64_t uses = (std::uint64_t{1} << (2 * (n - 1 - free))) * (i >= 1 ? 2U : 1U);
      const bool whole = i <= 1 && j == n;
      PartTable& part = Part(i, j);
      part.kept = i < j && !whole &&
                  (free <= kAlwaysKeptSigns || (free <= kMaxKeptSigns && uses >= kMinUses));
      // The free signs are i+1..j but for sign 1, the fixed leading minus.
      part.shift = ChoiceShift(i);
      part.mask = free > 0 ? (SignRow{1} << (2 * free)) - 1U : 0U;
      if (part.kept) {
        part.slots.assign(std::size_t{1} << (2 * free), Slot{});
      } else {
        part.slots.clear();
      }
    }
  }
}

// Writes (a op b) for every pair of left and right values that the walk
// would not refuse, with the first order of the joined trees; returns the end.
template <class Arithmetic>
template <OperatorCode kOp>
typename BasicValueTables<Arithmetic>::Entry* BasicValueTables<Arithmetic>::CombineAll(
    const Span& left, int leftSigns, const Span& right, int rightSigns, Entry* out) {
  const OrderJoiner join(leftSigns, rightSigns);
  for (std::uint32_t a = 0; a < left.size; ++a) {
    const Value x = left.values[a];
    const OrderKey leftKey = join.Left(left.keys[a]);
    for (std::uint32_t b = 0; b < right.size; ++b) {
      Value value;
      // Only a division by an exact zero is refused.
      if (!Arithmetic::Apply(kOp, x, right.values[b], value)) continue;
      // One zero (a zero's sign never matters), and one way of writing a
      // whole fraction.
      *out++ = Entry{Arithmetic::Kept(value), join.Join(leftKey, right.keys[b])};
    }
  }
  return out;
}

template <class Arithmetic>
void BasicValueTables<Arithmetic>::Build(int i, int j, SignRow signs, Slot& slot) {
  // The smaller parts first: building them uses the scratch list too.
  Entry* end = nullptr;
  BuildPart<Span>(
      i, j, signs, [this](int a, int b, SignRow s) { return Values(a, b, s); },
      [&](std::size_t pairs) {
        work_ += pairs;
        if (scratch_.size() < pairs) scratch_.resize(pairs);
        end = scratch_.data();
      },
      [&](auto op, const Span& left, int leftSigns, const Span& right, int rightSigns) {
        end = CombineAll<decltype(op)::value>(left, leftSigns, right, rightSigns, end);
      });
  const auto count = static_cast<std::size_t>(end - scratch_.data());
  std::sort(scratch_.data(), end, [](const Entry& x, const Entry& y) {
    return Arithmetic::Less(x.value, y.value) ||
           (Arithmetic::Same(x.value, y.value) && x.key < y.key);
  });
  // Keep the first (lowest order) of every run of equal values.
  std::size_t distinct = 0;
  for (std::size_t e = 0; e < count; ++e) {
    if (e == 0 || !Arithmetic::Same(scratch_[e].value, scratch_[distinct - 1].value)) {
      scratch_[distinct++] = scratch_[e];
    }
  }
  const auto block = arena_.Allocate(std::max<std::size_t>(distinct, 1));
  for (std::size_t e = 0; e < distinct; ++e) {
    block.values[e] = scratch_[e].value;
    block.approx[e] = Arithmetic::Approx(scratch_[e].value);
    block.keys[e] = scratch_[e].key;
  }
  stored_ += distinct;
  slot.generation = generation_;
  slot.span = Span{block.values, block.approx, block.keys, static_cast<std::uint32_t>(distinct)};
}

}  // namespace numerast

namespace numerast {

template <class Arithmetic>
typename BasicValueTables<Arithmetic>::MergedSpan BasicValueTables<Arithmetic>::Merged(int i,
                                                                                       int j) {
  PartTable& part = Part(i, j);
  if (part.mergedGeneration != generation_) {
    // Every choice's values in a row, then sorted through their doubles
    // (integer keys that sort as the doubles do: cheaper than comparing
    // extended values, and the doubles are what a search compares).
    mergedScratch_.clear();
    mergedOrder_.clear();
    const std::uint32_t choices = Choices(i, j);
    for (std::uint32_t c = 0; c < choices; ++c) {
      const SignRow signs = ChoiceSigns(i, j, c);
      const Span span = Values(i, j, signs);
      for (std::uint32_t e = 0; e < span.size; ++e) {
        const auto bits = BitCast<std::uint64_t>(span.approx[e]);
        const std::uint64_t order = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
        mergedOrder_.push_back(SortItem{order, static_cast<std::uint32_t>(mergedScratch_.size())});
        mergedScratch_.push_back(MergedEntry{span.values[e], span.approx[e], span.keys[e], signs});
      }
    }
    std::sort(mergedOrder_.begin(), mergedOrder_.end(), [](const SortItem& x, const SortItem& y) {
      return x.order < y.order || (x.order == y.order && x.index < y.index);
    });
    const std::size_t size = mergedScratch_.size();
    part.mergedValues.resize(size);
    part.mergedApprox.resize(size);
    part.mergedKeys.resize(size);
    part.mergedSigns.resize(size);
    for (std::size_t e = 0; e < size; ++e) {
      const MergedEntry& entry = mergedScratch_[mergedOrder_[e].index];
      part.mergedValues[e] = entry.value;
      part.mergedApprox[e] = entry.approx;
      part.mergedKeys[e] = entry.key;
      part.mergedSigns[e] = entry.signs;
    }
    work_ += size;
    part.mergedGeneration = generation_;
  }
  return MergedSpan{Span{part.mergedValues.data(), part.mergedApprox.data(), part.mergedKeys.data(),
                         static_cast<std::uint32_t>(part.mergedValues.size())},
                    part.mergedSigns.data()};
}

template class BasicValueTables<ExtendedArithmetic>;
template class BasicValueTables<ExactArithmetic>;

}  // namespace numerast
