// numerast-text-walk: the order walk in its plainest form, as a yardstick.
//
//   numerast-text-walk DIGITS TARGET
//
// Lists the same lines as `numerast-solve DIGITS TARGET`, found the
// straightforward way: every order of every expression is evaluated from the
// expression's text, and every step builds the text of its result by string
// concatenation ("(" + left + sign + right + ")"), whether or not the order
// hits. Nothing is shared between orders or expressions. The program's own
// walk (numerast-solve --walk) evaluates the same orders but builds a text
// only for a hit, which makes it a few times faster; this one shows what the
// plain walk costs. It shares no code with the engine, so that tools/bench.sh
// can also compare its lines with the fast search's as an independent check.
//
// Input is not checked beyond what the benchmark gives it: 1 to 9 digits and
// a target in 32 bits.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long double kTolerance = 1e-5L;

struct Walk {
  std::int32_t target = 0;
  std::string expression;
  bool found = false;

  // One order (entries 1..k name the sign applied at each step).
  void Evaluate(const std::array<int, 11>& order, int k) {
    std::array<int, 11> q = order;
    const bool zeroAdded = expression[0] == '-';
    const std::string w = zeroAdded ? "0" + expression : expression;
    // Boundaries: 0, the place (1-based) of every sign, one past the end.
    std::array<std::size_t, 12> b{};
    int bounds = 0;
    for (std::size_t x = 1; x <= w.size() + 1; ++x) {
      if (x > w.size() || w[x - 1] < '0' || w[x - 1] > '9')
        b[static_cast<std::size_t>(++bounds)] = x;
    }
    std::array<long double, 12> v{};
    std::array<std::string, 12> t;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(k) + 1; ++i) {
      t[i] = w.substr(b[i - 1], b[i] - b[i - 1] - 1);
      v[i] = static_cast<long double>(std::strtol(t[i].c_str(), nullptr, 10));
    }
    for (int s = 1; s <= k; ++s) {
      const auto ss = static_cast<std::size_t>(s);
      const char c = w[b[static_cast<std::size_t>(order[ss])] - 1];
      const auto o = static_cast<std::size_t>(q[ss]);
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
          if (v[o + 1] == 0.0L) return;
          v[o] = v[o] / v[o + 1];
          break;
      }
      t[o] = "(" + t[o] + c + t[o + 1] + ")";
      for (std::size_t j = o + 1; j <= static_cast<std::size_t>(k); ++j) {
        v[j] = v[j + 1];
        t[j] = t[j + 1];
      }
      for (std::size_t j = ss + 1; j <= static_cast<std::size_t>(k); ++j) {
        if (q[j] > static_cast<int>(o)) --q[j];
      }
    }
    if (std::fabs(v[1] - static_cast<long double>(target)) < kTolerance) {
      if (zeroAdded) t[1].erase(t[1].find('0'), 1);
      std::puts(t[1].c_str());
      found = true;
    }
  }

  // Every order in lexicographic order until one hits.
  void SearchOrders(int k) {
    std::array<int, 11> order{};
    for (int s = 1; s <= k; ++s) order[static_cast<std::size_t>(s)] = s;
    long orders = 1;
    for (int f = 2; f <= k; ++f) orders *= f;
    Evaluate(order, k);
    for (long n = 1; n < orders && !found; ++n) {
      std::next_permutation(order.begin() + 1, order.begin() + k + 1);
      Evaluate(order, k);
    }
  }

  void Try(const std::string& text, int k) {
    expression = text;
    found = false;
    if (k > 0) SearchOrders(k);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: numerast-text-walk DIGITS TARGET\n", stderr);
    return 2;
  }
  const std::string digits = argv[1];
  Walk walk;
  walk.target = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));
  const auto n = static_cast<int>(digits.size());
  constexpr char kSigns[4] = {'+', '-', '*', '/'};
  for (int m = 0; m < 1 << (n - 1); ++m) {
    // ' ' before the first digit and at every cut gap: the sign slots.
    std::string work(1, ' ');
    work += digits[0];
    for (int i = 1; i < n; ++i) {
      if ((m >> (i - 1)) & 1) work += ' ';
      work += digits[static_cast<std::size_t>(i)];
    }
    std::array<std::size_t, 9> slots{};
    int p = 0;
    for (std::size_t i = 0; i < work.size(); ++i) {
      if (work[i] == ' ') slots[static_cast<std::size_t>(p++)] = i;
    }
    for (long c = 0; c < 1L << (2 * p); ++c) {
      for (int j = 0; j < p; ++j)
        work[slots[static_cast<std::size_t>(j)]] = kSigns[(c >> (2 * j)) & 3];
      if (work[0] == '+') walk.Try(work.substr(1), p - 1);
      if (work[0] == '-') walk.Try(work, p);
    }
  }
  return 0;
}
