#include "search/tables/split_scan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

#include "search/arithmetic/bit_cast.h"
#include "search/arithmetic/value_arithmetic.h"

namespace numerast {

namespace {

// The first order of the natural order (1, 2, ..., k), packed.
OrderKey NaturalKey(int k) {
  OrderKey key = 0;
  for (int s = 1; s <= k; ++s) key = (key << 4) | static_cast<OrderKey>(s);
  return key;
}

// Whole numbers kept as int64 lie below this.
constexpr std::int64_t kWholeLimit = std::int64_t{1} << 62;

// How far from a whole number a double result may be and still be looked at
// closely: the hit tolerance, or any distance below it for exact values.
constexpr double kScreen = ExtendedArithmetic::kReach;

// The quick look at a pair in double precision: whether x op y may lie
// within the tolerance of a whole number of 32 bits, for several y at once.
// The doubles of the values are within a unit in the last place of them,
// and the double result within a few more: the slack, relative to the
// magnitudes, is far above that. (A division by zero gives no number and
// passes nothing; no value that is not zero rounds to a zero double.)
constexpr unsigned kLanes = 4;
using Doubles = double __attribute__((vector_size(16)));  // two lanes: SSE2, NEON
using Bits = std::int64_t __attribute__((vector_size(16)));

inline Doubles Abs(Doubles v) {
  return reinterpret_cast<Doubles>(reinterpret_cast<Bits>(v) &
                                   std::numeric_limits<std::int64_t>::max());
}

// Bits 0 and 1 set: x[0] op y[0] and x[1] op y[1] pass. (NaN passes nothing.)
template <OperatorCode kOp>
unsigned ScreenTwo(Doubles x, Doubles y) {
  Doubles r{};
  if constexpr (kOp == OperatorCode::Add) {
    r = x + y;
  } else if constexpr (kOp == OperatorCode::Subtract) {
    r = x - y;
  } else if constexpr (kOp == OperatorCode::Multiply) {
    r = x * y;
  } else {
    r = x / y;
  }
  // Adding and taking away 1.5 * 2^52 rounds to a whole number (below 2^51).
  const Doubles nearest = (r + 0x1.8p52) - 0x1.8p52;
  const Doubles absR = Abs(r);
  const Doubles slack = kScreen + (Abs(x) + Abs(y) + absR) * 0x1p-45;
  const Bits pass = (absR < 0x1p33) & (Abs(r - nearest) <= slack);
  return (pass[0] != 0 ? 1U : 0U) | (pass[1] != 0 ? 2U : 0U);
}

// Up to kLanes doubles from values (the rest NaN), as two vectors.
inline void Load(const double* values, std::uint32_t count, Doubles& low, Doubles& high) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  if (count >= kLanes) {
    low = Doubles{values[0], values[1]};
    high = Doubles{values[2], values[3]};
    return;
  }
  low = Doubles{values[0], count > 1 ? values[1] : kNone};
  high = Doubles{count > 2 ? values[2] : kNone, kNone};
}

// Calls pass(a, b) for each pair of [a0, a1) x [b0, b1) whose left op right
// may lie near a whole number, running the inner loop, four at a time, over
// the longer side.
template <OperatorCode kOp, class Pass>
void ScreenPairs(const double* left, std::uint32_t a0, std::uint32_t a1, const double* right,
                 std::uint32_t b0, std::uint32_t b1, Pass&& pass) {
  if (a0 >= a1 || b0 >= b1) return;
  if (b1 - b0 >= a1 - a0) {
    for (std::uint32_t a = a0; a < a1; ++a) {
      const Doubles x = Doubles{} + left[a];
      for (std::uint32_t b = b0; b < b1; b += kLanes) {
        Doubles low{};
        Doubles high{};
        Load(right + b, b1 - b, low, high);
        for (unsigned bits = ScreenTwo<kOp>(x, low) | (ScreenTwo<kOp>(x, high) << 2); bits != 0;
             bits &= bits - 1) {
          pass(a, b + static_cast<std::uint32_t>(std::countr_zero(bits)));
        }
      }
    }
    return;
  }
  for (std::uint32_t b = b0; b < b1; ++b) {
    const Doubles y = Doubles{} + right[b];
    for (std::uint32_t a = a0; a < a1; a += kLanes) {
      Doubles low{};
      Doubles high{};
      Load(left + a, a1 - a, low, high);
      for (unsigned bits = ScreenTwo<kOp>(low, y) | (ScreenTwo<kOp>(high, y) << 2); bits != 0;
           bits &= bits - 1) {
        pass(a + static_cast<std::uint32_t>(std::countr_zero(bits)), b);
      }
    }
  }
}

// Fibonacci hashing: the top bits of the product.
std::uint64_t Hash(std::uint64_t bits, int shift) {
  return (bits * 0x9E3779B97F4A7C15ULL) >> shift;
}

}  // namespace

template <class Arithmetic>
SplitScanner<Arithmetic>::SplitScanner() = default;

template <class Arithmetic>
SplitScanner<Arithmetic>::~SplitScanner() = default;

template <class Arithmetic>
void SplitScanner<Arithmetic>::UseSplit(unsigned mask,
                                        const std::array<std::int32_t, MaxOperands>& numbers,
                                        int n) {
  if (keptStamp_ != 0 && mask == mask_ && n == n_ &&
      std::equal(numbers.begin(), numbers.begin() + n, numbers_.begin())) {
    return;
  }
  mask_ = mask;
  n_ = n;
  numbers_ = numbers;
  keptStamp_ = ++stamps_;
  transientStamp_ = ++stamps_;
  kept_.Rewind();
  transient_.Rewind();
  static constexpr OrderKey kNoSigns = 0;
  for (int t = 0; t <= n; ++t) {
    const auto st = static_cast<std::size_t>(t);
    const std::int64_t number = t == 0 ? 0 : numbers[st - 1];
    operands_[st] = Arithmetic::Number(number);
    approxOperands_[st] = static_cast<double>(number);
    wholeOperands_[st] = number;
    singles_[st] = Span{&operands_[st], &approxOperands_[st], &kNoSigns, &wholeOperands_[st], 1, 1};
  }
  for (int i = 0; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      Part& part = parts_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      const int free = ValueTables::FreeSigns(i, j);
      const bool whole = i <= 1 && j == n;
      part.transient = !whole && free >= n - 2;
      part.shift = ValueTables::ChoiceShift(i);
      part.mask = free > 0 ? (SignRow{1} << (2 * free)) - 1U : 0U;
      part.slots.assign(whole ? 0 : std::size_t{1} << (2 * free), Slot{});
    }
  }
}

template <class Arithmetic>
std::uint32_t SplitScanner<Arithmetic>::Middles() const {
  return n_ >= 3 ? std::uint32_t{1} << (2 * (n_ - 3)) : 1U;
}

template <class Arithmetic>
typename SplitScanner<Arithmetic>::Span SplitScanner<Arithmetic>::Get(int i, int j, SignRow signs) {
  if (i == j) return singles_[static_cast<std::size_t>(i)];
  Part& part = parts_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  Slot& slot = part.slots[(signs >> part.shift) & part.mask];
  if (slot.stamp != (part.transient ? transientStamp_ : keptStamp_)) {
    Build(i, j, signs, slot, part.transient);
  }
  return slot.span;
}

template <class Arithmetic>
template <OperatorCode kOp>
bool SplitScanner<Arithmetic>::WholeResult(std::int64_t left, std::int64_t right,
                                           std::int64_t& result) {
  // Wholes are below 2^62: sums and differences cannot overflow.
  if constexpr (kOp == OperatorCode::Add) {
    result = left + right;
  } else if constexpr (kOp == OperatorCode::Subtract) {
    result = left - right;
  } else if constexpr (kOp == OperatorCode::Multiply) {
    if (__builtin_mul_overflow(left, right, &result)) return false;
  } else {
    if (right == 0 || left % right != 0) return false;
    result = left / right;
  }
  return result > -kWholeLimit && result < kWholeLimit;
}

template <class Arithmetic>
void SplitScanner<Arithmetic>::Build(int i, int j, SignRow signs, Slot& slot, bool transient) {
  // The smaller parts first: building them uses the scratch lists too.
  BuildPart<Span>(
      i, j, signs, [this](int a, int b, SignRow s) { return Get(a, b, s); },
      [this](std::size_t pairs) {
        scratch_.clear();
        wholeScratch_.clear();
        scratch_.reserve(pairs);
        wholeScratch_.reserve(pairs);
        // Hash places for at most pairs values, at most half of them taken.
        const std::size_t places = std::bit_ceil(std::max<std::size_t>(2 * pairs, 16));
        places_.assign(places, 0);
        wholePlaces_.assign(places, 0);
        placeMask_ = places - 1;
        placeShift_ = 64 - std::countr_zero(places);
      },
      [this](auto op, const Span& left, int leftSigns, const Span& right, int rightSigns) {
        this->template Combine<decltype(op)::value>(left, leftSigns, right, rightSigns);
      });
  const std::size_t wholes = wholeScratch_.size();
  const std::size_t others = scratch_.size();
  PartArena<Value, true>& storage = transient ? transient_ : kept_;
  const std::size_t size = wholes + others;
  const auto block = storage.Allocate(std::max<std::size_t>(size, 1));
  for (std::size_t e = 0; e < wholes; ++e) {
    const std::int64_t value = wholeScratch_[e].value;
    block.values[e] = Arithmetic::Number(value);
    block.approx[e] = static_cast<double>(value);
    block.keys[e] = wholeScratch_[e].key;
    block.wholes[e] = value;
  }
  for (std::size_t e = 0; e < others; ++e) {
    block.values[wholes + e] = scratch_[e].value;
    block.approx[wholes + e] = scratch_[e].approx;
    block.keys[wholes + e] = scratch_[e].key;
  }
  slot.stamp = transient ? transientStamp_ : keptStamp_;
  slot.span = Span{block.values,
                   block.approx,
                   block.keys,
                   block.wholes,
                   static_cast<std::uint32_t>(size),
                   static_cast<std::uint32_t>(wholes)};
}

template <class Arithmetic>
void SplitScanner<Arithmetic>::AddWhole(std::int64_t value, OrderKey key) {
  auto at = static_cast<std::size_t>(Hash(static_cast<std::uint64_t>(value), placeShift_));
  while (true) {
    std::uint32_t& place = wholePlaces_[at];
    if (place == 0) {
      wholeScratch_.push_back(WholeEntry{value, key});
      place = static_cast<std::uint32_t>(wholeScratch_.size());
      return;
    }
    WholeEntry& entry = wholeScratch_[place - 1];
    if (entry.value == value) {
      if (key < entry.key) entry.key = key;
      return;
    }
    at = static_cast<std::size_t>((at + 1) & placeMask_);
  }
}

template <class Arithmetic>
void SplitScanner<Arithmetic>::AddOther(const Value& value, double approx, OrderKey key) {
  // Equal values have equal doubles: those are hashed.
  auto at = static_cast<std::size_t>(Hash(BitCast<std::uint64_t>(approx), placeShift_));
  while (true) {
    std::uint32_t& place = places_[at];
    if (place == 0) {
      scratch_.push_back(Entry{approx, key, value});
      place = static_cast<std::uint32_t>(scratch_.size());
      return;
    }
    Entry& entry = scratch_[place - 1];
    if (entry.approx == approx && Arithmetic::Same(entry.value, value)) {
      if (key < entry.key) entry.key = key;
      return;
    }
    at = static_cast<std::size_t>((at + 1) & placeMask_);
  }
}

template <class Arithmetic>
template <OperatorCode kOp>
void SplitScanner<Arithmetic>::Combine(const Span& left, int leftSigns, const Span& right,
                                       int rightSigns) {
  // The first order of (left root right), from the keys of both sides.
  const OrderJoiner join(leftSigns, rightSigns);
  const auto add = [&](const Value& value, OrderKey key) {
    const Value kept = Arithmetic::Kept(value);
    const double approx = Arithmetic::Approx(kept);
    std::int64_t whole = 0;
    if (Arithmetic::Whole(kept, approx, whole)) {
      AddWhole(whole, key);
    } else {
      AddOther(kept, approx, key);
    }
  };
  for (std::uint32_t a = 0; a < left.size; ++a) {
    const OrderKey leftKey = join.Left(left.keys[a]);
    const Value x = left.values[a];
    std::uint32_t b = 0;
    if (a < left.wholeCount) {
      // Two whole numbers: exact integer arithmetic when the result is whole.
      const std::int64_t wx = left.wholes[a];
      for (; b < right.wholeCount; ++b) {
        const OrderKey key = join.Join(leftKey, right.keys[b]);
        std::int64_t whole = 0;
        if (WholeResult<kOp>(wx, right.wholes[b], whole)) {
          AddWhole(whole, key);
          continue;
        }
        Value value;
        if (Arithmetic::Apply(kOp, x, right.values[b], value)) add(value, key);
      }
    }
    for (; b < right.size; ++b) {
      Value value;
      if (!Arithmetic::Apply(kOp, x, right.values[b], value)) continue;
      add(value, join.Join(leftKey, right.keys[b]));
    }
  }
}

template <class Arithmetic>
bool SplitScanner<Arithmetic>::Scan(const ScanSettings& settings, std::uint32_t begin,
                                    std::uint32_t end, HitCounter& counts,
                                    std::atomic<std::uint64_t>* scanned,
                                    const std::atomic<bool>* stop) {
  const int n = n_;
  const int middleSigns = std::max(n - 3, 0);
  // The first sign (2) and, from three numbers on, the last one (n) vary
  // within one middle.
  const std::uint32_t firsts = n >= 2 ? 4U : 1U;
  const std::uint32_t lasts = n >= 3 ? 4U : 1U;
  for (std::uint32_t m = begin; m < end; ++m) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return false;
    if (!SignSetHasAll(settings.signs, m, middleSigns)) continue;
    transientStamp_ = ++stamps_;
    transient_.Rewind();
    std::uint64_t expressions = 0;
    for (std::uint32_t first = 0; first < firsts; ++first) {
      if (n >= 2 && !SignSetHasAll(settings.signs, first, 1)) continue;
      for (std::uint32_t last = 0; last < lasts; ++last) {
        if (n >= 3 && !SignSetHasAll(settings.signs, last, 1)) continue;
        const std::uint32_t gapSigns = n >= 3 ? first | (m << 2) | (last << (2 * (n - 2))) : first;
        if (settings.fullList) {
          ScanNaturalOrders(settings, gapSigns, counts);
        } else {
          ScanExpression(settings, gapSigns, counts);
        }
        expressions += (n >= 2 || settings.uncut ? 1U : 0U) + (settings.leadingMinus ? 1U : 0U);
      }
    }
    if (scanned != nullptr) scanned->fetch_add(expressions, std::memory_order_relaxed);
  }
  return true;
}

template <class Arithmetic>
void SplitScanner<Arithmetic>::ScanNaturalOrders(const ScanSettings& settings,
                                                 std::uint32_t gapSigns, HitCounter& counts) {
  const int n = n_;
  const SignRow signs = SignRowOf(gapSigns, true);
  // ((x1 op x2) op x3) ..., and the same from (0 - x1).
  const auto fold = [&](int from, Value& value) {
    value = operands_[static_cast<std::size_t>(from)];
    for (int g = from + 1; g <= n; ++g) {
      if (!Arithmetic::Apply(SignAt(signs, g), value, operands_[static_cast<std::size_t>(g)],
                             value)) {
        return false;
      }
    }
    return true;
  };
  const auto report = [&](int from, bool minus) {
    Value value;
    std::int64_t target = 0;
    if (fold(from, value) && Arithmetic::HitsWhole(value, target) && target >= settings.from &&
        target <= settings.to) {
      counts.Hit(static_cast<std::int32_t>(target), MakeRunIndex(mask_, gapSigns, minus),
                 NaturalKey(n - from));
    }
  };
  if (n >= 2 || settings.uncut) report(1, false);
  if (settings.leadingMinus) report(0, true);
}

template <class Arithmetic>
void SplitScanner<Arithmetic>::ScanExpression(const ScanSettings& settings, std::uint32_t gapSigns,
                                              HitCounter& counts) {
  const int n = n_;
  const SignRow signs = SignRowOf(gapSigns, true);
  const RunIndex plain = MakeRunIndex(mask_, gapSigns, false);
  const RunIndex minus = MakeRunIndex(mask_, gapSigns, true);
  const bool negatedToo = settings.leadingMinus;

  // The expression without a leading minus (none for a single number,
  // which is not tried unless the digits left uncut count; its value still
  // serves the one with a minus).
  plainHits_.clear();
  if (n >= 2) {
    for (int g = 2; g <= n; ++g) {
      Pairs(Get(1, g - 1, signs), g - 2, Get(g, n, signs), n - g, SignAt(signs, g), settings,
            negatedToo, [&](std::int64_t target, OrderKey key) {
              plainHits_.push_back(Found{target, key});
            });
    }
    for (const Found& hit : plainHits_) {
      if (hit.target >= settings.from && hit.target <= settings.to) {
        counts.Hit(static_cast<std::int32_t>(hit.target), plain, hit.key);
      }
    }
  } else {
    std::int64_t target = 0;
    if (Arithmetic::HitsWhole(operands_[1], target)) {
      plainHits_.push_back(Found{target, 0});
      if (settings.uncut && target >= settings.from && target <= settings.to) {
        counts.Hit(static_cast<std::int32_t>(target), plain, 0);
      }
    }
  }
  if (!settings.leadingMinus) return;

  // (0 - tree of the plain expression), then the roots at later signs.
  for (const Found& hit : plainHits_) {
    if (-hit.target >= settings.from && -hit.target <= settings.to) {
      counts.Hit(static_cast<std::int32_t>(-hit.target), minus, JoinOrders(0, 0, hit.key, n - 1));
    }
  }
  for (int g = 2; g <= n; ++g) {
    Pairs(Get(0, g - 1, signs), g - 1, Get(g, n, signs), n - g, SignAt(signs, g), settings, false,
          [&](std::int64_t target, OrderKey key) {
            counts.Hit(static_cast<std::int32_t>(target), minus, key);
          });
  }
}

template <class Arithmetic>
template <class Sink>
inline void SplitScanner<Arithmetic>::Pairs(const Span& left, int leftSigns, const Span& right,
                                            int rightSigns, OperatorCode op,
                                            const ScanSettings& settings, bool negatedToo,
                                            Sink&& found) {
  WithOperator(op, [&](auto code) {
    PairsOf<decltype(code)::value>(left, leftSigns, right, rightSigns, settings, negatedToo, found);
  });
}

template <class Arithmetic>
template <OperatorCode kOp, class Sink>
void SplitScanner<Arithmetic>::PairsOf(const Span& left, int leftSigns, const Span& right,
                                       int rightSigns, const ScanSettings& settings,
                                       bool negatedToo, Sink&& found) {
  const std::int64_t from = settings.from;
  const std::int64_t to = settings.to;
  const auto wanted = [&](std::int64_t target) {
    return (target >= from && target <= to) || (negatedToo && -target >= from && -target <= to);
  };
  // A pair that passed the quick look: the real operation.
  const auto check = [&](std::uint32_t a, std::uint32_t b) {
    Value value;
    std::int64_t target = 0;
    if (!Arithmetic::Apply(kOp, left.values[a], right.values[b], value) ||
        !Arithmetic::HitsWhole(value, target) || !wanted(target)) {
      return;
    }
    found(target, JoinOrders(left.keys[a], leftSigns, right.keys[b], rightSigns));
  };
  // Two whole numbers: the result is exact whenever it is whole.
  const auto wholes = [&](std::uint32_t a, std::uint32_t b) {
    std::int64_t target = 0;
    if (WholeResult<kOp>(left.wholes[a], right.wholes[b], target)) {
      if (wanted(target)) {
        found(target, JoinOrders(left.keys[a], leftSigns, right.keys[b], rightSigns));
      }
      return;
    }
    // Otherwise a sum, difference or product is beyond 2^62, and a
    // quotient lies at least 1/|divisor| from every whole number: only
    // the tolerance can make it hit, with a divisor beyond 99999.
    if constexpr (kOp == OperatorCode::Divide && !Arithmetic::kExact) {
      const std::int64_t y = right.wholes[b];
      if (y > 99999 || y < -99999) {
        ScreenPairs<kOp>(left.approx, a, a + 1, right.approx, b, b + 1, check);
      }
    }
  };
  if (right.wholeCount >= left.wholeCount) {
    for (std::uint32_t a = 0; a < left.wholeCount; ++a) {
      for (std::uint32_t b = 0; b < right.wholeCount; ++b) wholes(a, b);
    }
  } else {
    for (std::uint32_t b = 0; b < right.wholeCount; ++b) {
      for (std::uint32_t a = 0; a < left.wholeCount; ++a) wholes(a, b);
    }
  }
  // The others. Exactly, a whole number plus or minus one that is not is
  // never whole.
  if constexpr (Arithmetic::kExact && (kOp == OperatorCode::Add || kOp == OperatorCode::Subtract)) {
    ScreenPairs<kOp>(left.approx, left.wholeCount, left.size, right.approx, right.wholeCount,
                     right.size, check);
  } else {
    ScreenPairs<kOp>(left.approx, 0, left.wholeCount, right.approx, right.wholeCount, right.size,
                     check);
    ScreenPairs<kOp>(left.approx, left.wholeCount, left.size, right.approx, 0, right.size, check);
  }
}

template class SplitScanner<ExtendedArithmetic>;
template class SplitScanner<ExactArithmetic>;

}  // namespace numerast
