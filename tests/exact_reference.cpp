/*
 * Lists, by brute force, the lines that the engine's exact runs are compared with. Cuts of the
 * digits are combined with sign choices into expression texts, and a Walker parses each text once,
 * then replays it under one evaluation order after another in exact rationals. The result keeps
 * the order in which expressions are generated and holds at most one line for each, so both loop
 * orders matter to callers that compare whole lists.
 */
#include "exact_reference.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

#include "rational.h"

namespace numerast::testing {

namespace {

// The index is both the base-4 code of a sign and its bit in rules.signs, so the two must stay in
// step.
constexpr char kSigns[] = "+-*/";

// The line of expression (a leading minus is a sign between an added 0 and
// the first number) under one order, if its exact value is the target.
class Walker {
 public:
  explicit Walker(const std::string& expression) : zeroAdded_(expression[0] == '-') {
    w_ = zeroAdded_ ? "0" + expression : expression;
    std::size_t start = 0;
    // Runs one past the end so that the last number is stored too: '-1*2' becomes '0-1*2', with
    // operands 0, 1, 2 and signs '-', '*'.
    for (std::size_t x = 0; x <= w_.size(); ++x) {
      if (x < w_.size() && w_[x] >= '0' && w_[x] <= '9') continue;
      texts_[operands_] = w_.substr(start, x - start);
      numbers_[operands_] = Rational{std::stoll(texts_[operands_]), 1};
      if (x < w_.size()) signs_[operands_] = w_[x];
      ++operands_;
      start = x + 1;
    }
  }

  std::optional<std::string> LineUnder(const std::vector<int>& order, const Rational& target) {
    // Works on copies, so one Walker can serve every order of its expression.
    std::array<Rational, 11> values = numbers_;
    std::array<std::string, 11> texts = texts_;
    std::size_t present = operands_;
    std::vector<int> places = order;
    for (std::size_t s = 0; s < order.size(); ++s) {
      const auto o = static_cast<std::size_t>(places[s] - 1);
      // The sign is looked up by its original number, the operands by its current place, since
      // only the operands are closed up after a step.
      const char c = signs_[static_cast<std::size_t>(order[s] - 1)];
      switch (c) {
        case '+':
          values[o] = values[o] + values[o + 1];
          break;
        case '-':
          values[o] = values[o] - values[o + 1];
          break;
        case '*':
          values[o] = values[o] * values[o + 1];
          break;
        default:
          // Ends this order only; the caller goes on to the next one.
          if (values[o + 1].IsZero()) return std::nullopt;
          values[o] = values[o] / values[o + 1];
          break;
      }
      texts[o] = "(" + texts[o] + c + texts[o + 1] + ")";
      for (std::size_t j = o + 1; j + 1 < present; ++j) {
        values[j] = values[j + 1];
        texts[j] = texts[j + 1];
      }
      --present;
      // Signs right of the applied one move one place left. For '1-2-3' in order (1, 2), sign 2
      // then acts at place 1, on -1 and 3.
      for (std::size_t later = s + 1; later < order.size(); ++later) {
        if (places[later] > static_cast<int>(o) + 1) --places[later];
      }
    }
    if (!(values[0] == target)) return std::nullopt;
    std::string line = texts[0];
    // Operands stay in left-to-right order, so the first '0' is the added one: '(0-10)' becomes
    // '(-10)'.
    if (zeroAdded_) line.erase(line.find('0'), 1);
    return line;
  }

 private:
  bool zeroAdded_;
  std::string w_;
  std::size_t operands_ = 0;
  std::array<Rational, 11> numbers_{};
  std::array<std::string, 11> texts_;
  std::array<char, 11> signs_{};
};

}  // namespace

std::vector<std::string> ReferenceNumbers(const std::string& digits, unsigned mask) {
  std::vector<std::string> numbers{std::string(1, digits[0])};
  for (std::size_t d = 1; d < digits.size(); ++d) {
    if (((mask >> (d - 1)) & 1U) != 0) numbers.emplace_back();
    numbers.back() += digits[d];
  }
  return numbers;
}

std::vector<std::string> ReferenceExpressions(const std::string& digits,
                                              const ReferenceRules& rules) {
  std::vector<std::string> expressions;
  const std::size_t n = digits.size();
  for (unsigned mask = 0; mask < (1U << (n - 1)); ++mask) {
    // The numbers, and the signs between them in base 4, the leading one
    // (+ or -) changing fastest.
    const std::vector<std::string> numbers = ReferenceNumbers(digits, mask);
    const std::size_t slots = numbers.size();
    for (unsigned c = 0; c < (1U << (2 * slots)); ++c) {
      const unsigned lead = c & 3U;
      // The leading minus depends on leadingMinus alone, not on the signs mask.
      if (lead >= 2 || (lead == 1 && !rules.leadingMinus)) continue;
      std::string expression = lead == 1 ? "-" : "";
      bool allowed = true;
      for (std::size_t t = 0; t < slots; ++t) {
        if (t > 0) {
          const unsigned code = (c >> (2 * t)) & 3U;
          allowed = allowed && ((rules.signs >> code) & 1U) != 0;
          expression += kSigns[code];
        }
        expression += numbers[t];
      }
      // A plain number has no sign: it is not tried.
      if (allowed && (slots > 1 || lead == 1)) expressions.push_back(expression);
    }
  }
  return expressions;
}

std::vector<std::string> ExactReferenceRun(const std::string& digits, std::int32_t target,
                                           const ReferenceRules& rules) {
  std::vector<std::string> lines;
  const Rational goal{target, 1};
  for (const std::string& expression : ReferenceExpressions(digits, rules)) {
    // All four signs sort below '0' in ASCII; a leading minus counts, as it does in Walker.
    const auto k = static_cast<std::size_t>(
        std::count_if(expression.begin(), expression.end(), [](char c) { return c < '0'; }));
    std::vector<int> order(k);
    std::iota(order.begin(), order.end(), 1);
    Walker walker(expression);
    do {
      if (const auto line = walker.LineUnder(order, goal)) {
        lines.push_back(*line);
        // The orders start sorted and advance lexicographically, so this keeps the first that
        // hits.
        break;
      }
    } while (!rules.fullList && std::next_permutation(order.begin(), order.end()));
  }
  return lines;
}

}  // namespace numerast::testing
