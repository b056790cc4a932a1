// The walk's own computation of one evaluation order, in either arithmetic,
// for the walk (search/walk/evaluation.cpp) and for the searches that list
// what it would list (search/fast/order_search.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/arithmetic/value_arithmetic.h"
#include "search/evaluation.h"
#include "search/input_check.h"

namespace numerast::walk {

// 1, 2, ..., k: the signs from left to right.
inline EvaluationOrder NaturalOrder(int k) {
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

}  // namespace numerast::walk
