#include "search/fast/fast_orders.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "search/input_check.h"

namespace numerast {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Widening of every window, relative to the magnitudes that compute it: far
// above the rounding of the extended values to double and of the few double
// operations on them, far below anything that would let many values in. The
// absolute part covers values rounded to subnormal doubles.
constexpr double kSlack = 0x1p-40;
constexpr double kTinySlack = 1e-300;

}  // namespace

template <class Arithmetic>
typename BasicFastOrderSearch<Arithmetic>::Parsed BasicFastOrderSearch<Arithmetic>::Parse(
    std::string_view expression, int k, bool keepTables) {
  // The same reading as EvaluateOrder: a leading minus gets a 0 before it,
  // and the text is cut at every non-digit into numbers of 1 to 9 digits.
  const bool zeroAdded = !expression.empty() && expression[0] == '-';
  // '-E' right after E: the same numbers and signs.
  if (zeroAdded && lastParsed_.size() + 1 == expression.size() &&
      expression.compare(1, std::string_view::npos, lastParsed_) == 0 && n_ == k) {
    return Parsed::Ok;
  }
  lastParsed_.clear();
  const char* x = expression.data() + (zeroAdded ? 1 : 0);
  const char* const end = expression.data() + expression.size();
  int n = 0;
  SignRow signs = RowParts::kLeadingMinus;  // sign 1, before the numbers
  while (true) {
    const char* const start = x;
    std::uint32_t value = 0;  // wraps harmlessly on a number too long
    while (x != end && IsDecimalDigit(*x))
      value = value * 10U + static_cast<std::uint32_t>(*x++ - '0');
    if (x == start || x - start > 9) return Parsed::Malformed;
    if (n == MaxSigns) return Parsed::TooLong;
    numbers_[static_cast<std::size_t>(n++)] = static_cast<std::int32_t>(value);
    if (x == end) break;
    const std::optional<OperatorCode> sign = OperatorFromSign(*x++);
    if (!sign) return Parsed::Malformed;
    signs = WithSign(signs, n + 1, *sign);  // the sign after number n is sign n + 1
  }
  if (n + (zeroAdded ? 1 : 0) != k + 1) return Parsed::Malformed;
  for (int t = n; t < MaxOperands; ++t) numbers_[static_cast<std::size_t>(t)] = 0;
  n_ = n;
  signs_ = signs;
  tables_.UseNumbers(numbers_, n, !keepTables);
  if (!zeroAdded) lastParsed_.assign(expression);
  return Parsed::Ok;
}

template <class Arithmetic>
typename BasicFastOrderSearch<Arithmetic>::Result BasicFastOrderSearch<Arithmetic>::FirstHit(
    SearchState& state, SearchHost& host, int k) {
  Result result;
  if (k < 1 || k > MaxSigns) return result;
  const Parsed parsed = Parse(state.Expression, k);
  if (parsed != Parsed::Ok) {
    result.unsupported = parsed == Parsed::TooLong;
    return result;
  }
  state_ = &state;
  host_ = &host;
  stopped_ = false;
  const std::int32_t target = state.Target;

  const bool zeroAdded = n_ == k;  // k + 1 operands, one of them the added 0
  const bool sameSplit = n_ == split_.n && numbers_ == split_.numbers && target == split_.target;
  sameSplitSearches_ = sameSplit ? sameSplitSearches_ + 1 : 1;
  if (!sameSplit) {
    split_.valid = false;
    split_.numbers = numbers_;
    split_.n = n_;
    split_.target = target;
  }
  if (!split_.valid && searchesBeforeSplit_ >= 0 && sameSplitSearches_ > searchesBeforeSplit_) {
    const std::size_t size = SharedSplitAnswers::Size(n_);
    split_.plain.assign(size, 0);
    split_.minus.assign(size, 0);
    split_.lead.assign(size, 0);
    SearchSplit(target, Windows(target), split_.plain.data(), split_.minus.data(),
                split_.lead.data());
    if (!stopped_) JoinLead(size);
    split_.valid = !stopped_;
  }

  OrderKey best = 0;
  if (split_.valid) {
    const std::vector<OrderKey>& answers = zeroAdded ? split_.minus : split_.plain;
    best = answers[SplitIndex(signs_) & (answers.size() - 1)];
  } else if (!stopped_) {
    SearchOne(zeroAdded, target, Windows(target));
    best = single_[0];
  }

  result.stopped = stopped_;
  if (!stopped_ && best != 0) {
    result.hit = true;
    result.order = UnpackOrder(best, k);
  }
  state_ = nullptr;
  host_ = nullptr;
  return result;
}

template <class Arithmetic>
std::array<typename BasicFastOrderSearch<Arithmetic>::Window, 2>
BasicFastOrderSearch<Arithmetic>::Windows(std::int32_t target) {
  // The hit test (|v - target| < HitTolerance, or v = target), widened, for
  // Target and -Target.
  const double tolerance = Arithmetic::kReach;
  std::array<Window, 2> windows{};
  for (std::size_t t = 0; t < windows.size(); ++t) {
    const auto value = static_cast<double>(t == 0 ? static_cast<Extended>(target)
                                                  : -static_cast<Extended>(target));
    windows[t] = Around(value - tolerance, value + tolerance, value);
  }
  return windows;
}

template <class Arithmetic>
void BasicFastOrderSearch<Arithmetic>::SearchOne(bool zeroAdded, std::int32_t target,
                                                 const std::array<Window, 2>& windows) {
  single_ = {};
  const std::array<Sink, 2> sinks{Sink{Arithmetic::Number(target), &single_[0]},
                                  Sink{Arithmetic::Number(-std::int64_t{target}), &single_[1]}};
  const SignRow laterSigns = signs_ & ~SignRow{0xF};
  if (!zeroAdded) {
    skipLeadRoot_ = false;
    Search<2>(1, n_, windows.data(), sinks.data(), 0, 0);
    if (!stopped_) leadRoot_ = LeadRoot{true, numbers_, n_, laterSigns, target, single_[1]};
    return;
  }
  // The trees rooted at the leading minus, (0 - tree of the rest), when the
  // rest was just searched for -Target.
  skipLeadRoot_ = leadRoot_.valid && leadRoot_.n == n_ && leadRoot_.numbers == numbers_ &&
                  leadRoot_.signs == laterSigns && leadRoot_.target == target;
  if (skipLeadRoot_ && leadRoot_.key != 0) single_[0] = JoinOrders(0, 0, leadRoot_.key, n_ - 1);
  Search<1>(0, n_, windows.data(), sinks.data(), 0, 0);
}

template <class Arithmetic>
void BasicFastOrderSearch<Arithmetic>::SearchSplit(std::int32_t target,
                                                   const std::array<Window, 2>& windows,
                                                   OrderKey* plain, OrderKey* minus,
                                                   OrderKey* lead) {
  wholeSplit_ = true;
  indexMask_ = static_cast<SignRow>(SharedSplitAnswers::Size(n_) - 1);
  const std::array<Sink, 2> sinks{Sink{Arithmetic::Number(target), plain},
                                  Sink{Arithmetic::Number(-std::int64_t{target}), lead}};
  skipLeadRoot_ = false;
  partCount_ = 0;
  sharing_ = pieces_ != 0;
  Search<2>(1, n_, windows.data(), sinks.data(), 0, 0);
  if (!stopped_) {
    // '-E' rooted at its leading minus hits where E hits -Target (JoinLead).
    skipLeadRoot_ = n_ >= 2;
    const Sink minusSink{Arithmetic::Number(target), minus};
    Search<1>(0, n_, windows.data(), &minusSink, 0, 0);
  }
  wholeSplit_ = false;
  indexMask_ = 0;
  sharing_ = false;
}

template <class Arithmetic>
void BasicFastOrderSearch<Arithmetic>::JoinLead(std::size_t size) {
  for (std::size_t e = 0; e < size; ++e) {
    split_.minus[e] = SharedSplitAnswers::FirstMinusOrder(split_.minus[e], split_.lead[e], n_);
  }
}

template <class Arithmetic>
bool BasicFastOrderSearch<Arithmetic>::SearchPiece(SearchState& state, SearchHost& host, int k,
                                                   int piece, int pieces,
                                                   SharedSplitAnswers& shared) {
  if (k < 1 || k > MaxSigns || pieces < 1 || piece < 0 || piece >= pieces) return false;
  // The pieces of one split that this thread searches share its tables.
  if (Parse(state.Expression, k, true) != Parsed::Ok || n_ != k + 1) return false;
  if (shared.plain.size() != SharedSplitAnswers::Size(n_)) return false;
  state_ = &state;
  host_ = &host;
  stopped_ = false;
  pieces_ = static_cast<std::uint32_t>(pieces);
  piece_ = static_cast<std::uint32_t>(piece);
  sharedSinks_ = true;
  SearchSplit(state.Target, Windows(state.Target), shared.plain.data(), shared.minus.data(),
              shared.lead.data());
  pieces_ = 0;
  piece_ = 0;
  sharedSinks_ = false;
  state_ = nullptr;
  host_ = nullptr;
  // The next expressions are searched afresh.
  split_.valid = false;
  split_.n = 0;
  sameSplitSearches_ = 0;
  return !stopped_;
}

template <class Arithmetic>
inline typename BasicFastOrderSearch<Arithmetic>::Window BasicFastOrderSearch<Arithmetic>::Around(
    double a, double b, double scale) {
  constexpr Window kEverything{-kInfinity, kInfinity};
  if (!(a <= b)) std::swap(a, b);
  if (!(a <= b)) return kEverything;  // not a number: anything may hit
  const double slack = (std::fabs(a) + std::fabs(b) + std::fabs(scale)) * kSlack + kTinySlack;
  const Window window{a - slack, b + slack};
  if (!(window.lo <= window.hi)) return kEverything;
  return window;
}

template <class Arithmetic>
inline bool BasicFastOrderSearch<Arithmetic>::Inverse(const Window& window, OperatorCode op,
                                                      double u, bool knownLeft, Window& inner) {
  constexpr Window kEverything{-kInfinity, kInfinity};
  const bool zeroIn = window.lo <= 0.0 && window.hi >= 0.0;
  switch (op) {
    case OperatorCode::Add:  // u + x or x + u
      inner = Around(window.lo - u, window.hi - u, u);
      return true;
    case OperatorCode::Subtract:  // u - x, or x - u
      inner = knownLeft ? Around(u - window.hi, u - window.lo, u)
                        : Around(window.lo + u, window.hi + u, u);
      return true;
    case OperatorCode::Multiply:  // u * x or x * u; u is zero exactly when its value is
      if (u == 0.0) {
        inner = kEverything;
        return zeroIn;
      }
      inner = Around(window.lo * (1.0 / u), window.hi * (1.0 / u), 0.0);
      return true;
    case OperatorCode::Divide:
      break;
    case OperatorCode::Power:  // never in a SignRow: runs with ^ take their own search
      inner = kEverything;
      return true;
  }
  if (!knownLeft) {  // x / u
    inner = Around(window.lo * u, window.hi * u, 0.0);
    return u != 0.0;
  }
  if (u == 0.0 || zeroIn) {  // 0 / x is zero; or x beyond u / lo and u / hi, either side
    inner = kEverything;
    return u != 0.0 || zeroIn;
  }
  inner = Around(u / window.lo, u / window.hi, 0.0);  // u / x
  return true;
}

template <class Arithmetic>
inline void BasicFastOrderSearch<Arithmetic>::Pace() {
  work_ += tables_.TakeWork();
  if (work_ < pumpInterval_) return;
  work_ = 0;
  host_->PumpEvents();
  if (!state_->Running) stopped_ = true;
}

template <class Arithmetic>
inline bool BasicFastOrderSearch<Arithmetic>::Candidates(const Span& span, Window window,
                                                         std::uint32_t& first,
                                                         std::uint32_t& last) {
  const double* approx = span.approx;
  const std::uint32_t size = span.size;
  if (size == 0 || window.hi < approx[0] || window.lo > approx[size - 1]) return false;
  // First value not below window.lo (branch-free binary search).
  const double* base = approx;
  for (std::uint32_t n = size; n > 1;) {
    const std::uint32_t half = n / 2;
    base = base[half] < window.lo ? base + half : base;
    n -= half;
  }
  first = static_cast<std::uint32_t>(base - approx) + (*base < window.lo ? 1U : 0U);
  last = first;
  while (last < size && approx[last] <= window.hi) ++last;
  return last != first;
}

template <class Arithmetic>
inline typename BasicFastOrderSearch<Arithmetic>::Root
BasicFastOrderSearch<Arithmetic>::ChooseSides(int i, int j, int g) const {
  bool knownLeft = g - i <= j - g + 1;
  if (!tables_.Kept(knownLeft ? i : g, knownLeft ? g - 1 : j)) knownLeft = !knownLeft;
  return knownLeft ? Root{g, true, i, g - 1, g, j} : Root{g, false, g, j, i, g - 1};
}

template <class Arithmetic>
inline typename BasicFastOrderSearch<Arithmetic>::OtherSide
BasicFastOrderSearch<Arithmetic>::OtherSideValues(const Root& root) {
  OtherSide other;
  const int first = root.otherFirst;
  const int last = root.otherLast;
  other.kept = wholeSplit_ ? tables_.Mergeable(first, last) : tables_.Kept(first, last);
  if (!other.kept) return other;
  if (wholeSplit_ && first != last) {
    const typename Tables::MergedSpan merged = tables_.Merged(first, last);
    other.values = merged.values;
    other.signs = merged.signs;
  } else {
    other.values = tables_.Values(first, last, signs_);
  }
  return other;
}

template <class Arithmetic>
inline std::span<const OperatorCode> BasicFastOrderSearch<Arithmetic>::RootSigns(int g) const {
  if (wholeSplit_ && g != 1) return AllOperators;
  return {&AllOperators[static_cast<std::size_t>(SignAt(signs_, g))], 1};
}

template <class Arithmetic>
inline bool BasicFastOrderSearch<Arithmetic>::MatchKnownValue(
    const Root& root, const OtherSide& other, OperatorCode op, const Span& known, std::uint32_t t,
    const Window& window, const Sink& sink, SignRow above, int depth) {
  Window inner{};
  if (!Inverse(window, op, known.approx[t], root.knownLeft, inner)) return true;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  if (other.kept && !Candidates(other.values, inner, first, last)) return true;
  chain_[static_cast<std::size_t>(depth)] =
      Frame{op, !root.knownLeft, known.values[t], known.keys[t], root.knownLast - root.knownFirst};
  if constexpr (Arithmetic::kReadyDivisors) {
    // Made ready when more than one value will be divided by it: it costs
    // about one division.
    if (op == OperatorCode::Divide && !root.knownLeft) {
      divisors_[static_cast<std::size_t>(depth)] =
          !other.kept || last - first > 1 ? typename Arithmetic::Divisor(known.values[t])
                                          : typename Arithmetic::Divisor();
    }
  }
  if (!other.kept) {
    Search<1>(root.otherFirst, root.otherLast, &inner, &sink, above, depth + 1);
    return !stopped_;
  }
  work_ += last - first;
  const int otherSigns = root.otherLast - root.otherFirst;
  for (std::uint32_t u = first; u < last; ++u) {
    Offer(other.values.values[u], other.values.keys[u], otherSigns, depth + 1, sink,
          above | other.SignsOf(u));
  }
  return true;
}

template <class Arithmetic>
template <int kCount>
void BasicFastOrderSearch<Arithmetic>::SearchRoot(Root root, const Window* windows,
                                                  const Sink* sinks, SignRow fixed, int depth) {
  // Searching the whole split, every choice of the known side's signs.
  const std::uint32_t choices =
      wholeSplit_ ? RowParts::Choices(root.knownFirst, root.knownLast) : 1U;
  const OtherSide other = OtherSideValues(root);
  const std::span<const OperatorCode> ops = RootSigns(root.g);
  const bool eachSign = ops.size() > 1;
  if (!sharing_) {  // every part is this search's own
    for (std::uint32_t c = 0; c < choices; ++c) {
      const SignRow knownSigns =
          wholeSplit_ ? RowParts::ChoiceSigns(root.knownFirst, root.knownLast, c) : signs_;
      const Span known = tables_.Values(root.knownFirst, root.knownLast, knownSigns);
      work_ += std::uint64_t{known.size} * ops.size();
      for (const OperatorCode op : ops) {
        const SignRow above = fixed | knownSigns | (eachSign ? WithSign(0, root.g, op) : 0U);
        for (std::uint32_t t = 0; t < known.size; ++t) {
          for (int w = 0; w < kCount; ++w) {
            if (!MatchKnownValue(root, other, op, known, t, windows[w], sinks[w], above, depth)) {
              return;
            }
          }
        }
      }
      Pace();
      if (stopped_) return;
    }
    return;
  }
  // The pieces of a split share out the parts of its search: each value of
  // the known side under each sign, with what is searched under it, is one
  // part, and a piece searches every pieces-th of them. Where the known side
  // has too few values and the other side is big, the parts are taken one
  // level further down instead, so that none holds much of the split.
  const bool sharing = sharing_;
  const bool bigOther = !other.kept && root.otherLast - root.otherFirst + 1 >= kSharedOperands;
  // Below the top, where every piece passes many times, a known side of
  // many choices is dealt out a choice at a time, its tables unread.
  std::uint32_t first = 0;
  std::uint32_t stride = 1;
  if (sharing && depth > 0 && choices >= kDealtChoices) {
    first = OwnedFrom(choices);
    stride = pieces_;
    sharing_ = false;
  }
  const bool dealing = sharing_;
  for (std::uint32_t c = first; c < choices; c += stride) {
    const SignRow knownSigns =
        wholeSplit_ ? RowParts::ChoiceSigns(root.knownFirst, root.knownLast, c) : signs_;
    const Span known = tables_.Values(root.knownFirst, root.knownLast, knownSigns);
    const bool deal = dealing && !(bigOther && known.size < kCountedValues);
    const std::uint64_t values = std::uint64_t{known.size} * ops.size();
    work_ += deal ? values / pieces_ : values;
    for (const OperatorCode op : ops) {
      const SignRow above = fixed | knownSigns | (eachSign ? WithSign(0, root.g, op) : 0U);
      std::uint32_t t = 0;
      std::uint32_t step = 1;
      if (deal) {
        t = OwnedFrom(known.size);
        step = pieces_;
        sharing_ = false;  // below a part of this piece's, everything is its own
      }
      for (; t < known.size; t += step) {
        for (int w = 0; w < kCount; ++w) {
          if (!MatchKnownValue(root, other, op, known, t, windows[w], sinks[w], above, depth)) {
            sharing_ = sharing;
            return;
          }
        }
      }
      sharing_ = dealing;
    }
    Pace();
    if (stopped_) {
      sharing_ = sharing;
      return;
    }
  }
  sharing_ = sharing;
}

template <class Arithmetic>
template <int kCount>
void BasicFastOrderSearch<Arithmetic>::Search(int i, int j, const Window* windows,
                                              const Sink* sinks, SignRow fixed, int depth) {
  for (int g = i + 1; g <= j; ++g) {
    // The roots at the leading minus were answered by the plain expression's search.
    if (g == 1 && depth == 0 && skipLeadRoot_) continue;
    SearchRoot<kCount>(ChooseSides(i, j, g), windows, sinks, fixed, depth);
    if (stopped_) return;
  }
}

template <class Arithmetic>
void BasicFastOrderSearch<Arithmetic>::Offer(Value value, OrderKey key, int signs, int depth,
                                             const Sink& sink, SignRow choice) {
  // Climb to the whole expression with the walk's own operations.
  for (int d = depth - 1; d >= 0; --d) {
    const Frame& f = chain_[static_cast<std::size_t>(d)];
    const Value left = f.partIsLeft ? value : f.sibling;
    const Value right = f.partIsLeft ? f.sibling : value;
    if constexpr (Arithmetic::kReadyDivisors) {
      const auto& divisor = divisors_[static_cast<std::size_t>(d)];
      if (f.op == OperatorCode::Divide && f.partIsLeft && divisor.Ready()) {
        if (!Arithmetic::DivideBy(left, divisor, value)) return;
      } else if (!Arithmetic::Apply(f.op, left, right, value)) {
        return;
      }
    } else if (!Arithmetic::Apply(f.op, left, right, value)) {
      return;
    }
    key = f.partIsLeft ? JoinOrders(key, signs, f.siblingKey, f.siblingSigns)
                       : JoinOrders(f.siblingKey, f.siblingSigns, key, signs);
    signs += f.siblingSigns + 1;
  }
  if (Arithmetic::Hits(value, sink.target)) {
    OrderKey& best = sink.best[SplitIndex(choice) & indexMask_];
    if (sharedSinks_) {
      SharedSplitAnswers::Join(best, key);
    } else if (best == 0 || key < best) {
      best = key;
    }
  }
}

template class BasicFastOrderSearch<ExtendedArithmetic>;
template class BasicFastOrderSearch<ExactArithmetic>;

}  // namespace numerast
