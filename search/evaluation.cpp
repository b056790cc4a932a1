#include "search/evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include "search/fast_orders.h"
#include "search/input_check.h"
#include "search/value_arithmetic.h"

namespace numerast {

namespace {

// 1, 2, ..., k: the signs from left to right.
EvaluationOrder NaturalOrder(int k) {
  EvaluationOrder order{};
  for (int s = 0; s < k; ++s) order[static_cast<std::size_t>(s)] = s + 1;
  return order;
}

// The computation of one order. The working text is the expression, with a
// "0" in front when it starts with a minus, which makes that minus an
// ordinary sign between the added 0 and the first number. The computation
// keeps the values of the operands still present and the parenthesisation
// built so far: a tree whose leaves are the numbers of the working text and
// whose inner nodes are the signs applied. In the walk's 80-bit arithmetic,
// or in exact fractions.
template <class Arithmetic>
class OrderComputation {
 public:
  // Reads expression as k signs between k + 1 numbers of 1 to 9 digits;
  // false when it is not such a text.
  bool Read(const std::string& expression, int k) {
    zeroAdded_ = !expression.empty() && expression[0] == '-';
    text_ = zeroAdded_ ? "0" + expression : expression;
    const std::string_view text = text_;
    int operands = 0;
    std::size_t start = 0;
    for (std::size_t x = 0; x <= text.size(); ++x) {
      if (x < text.size() && IsDecimalDigit(text[x])) continue;
      const std::size_t length = x - start;
      if (operands > k || length == 0 || length > 9) return false;
      const auto t = static_cast<std::size_t>(operands);
      const std::string_view number = text.substr(start, length);
      std::int32_t value = 0;
      for (const char c : number) value = value * 10 + (c - '0');
      values_[t] = Arithmetic::Number(value);
      nodes_[t].number = number;
      present_[t] = operands;
      if (x < text.size()) {
        const std::optional<OperatorCode> sign = OperatorFromSign(text[x]);
        if (!sign) return false;
        signs_[t] = *sign;
      }
      ++operands;
      start = x + 1;
    }
    operands_ = operands;
    used_ = operands;
    return operands == k + 1;
  }

  // Applies, step after step, the signs order names; false when one of
  // them divides by an exact zero, which ends the evaluation without a hit.
  bool Run(const EvaluationOrder& order) {
    const int k = operands_ - 1;
    // places[s]: where, among the operands still present, the left operand
    // of the sign of step s stands; it moves left as operands before it go.
    EvaluationOrder places{};
    for (int s = 0; s < k; ++s)
      places[static_cast<std::size_t>(s)] = order[static_cast<std::size_t>(s)] - 1;
    for (int s = 0; s < k; ++s) {
      const auto step = static_cast<std::size_t>(s);
      const auto place = static_cast<std::size_t>(places[step]);
      if (!Apply(signs_[static_cast<std::size_t>(order[step] - 1)], place,
                 static_cast<std::size_t>(k))) {
        return false;
      }
      for (int later = s + 1; later < k; ++later) {
        if (places[static_cast<std::size_t>(later)] > places[step])
          --places[static_cast<std::size_t>(later)];
      }
    }
    return true;
  }

  typename Arithmetic::Value Value() const { return values_[0]; }

  // The fully parenthesised text of the computation, with the added zero
  // left out.
  std::string Text() const {
    std::string text;
    AppendText(present_[0], text);
    if (zeroAdded_) text.erase(text.find('0'), 1);
    return text;
  }

 private:
  // One node of the parenthesisation: a number of the working text, or a
  // sign applied to two earlier nodes.
  struct Node {
    std::string_view number;  // for a number
    char sign = 0;            // for a sign; 0 for a number
    int left = -1;
    int right = -1;
  };

  // Combines the operands at place and place + 1 into one, at place.
  // k: the signs of the expression.
  bool Apply(OperatorCode sign, std::size_t place, std::size_t k) {
    typename Arithmetic::Value& left = values_[place];
    if (!Arithmetic::Apply(sign, left, values_[place + 1], left)) return false;
    const auto node = static_cast<std::size_t>(used_++);
    nodes_[node] = Node{{}, OperatorSign(sign), present_[place], present_[place + 1]};
    present_[place] = static_cast<int>(node);
    // Close the gap left by the right operand.
    for (std::size_t j = place + 1; j < k; ++j) {
      values_[j] = values_[j + 1];
      present_[j] = present_[j + 1];
    }
    return true;
  }

  void AppendText(int index, std::string& out) const {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    if (node.sign == 0) {
      out += node.number;
      return;
    }
    out += '(';
    AppendText(node.left, out);
    out += node.sign;
    AppendText(node.right, out);
    out += ')';
  }

  std::string text_;
  bool zeroAdded_ = false;
  int operands_ = 0;
  int used_ = 0;                                // nodes
  std::array<OperatorCode, MaxSigns> signs_{};  // signs_[s - 1] is sign s
  std::array<typename Arithmetic::Value, MaxSigns + 1> values_{};
  std::array<int, MaxSigns + 1> present_{};  // the node of each operand still present
  std::array<Node, 2 * MaxSigns + 1> nodes_{};
};

template <class Arithmetic>
void EvaluateOrderWith(SearchState& state, SearchHost& host, const EvaluationOrder& order, int k) {
  if (!state.Running) return;
  if (k < 1 || k > MaxSigns) return;
  OrderComputation<Arithmetic> computation;
  if (!computation.Read(state.Expression, k)) return;  // not an expression of k signs
  if (computation.Run(order) &&
      Arithmetic::Hits(computation.Value(), Arithmetic::Number(state.Target))) {
    host.AddResult(computation.Text());
    host.PumpEvents();
    state.Found = true;
  }
  host.PumpEvents();
}

template <class Arithmetic>
void WalkOrdersWith(SearchState& state, SearchHost& host, int k) {
  if (k < 1 || k > MaxSigns) return;
  EvaluationOrder order = NaturalOrder(k);
  if (k == 1) {
    EvaluateOrderWith<Arithmetic>(state, host, order, 1);
    return;
  }
  long orders = 1;
  for (int f = 2; f <= k; ++f) orders *= f;
  EvaluateOrderWith<Arithmetic>(state, host, order, k);
  for (long n = 1; n < orders; ++n) {
    if (state.Found) return;
    if (host.FullListChecked()) return;
    std::next_permutation(order.begin(), order.begin() + k);
    EvaluateOrderWith<Arithmetic>(state, host, order, k);
  }
}

template <class Arithmetic>
void SearchOrdersWith(SearchState& state, SearchHost& host, int k, OrderSearch kind,
                      BasicFastOrderSearch<Arithmetic>& (*fast)(OrderSearcher&),
                      OrderSearcher& searcher) {
  if (kind == OrderSearch::Walk) {
    WalkOrdersWith<Arithmetic>(state, host, k);
    return;
  }
  // Every evaluation returns at once after a stop: nothing to do.
  if (!state.Running) return;
  if (k < 1 || k > MaxSigns) return;
  // One sign, one order: the walk itself (it never reads the check box).
  if (k == 1) {
    WalkOrdersWith<Arithmetic>(state, host, k);
    return;
  }
  // "Full list": the natural order only.
  if (host.FullListChecked()) {
    EvaluateOrderWith<Arithmetic>(state, host, NaturalOrder(k), k);
    return;
  }
  const auto result = fast(searcher).FirstHit(state, host, k);
  if (result.unsupported) {
    WalkOrdersWith<Arithmetic>(state, host, k);
    return;
  }
  // The listing itself, its pumps and Found are the walk's own.
  if (result.hit) EvaluateOrderWith<Arithmetic>(state, host, result.order, k);
}

}  // namespace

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

ExactOrderSearch& OrderSearcher::Exact() {
  if (!exact_) exact_ = std::make_unique<ExactOrderSearch>();
  return *exact_;
}

void SearchOrders(SearchState& state, SearchHost& host, int k, OrderSearcher& searcher) {
  if (searcher.RunRules().exact) {
    SearchOrdersWith<ExactArithmetic>(
        state, host, k, searcher.Kind(),
        [](OrderSearcher& s) -> ExactOrderSearch& { return s.Exact(); }, searcher);
    return;
  }
  SearchOrdersWith<ExtendedArithmetic>(
      state, host, k, searcher.Kind(),
      [](OrderSearcher& s) -> FastOrderSearch& { return s.Fast(); }, searcher);
}

std::optional<EvaluationOrder> FirstHittingOrder(SearchState& state, SearchHost& host, int k,
                                                 OrderSearcher& searcher) {
  const FastOrderSearch::Result result = searcher.Fast().FirstHit(state, host, k);
  if (!result.hit) return std::nullopt;
  return result.order;
}

void WalkOrders(SearchState& state, SearchHost& host, int k) {
  WalkOrdersWith<ExtendedArithmetic>(state, host, k);
}

void EvaluateOrder(SearchState& state, SearchHost& host, const EvaluationOrder& order, int k) {
  EvaluateOrderWith<ExtendedArithmetic>(state, host, order, k);
}

void ExactEvaluateOrder(SearchState& state, SearchHost& host, const EvaluationOrder& order, int k) {
  EvaluateOrderWith<ExactArithmetic>(state, host, order, k);
}

void ExactWalkOrders(SearchState& state, SearchHost& host, int k) {
  WalkOrdersWith<ExactArithmetic>(state, host, k);
}

std::string HitLine(const std::string& expression, int k, const EvaluationOrder& order,
                    std::int32_t target, bool exact) {
  const auto line = [&](auto arithmetic) {
    using Arithmetic = decltype(arithmetic);
    if (k < 1 || k > MaxSigns) return std::string();
    OrderComputation<Arithmetic> computation;
    if (!computation.Read(expression, k) || !computation.Run(order) ||
        !Arithmetic::Hits(computation.Value(), Arithmetic::Number(target))) {
      return std::string();
    }
    return computation.Text();
  };
  return exact ? line(ExactArithmetic{}) : line(ExtendedArithmetic{});
}

std::optional<Fraction> ExactValue(const std::string& expression, int k,
                                   const EvaluationOrder& order, std::string* text) {
  if (k < 1 || k > MaxSigns) return std::nullopt;
  OrderComputation<ExactArithmetic> computation;
  if (!computation.Read(expression, k) || !computation.Run(order)) return std::nullopt;
  if (text != nullptr) *text = computation.Text();
  return computation.Value();
}

}  // namespace numerast
