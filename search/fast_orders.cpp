#include "search/fast_orders.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace numerast {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Widening of every window, relative to the magnitudes that compute it: far
// above the rounding of the extended values to double and of the few double
// operations on them, far below anything that would let many values in. The
// absolute part covers values rounded to subnormal doubles.
constexpr double kSlack = 0x1p-40;
constexpr double kTinySlack = 1e-300;

int SignCode(char c) {
  switch (c) {
    case '+':
      return 0;
    case '-':
      return 1;
    case '*':
      return 2;
    default:  // the walk divides at any other sign
      return 3;
  }
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

FastOrderSearch::Parsed FastOrderSearch::Parse(const std::string& expression, int k) {
  // The same reading as EvaluateOrder: a leading minus gets a 0 before it,
  // and the text is cut at every non-digit into numbers of 1 to 9 digits.
  const bool zeroAdded = !expression.empty() && expression[0] == '-';
  std::array<std::int32_t, MaxOperands> numbers{};
  int n = 0;
  signs_ = RowSigns{1} << 2;  // sign 1, before the numbers, is the leading minus
  std::size_t x = zeroAdded ? 1 : 0;
  while (true) {
    const std::size_t start = x;
    std::int32_t value = 0;
    while (x < expression.size() && IsDecimalDigit(expression[x])) {
      if (x - start == 9) return Parsed::Malformed;
      value = value * 10 + (expression[x] - '0');
      ++x;
    }
    if (x == start) return Parsed::Malformed;
    if (n == MaxSigns) return Parsed::TooLong;
    numbers[static_cast<std::size_t>(n++)] = value;
    if (x == expression.size()) break;
    signs_ |= static_cast<RowSigns>(SignCode(expression[x])) << (2 * (n + 1));
    ++x;
  }
  if (n + (zeroAdded ? 1 : 0) != k + 1) return Parsed::Malformed;
  tables_.UseNumbers(numbers, n);
  return Parsed::Ok;
}

FastOrderSearch::Result FastOrderSearch::FirstHit(SearchState& state, SearchHost& host, int k) {
  Result result;
  if (k < 1 || k > MaxSigns) return result;
  const Parsed parsed = Parse(state.Expression, k);
  if (parsed != Parsed::Ok) {
    result.unsupported = parsed == Parsed::TooLong;
    return result;
  }
  state_ = &state;
  host_ = &host;
  target_ = static_cast<long double>(state.Target);
  stopped_ = false;
  found_ = false;
  best_ = 0;

  // The hit test |v - Target| < HitTolerance, widened.
  const auto tolerance = static_cast<double>(HitTolerance);
  const auto target = static_cast<double>(state.Target);
  const int n = tables_.NumberCount();
  const bool zeroAdded = n == k;  // k + 1 operands, one of them the added 0
  Search(zeroAdded ? 0 : 1, n, Around(target - tolerance, target + tolerance, target), 0);

  result.stopped = stopped_;
  if (!stopped_ && found_) {
    result.hit = true;
    result.order = UnpackOrder(best_, k);
  }
  state_ = nullptr;
  host_ = nullptr;
  return result;
}

void FastOrderSearch::Pace() {
  work_ += tables_.TakeWork();
  if (work_ < kPumpInterval) return;
  work_ = 0;
  host_->PumpEvents();
  if (!state_->Running) stopped_ = true;
}

FastOrderSearch::Window FastOrderSearch::Around(double a, double b, double scale) {
  if (std::isnan(a) || std::isnan(b)) return Window{-kInfinity, kInfinity};
  const double low = std::min(a, b);
  const double high = std::max(a, b);
  const double slack = (std::fabs(low) + std::fabs(high) + std::fabs(scale)) * kSlack + kTinySlack;
  const Window window{low - slack, high + slack};
  if (!(window.lo <= window.hi)) return Window{-kInfinity, kInfinity};
  return window;
}

void FastOrderSearch::Search(int i, int j, Window window, int depth) {
  constexpr Window kEverything{-kInfinity, kInfinity};
  for (int g = i + 1; g <= j; ++g) {
    // Read the side with fewer operands from the tables; search the other.
    bool knownLeft = g - i <= j - g + 1;
    if (!tables_.Kept(knownLeft ? i : g, knownLeft ? g - 1 : j)) knownLeft = !knownLeft;
    const int ki = knownLeft ? i : g;
    const int kj = knownLeft ? g - 1 : j;
    const int ui = knownLeft ? g : i;
    const int uj = knownLeft ? j : g - 1;
    const int op = SignAt(signs_, g);
    const ValueSpan known = tables_.Values(ki, kj, signs_);
    const bool unknownKept = tables_.Kept(ui, uj);
    const ValueSpan unknown = unknownKept ? tables_.Values(ui, uj, signs_) : ValueSpan{};
    work_ += known.size;
    for (std::uint32_t t = 0; t < known.size; ++t) {
      const double u = known.approx[t];  // zero exactly when the value is
      // The window the unknown side x must reach for (op) to land in window.
      Window inner = kEverything;
      switch (op) {
        case 0:  // u + x or x + u
          inner = Around(window.lo - u, window.hi - u, u);
          break;
        case 1:  // u - x, or x - u
          inner = knownLeft ? Around(u - window.hi, u - window.lo, u)
                            : Around(window.lo + u, window.hi + u, u);
          break;
        case 2:  // u * x or x * u
          if (u != 0.0) {
            const double r = 1.0 / u;
            inner = Around(window.lo * r, window.hi * r, 0.0);
          } else if (window.lo > 0.0 || window.hi < 0.0) {
            continue;  // the product is zero
          }
          break;
        default:
          if (!knownLeft) {  // x / u
            if (u == 0.0) continue;
            inner = Around(window.lo * u, window.hi * u, 0.0);
          } else if (u == 0.0) {  // 0 / x
            if (window.lo > 0.0 || window.hi < 0.0) continue;
          } else if (window.lo > 0.0 || window.hi < 0.0) {  // u / x
            inner = Around(u / window.lo, u / window.hi, 0.0);
          }  // else x lies beyond u / lo and u / hi, on either side
          break;
      }
      chain_[static_cast<std::size_t>(depth)] =
          Frame{op, !knownLeft, known.values + t, known.keys + t, kj - ki};
      if (unknownKept) {
        Scan(unknown, uj - ui, inner, depth + 1);
      } else {
        Search(ui, uj, inner, depth + 1);
        if (stopped_) return;
      }
    }
    Pace();
    if (stopped_) return;
  }
}

void FastOrderSearch::Scan(const ValueSpan& span, int signs, Window window, int depth) {
  const double* approx = span.approx;
  const std::uint32_t size = span.size;
  if (size == 0 || window.hi < approx[0] || window.lo > approx[size - 1]) return;
  // First value not below window.lo (branch-free binary search).
  const double* base = approx;
  for (std::uint32_t n = size; n > 1;) {
    const std::uint32_t half = n / 2;
    base = base[half] < window.lo ? base + half : base;
    n -= half;
  }
  auto t = static_cast<std::uint32_t>(base - approx) + (*base < window.lo ? 1U : 0U);
  for (; t < size && approx[t] <= window.hi; ++t) Offer(span.values[t], span.keys[t], signs, depth);
}

void FastOrderSearch::Offer(long double value, OrderKey key, int signs, int depth) {
  // Climb to the whole expression with the walk's own operations.
  for (int d = depth - 1; d >= 0; --d) {
    const Frame& f = chain_[static_cast<std::size_t>(d)];
    const long double left = f.partIsLeft ? value : *f.sibling;
    const long double right = f.partIsLeft ? *f.sibling : value;
    if (!Apply(f.op, left, right, value)) return;
    key = f.partIsLeft ? JoinOrders(key, signs, *f.siblingKey, f.siblingSigns)
                       : JoinOrders(*f.siblingKey, f.siblingSigns, key, signs);
    signs += f.siblingSigns + 1;
  }
  if (std::fabs(value - target_) < HitTolerance && (!found_ || key < best_)) {
    found_ = true;
    best_ = key;
  }
}

}  // namespace numerast
