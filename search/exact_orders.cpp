/*
 * Evaluates an expression in exact fractions under a chosen order of its signs, and walks the
 * orders until one gives exactly the target. The walk hands each order to the evaluation, which
 * splits the text into numbers and signs and folds neighbouring operands together until one is
 * left. The line is built alongside the value, and a hit reaches the walk through state.Found.
 */
#include "search/exact_orders.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "search/value_arithmetic.h"

namespace numerast {

namespace {

// The default stands for '/' alone, since ExactValue turns away other characters before any sign
// is applied.
int SignCode(char c) {
  switch (c) {
    case '+':
      return 0;
    case '-':
      return 1;
    case '*':
      return 2;
    default:
      return 3;
  }
}

}  // namespace

std::optional<Fraction> ExactValue(std::string_view expression, int k, const EvaluationOrder& order,
                                   std::string* text) {
  if (k < 1 || k > MaxSigns) return std::nullopt;
  // A leading minus becomes an ordinary sign between an added 0 and the
  // first number.
  const bool zeroAdded = !expression.empty() && expression[0] == '-';
  const std::string w = zeroAdded ? "0" + std::string(expression) : std::string(expression);
  std::array<Fraction, MaxSigns + 1> values{};
  std::array<std::string, MaxSigns + 1> texts;
  std::array<char, MaxSigns> signs{};
  int operands = 0;
  std::size_t start = 0;
  // x runs one past the end so that the last number is closed too: in "1+23", x = 1 closes 1 and x
  // = 4 closes 23.
  for (std::size_t x = 0; x <= w.size(); ++x) {
    if (x < w.size() && w[x] >= '0' && w[x] <= '9') continue;
    const std::size_t length = x - start;
    if (operands > k || length == 0 || length > 9) return std::nullopt;
    const auto t = static_cast<std::size_t>(operands);
    std::int64_t number = 0;
    for (std::size_t d = start; d < x; ++d) number = number * 10 + (w[d] - '0');
    values[t] = Fraction::Whole(number);
    if (text != nullptr) texts[t] = w.substr(start, length);
    if (x < w.size()) {
      if (w[x] != '+' && w[x] != '-' && w[x] != '*' && w[x] != '/') return std::nullopt;
      signs[t] = w[x];
    }
    ++operands;
    start = x + 1;
  }
  if (operands != k + 1) return std::nullopt;

  // places[s]: where, among the operands still present, the left operand of
  // step s stands.
  EvaluationOrder places = order;
  for (int s = 0; s < k; ++s) --places[static_cast<std::size_t>(s)];
  int present = k + 1;
  for (int s = 0; s < k; ++s) {
    // signs is never compacted, so it is indexed by order, while values and texts shrink and need
    // places.
    const char c = signs[static_cast<std::size_t>(order[static_cast<std::size_t>(s)] - 1)];
    const auto o = static_cast<std::size_t>(places[static_cast<std::size_t>(s)]);
    if (!ExactArithmetic::Apply(SignCode(c), values[o], values[o + 1], values[o])) {
      return std::nullopt;
    }
    if (text != nullptr) texts[o] = "(" + texts[o] + c + texts[o + 1] + ")";
    for (std::size_t j = o + 1; j + 1 < static_cast<std::size_t>(present); ++j) {
      values[j] = values[j + 1];
      if (text != nullptr) texts[j] = std::move(texts[j + 1]);
    }
    --present;
    // Operands right of the merged pair have moved one left. With order 1, 3, 2 the places start
    // as 0, 2, 1 and become 1, 0 for the last two steps.
    for (int later = s + 1; later < k; ++later) {
      if (places[static_cast<std::size_t>(later)] > static_cast<int>(o)) {
        --places[static_cast<std::size_t>(later)];
      }
    }
  }
  if (text != nullptr) {
    *text = std::move(texts[0]);
    // The added 0 is the leftmost operand, with only parentheses before it, so the first '0' found
    // is that one: "((0-1)+20)" becomes "((-1)+20)".
    if (zeroAdded) text->erase(text->find('0'), 1);
  }
  return values[0];
}

void ExactEvaluateOrder(SearchState& state, SearchHost& host, const EvaluationOrder& order, int k) {
  if (!state.Running) return;
  std::string text;
  const std::optional<Fraction> value = ExactValue(state.Expression, k, order, &text);
  if (value && *value == Fraction::Whole(state.Target)) {
    host.AddResult(text);
    host.PumpEvents();
    state.Found = true;
  }
  host.PumpEvents();
}

void ExactWalkOrders(SearchState& state, SearchHost& host, int k) {
  if (k < 1 || k > MaxSigns) return;
  EvaluationOrder order{};
  for (int s = 0; s < k; ++s) order[static_cast<std::size_t>(s)] = s + 1;
  ExactEvaluateOrder(state, host, order, k);
  // Starting from ascending order, next_permutation reaches all k! orders and returns false once
  // they are used up.
  while (std::next_permutation(order.begin(), order.begin() + k)) {
    if (state.Found) return;
    if (host.FullListChecked()) return;
    ExactEvaluateOrder(state, host, order, k);
  }
}

}  // namespace numerast
