#include "search/evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "search/exact_orders.h"
#include "search/fast_orders.h"

namespace numerast {

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// One node of the parenthesisation an order builds: a number of the working
// text, or a sign applied to two earlier nodes.
struct Node {
  std::string_view number;  // for a number
  char sign = 0;            // for a sign; 0 for a number
  int left = -1;
  int right = -1;
};

void AppendText(const std::array<Node, 2 * MaxSigns + 1>& nodes, int index, std::string& out) {
  const Node& node = nodes[static_cast<std::size_t>(index)];
  if (node.sign == 0) {
    out += node.number;
    return;
  }
  out += '(';
  AppendText(nodes, node.left, out);
  out += node.sign;
  AppendText(nodes, node.right, out);
  out += ')';
}

// 1, 2, ..., k: the signs from left to right.
EvaluationOrder NaturalOrder(int k) {
  EvaluationOrder order{};
  for (int s = 0; s < k; ++s) order[static_cast<std::size_t>(s)] = s + 1;
  return order;
}

}  // namespace

char OperatorSign(OperatorCode code) {
  constexpr char kSigns[4] = {'+', '-', '*', '/'};
  return kSigns[static_cast<std::size_t>(code)];
}

OrderSearcher::OrderSearcher(OrderSearch kind, Rules rules) : kind_(kind), rules_(rules) {}

OrderSearcher::~OrderSearcher() = default;

FastOrderSearch& OrderSearcher::Fast() {
  if (!fast_) fast_ = std::make_unique<FastOrderSearch>();
  return *fast_;
}

void TryExpression(SearchState& state, SearchHost& host, std::string_view expression, int k,
                   OrderSearcher& searcher) {
  state.Expression.assign(expression);
  state.Found = false;
  if (k == 0) return;
  SearchOrders(state, host, k, searcher);
}

void TryExpression(SearchState& state, SearchHost& host, std::string_view expression, int k) {
  OrderSearcher searcher;
  TryExpression(state, host, expression, k, searcher);
}

void SearchOrders(SearchState& state, SearchHost& host, int k, OrderSearcher& searcher) {
  if (searcher.RunRules().exact) {
    ExactWalkOrders(state, host, k);
    return;
  }
  if (searcher.Kind() == OrderSearch::Walk) {
    WalkOrders(state, host, k);
    return;
  }
  // Every evaluation returns at once after a stop: nothing to do.
  if (!state.Running) return;
  if (k < 1 || k > MaxSigns) return;
  // One sign, one order: the walk itself (it never reads the check box).
  if (k == 1) {
    WalkOrders(state, host, k);
    return;
  }
  // "Full list": the natural order only.
  if (host.FullListChecked()) {
    EvaluateOrder(state, host, NaturalOrder(k), k);
    return;
  }
  const FastOrderSearch::Result result = searcher.Fast().FirstHit(state, host, k);
  if (result.unsupported) {
    WalkOrders(state, host, k);
    return;
  }
  // The listing itself, its pumps and Found are the walk's own.
  if (result.hit) EvaluateOrder(state, host, result.order, k);
}

void SearchOrders(SearchState& state, SearchHost& host, int k) {
  OrderSearcher searcher;
  SearchOrders(state, host, k, searcher);
}

void WalkOrders(SearchState& state, SearchHost& host, int k) {
  if (k < 1 || k > MaxSigns) return;
  EvaluationOrder order = NaturalOrder(k);
  if (k == 1) {
    EvaluateOrder(state, host, order, 1);
    return;
  }
  long orders = 1;
  for (int f = 2; f <= k; ++f) orders *= f;
  EvaluateOrder(state, host, order, k);
  for (long n = 1; n < orders; ++n) {
    if (state.Found) return;
    if (host.FullListChecked()) return;
    std::next_permutation(order.begin(), order.begin() + k);
    EvaluateOrder(state, host, order, k);
  }
}

void EvaluateOrder(SearchState& state, SearchHost& host, const EvaluationOrder& order, int k) {
  if (!state.Running) return;
  if (k < 1 || k > MaxSigns) return;

  // Step s applies sign a[s]; q[s] is the place, among the operands still
  // present, of that sign's left operand (0-based here).
  const EvaluationOrder& a = order;
  EvaluationOrder q{};
  for (int s = 0; s < k; ++s)
    q[static_cast<std::size_t>(s)] = order[static_cast<std::size_t>(s)] - 1;

  // A leading minus becomes an ordinary sign between an added 0 and the first number.
  const bool ZeroAdded = !state.Expression.empty() && state.Expression[0] == '-';
  const std::string w = ZeroAdded ? "0" + state.Expression : state.Expression;

  // Cut the working text at its signs into k + 1 numbers of at most 9 digits.
  std::array<char, MaxSigns + 1> signs{};
  std::array<Extended, MaxSigns + 1> v{};
  std::array<Node, 2 * MaxSigns + 1> nodes{};
  std::array<int, MaxSigns + 1> at{};  // node of each operand still present
  int operands = 0;
  std::size_t start = 0;
  for (std::size_t x = 0; x <= w.size(); ++x) {
    if (x < w.size() && IsDecimalDigit(w[x])) continue;
    const std::size_t length = x - start;
    if (operands > k || length == 0 || length > 9) return;  // not an expression of k signs
    const std::string_view text = std::string_view(w).substr(start, length);
    std::int32_t value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    const auto t = static_cast<std::size_t>(operands);
    v[t] = static_cast<Extended>(value);
    nodes[t].number = text;
    at[t] = operands;
    if (x < w.size()) {
      if (w[x] != '+' && w[x] != '-' && w[x] != '*' && w[x] != '/') return;
      signs[t] = w[x];
    }
    ++operands;
    start = x + 1;
  }
  if (operands != k + 1) return;

  int used = k + 1;
  bool divided_by_zero = false;
  for (int s = 0; s < k && !divided_by_zero; ++s) {
    const char c = signs[static_cast<std::size_t>(a[static_cast<std::size_t>(s)] - 1)];
    const auto o = static_cast<std::size_t>(q[static_cast<std::size_t>(s)]);
    switch (c) {
      case '+':
        v[o] = v[o] + v[o + 1];
        break;
      case '-':
        v[o] = v[o] - v[o + 1];
        break;
      case '*':
        v[o] = v[o] * v[o + 1];
        break;
      default:
        // Only an exact zero (negative zero included) is refused as a divisor.
        if (v[o + 1] == 0.0L) {
          divided_by_zero = true;
          continue;
        }
        v[o] = v[o] / v[o + 1];
        break;
    }
    const auto node = static_cast<std::size_t>(used++);
    nodes[node] = Node{{}, c, at[o], at[o + 1]};
    at[o] = static_cast<int>(node);
    for (std::size_t j = o + 1; j < static_cast<std::size_t>(k); ++j) {
      v[j] = v[j + 1];
      at[j] = at[j + 1];
    }
    for (int j = s + 1; j < k; ++j) {
      if (q[static_cast<std::size_t>(j)] > static_cast<int>(o)) --q[static_cast<std::size_t>(j)];
    }
  }

  if (!divided_by_zero && std::fabs(v[0] - static_cast<Extended>(state.Target)) < HitTolerance) {
    std::string text;
    AppendText(nodes, at[0], text);
    if (ZeroAdded) text.erase(text.find('0'), 1);
    host.AddResult(text);
    host.PumpEvents();
    state.Found = true;
  }
  host.PumpEvents();
}

}  // namespace numerast
