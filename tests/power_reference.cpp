/*
 * Works out expressions with + - * / ^ in exact GMP fractions, as a reference to compare other
 * results with. PowerExpressions lists the texts, Expression splits one into numbers and signs and
 * evaluates it under a given order of its signs, and each operation goes through Step, which
 * refuses results beyond 64 bits. PowerReferenceTable joins these: it tries every order of every
 * expression and keeps, for each whole target in range, the first order that hits it.
 */
#include "power_reference.h"

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numeric>
#include <utility>

#include "exact_reference.h"

namespace numerast::testing {

namespace {

// PowerExpressions uses a base 5 digit as the index here, so changing the order changes the order
// of the listed expressions.
constexpr char kSigns[] = "+-*/^";  // numbered 0 to 4: the run's order
// Bounds the arrays in Expression: a text may hold at most 11 numbers, counting the 0 added before
// a leading minus.
constexpr std::size_t kMaxOperands = 11;

// The size ignores the sign, so the limit is a magnitude of 2^64 - 1 either way.
bool FitsSixtyFourBits(const mpz_class& z) { return mpz_sizeinbase(z.get_mpz_t(), 2) <= 64; }

bool Fits(const mpq_class& q) {
  return FitsSixtyFourBits(q.get_num()) && FitsSixtyFourBits(q.get_den());
}

// base^exponent for a whole exponent; false where it has no value.
bool Raise(const mpq_class& base, const mpq_class& exponent, mpq_class& result) {
  if (exponent.get_den() != 1) return false;
  const mpz_class& e = exponent.get_num();
  if (e == 0) {
    result = 1;
    return true;
  }
  if (base == 0) {
    if (e < 0) return false;
    result = 0;
    return true;
  }
  const bool odd = mpz_odd_p(e.get_mpz_t()) != 0;
  // Decided before the limit on the exponent, since these powers stay small however large it is:
  // (-1)^1000 is 1.
  if (base == 1 || base == -1) {
    result = base < 0 && odd ? -1 : 1;
    return true;
  }
  // Any other base has a numerator or a denominator of at least 2 (in
  // lowest terms): beyond 64 its 64th power alone needs 65 bits.
  if (abs(e) > 64) return false;
  const unsigned long n = mpz_class(abs(e)).get_ui();
  mpz_class num;
  mpz_class den;
  mpz_pow_ui(num.get_mpz_t(), base.get_num().get_mpz_t(), n);
  mpz_pow_ui(den.get_mpz_t(), base.get_den().get_mpz_t(), n);
  // The base is not 0 here, so the swap cannot put 0 below. (-2)^-3 gives 1/-8, which canonicalize
  // turns into -1/8.
  result = e < 0 ? mpq_class(den, num) : mpq_class(num, den);
  result.canonicalize();
  return true;
}

// left sign right; false where it has no value.
bool Step(char sign, const mpq_class& left, const mpq_class& right, mpq_class& result) {
  switch (sign) {
    case '+':
      result = left + right;
      break;
    case '-':
      result = left - right;
      break;
    case '*':
      result = left * right;
      break;
    case '/':
      if (right == 0) return false;
      result = left / right;
      break;
    default:
      if (!Raise(left, right, result)) return false;
      break;
  }
  return Fits(result);
}

// One expression: its working text (a "0" in front of a leading minus),
// numbers and signs.
class Expression {
 public:
  explicit Expression(const std::string& expression) : zeroAdded_(expression[0] == '-') {
    const std::string w = zeroAdded_ ? "0" + expression : expression;
    std::size_t start = 0;
    // Runs one step past the end so that the last number is stored too. "-12+3" becomes "0-12+3":
    // numbers 0, 12, 3 and signs - and +.
    for (std::size_t x = 0; x <= w.size(); ++x) {
      if (x < w.size() && w[x] >= '0' && w[x] <= '9') continue;
      texts_[operands_] = w.substr(start, x - start);
      numbers_[operands_] = mpq_class(mpz_class(texts_[operands_], 10));
      if (x < w.size()) signs_[operands_] = w[x];
      ++operands_;
      start = x + 1;
    }
  }

  int Signs() const { return static_cast<int>(operands_) - 1; }

  // The value under order; with line, also the line. False where a step has
  // no value.
  bool Evaluate(const std::vector<int>& order, mpq_class& value, std::string* line = nullptr) {
    // Starts from the parsed numbers again, so one object can be evaluated under many orders.
    values_ = numbers_;
    std::array<std::string, kMaxOperands> texts;
    if (line != nullptr) texts = texts_;
    std::size_t present = operands_;
    // order names signs by their first position, counted from 1; places follows them as the row
    // shrinks. For 1+2*3 under order 1, 2: after 1+2 the * moves from place 2 to 1 and takes 3*3 =
    // 9, while its character is still looked up under 2.
    std::vector<int> places = order;
    for (std::size_t s = 0; s < order.size(); ++s) {
      const auto o = static_cast<std::size_t>(places[s] - 1);
      const char c = signs_[static_cast<std::size_t>(order[s] - 1)];
      if (!Step(c, values_[o], values_[o + 1], scratch_)) return false;
      std::swap(values_[o], scratch_);
      if (line != nullptr) texts[o] = "(" + texts[o] + c + texts[o + 1] + ")";
      // Closes the gap by swapping the used right operand to the end, which avoids copying big
      // numbers.
      for (std::size_t j = o + 1; j + 1 < present; ++j) {
        std::swap(values_[j], values_[j + 1]);
        if (line != nullptr) std::swap(texts[j], texts[j + 1]);
      }
      --present;
      for (std::size_t later = s + 1; later < order.size(); ++later) {
        if (places[later] > static_cast<int>(o) + 1) --places[later];
      }
    }
    value = values_[0];
    if (line != nullptr) {
      *line = texts[0];
      // The added 0 is the leftmost operand, so the first '0' in the line is that one: "(0-10)"
      // becomes "(-10)".
      if (zeroAdded_) line->erase(line->find('0'), 1);
    }
    return true;
  }

 private:
  bool zeroAdded_;
  std::size_t operands_ = 0;
  std::array<mpq_class, kMaxOperands> numbers_;
  std::array<std::string, kMaxOperands> texts_;
  std::array<char, kMaxOperands> signs_{};
  std::array<mpq_class, kMaxOperands> values_;
  mpq_class scratch_;
};

}  // namespace

std::vector<std::string> PowerExpressions(const std::string& digits, const PowerRules& rules) {
  std::vector<std::string> expressions;
  const std::size_t n = digits.size();
  // One bit for each gap between digits; digits must not be empty.
  for (unsigned mask = 0; mask < (1U << (n - 1)); ++mask) {
    const std::vector<std::string> numbers = ReferenceNumbers(digits, mask);
    // The signs as a number in base 5, the one in front lowest.
    const std::size_t slots = numbers.size();
    std::size_t combinations = 1;
    for (std::size_t t = 0; t < slots; ++t) combinations *= 5;
    for (std::size_t c = 0; c < combinations; ++c) {
      const std::size_t lead = c % 5;
      if (lead >= 2 || (lead == 1 && !rules.leadingMinus)) continue;
      std::string expression = lead == 1 ? "-" : "";
      bool allowed = true;
      // With two numbers, c = 11 has lead 1 and rest 2, which selects *: "-1*2".
      std::size_t rest = c / 5;
      for (std::size_t t = 0; t < slots; ++t) {
        if (t > 0) {
          const char sign = kSigns[rest % 5];
          rest /= 5;
          allowed = allowed && rules.signs.find(sign) != std::string::npos;
          expression += sign;
        }
        expression += numbers[t];
      }
      // A lone number without a minus is listed only if the rules ask for it.
      if (allowed && (slots > 1 || lead == 1 || rules.uncut)) expressions.push_back(expression);
    }
  }
  return expressions;
}

std::optional<OrderValue> PowerReferenceValue(const std::string& expression,
                                              const std::vector<int>& order) {
  Expression e(expression);
  mpq_class value;
  std::string line;
  if (!e.Evaluate(order, value, &line)) return std::nullopt;
  return OrderValue{value.get_str(), line};
}

std::optional<std::string> PowerReferenceStep(char sign, const std::string& left,
                                              const std::string& right) {
  mpq_class a(left, 10);
  mpq_class b(right, 10);
  // GMP does not reduce a fraction read from text, and the checks on denominators and sizes need
  // lowest terms.
  a.canonicalize();
  b.canonicalize();
  mpq_class result;
  if (!Step(sign, a, b, result)) return std::nullopt;
  return result.get_str();
}

// Compares exact distances to d and to its two neighbours, since a double converts to a fraction
// without rounding. d and both neighbours must be finite.
bool IsNearestDouble(const std::string& value, double d) {
  mpq_class exact(value, 10);
  exact.canonicalize();
  const mpq_class error = abs(exact - mpq_class(d));
  const mpq_class above = abs(exact - mpq_class(std::nextafter(d, HUGE_VAL)));
  const mpq_class below = abs(exact - mpq_class(std::nextafter(d, -HUGE_VAL)));
  if (error > above || error > below) return false;
  if (error < above && error < below) return true;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return (bits & 1U) == 0;  // a tie: the even one
}

PowerTable PowerReferenceTable(const std::string& digits, std::int64_t from, std::int64_t to,
                               const PowerRules& rules) {
  PowerTable table;
  const mpz_class low(std::to_string(from), 10);
  const mpz_class high(std::to_string(to), 10);
  for (const std::string& text : PowerExpressions(digits, rules)) {
    Expression expression(text);
    // The first order that hits each target, for this expression.
    std::map<std::int64_t, std::vector<int>> firsts;
    // Starting sorted makes next_permutation visit every order, in lexicographic order.
    std::vector<int> order(static_cast<std::size_t>(expression.Signs()));
    std::iota(order.begin(), order.end(), 1);
    mpq_class value;
    do {
      // continue jumps to the loop's condition, so the next order is still taken.
      if (!expression.Evaluate(order, value) || value.get_den() != 1) continue;
      const mpz_class& whole = value.get_num();
      if (whole < low || whole > high) continue;
      // emplace leaves an existing entry alone, which keeps the earliest order for a target.
      firsts.emplace(std::stoll(whole.get_str()), order);
    } while (std::next_permutation(order.begin(), order.end()));
    for (auto& [target, first] : firsts) {
      std::string line;
      // Evaluated once more to build the line, which the search skips for speed; this must come
      // before first is moved away.
      expression.Evaluate(first, value, &line);
      table[target].push_back(PowerHit{text, std::move(first), std::move(line)});
    }
  }
  return table;
}

}  // namespace numerast::testing
