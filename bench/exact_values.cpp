// numerast-exact-values: the yardstick of exact tables.
//
//   numerast-exact-values DIGITS [--list]
//
// Collects, the plain way, the set of exact values that the expressions
// without a leading minus reach: interval dynamic programming over every
// substring of DIGITS (its value as one number, and every value of a left
// part combined with every value of the right part by each of the four
// signs), in fractions of 64-bit integers in lowest terms, sorted without
// duplicates, on one core. The whole string as one number is left out (a
// plain number is never tried). Prints how many values there are, how many
// of them are positive whole numbers below 2^31, and the time; with --list,
// those whole numbers instead, one per line, ascending, for comparing with
// a table. Shares no code with the engine.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct Value {
  std::int64_t num;
  std::int64_t den;  // positive, in lowest terms with num
};

bool operator<(const Value& a, const Value& b) {
  __extension__ using Wide = __int128;
  return static_cast<Wide>(a.num) * b.den < static_cast<Wide>(b.num) * a.den;
}
bool operator==(const Value& a, const Value& b) { return a.num == b.num && a.den == b.den; }

Value Reduce(std::int64_t num, std::int64_t den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const std::int64_t g = std::gcd(num, den);
  return g > 1 ? Value{num / g, den / g} : Value{num, den};
}

using Set = std::vector<Value>;

void Combine(const Set& left, const Set& right, Set& out) {
  for (const Value& a : left) {
    for (const Value& b : right) {
      out.push_back(Reduce(a.num * b.den + b.num * a.den, a.den * b.den));
      out.push_back(Reduce(a.num * b.den - b.num * a.den, a.den * b.den));
      out.push_back(Reduce(a.num * b.num, a.den * b.den));
      if (b.num != 0) out.push_back(Reduce(a.num * b.den, a.den * b.num));
    }
  }
}

void SortUnique(Set& set) {
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strspn(argv[1], "0123456789") != std::strlen(argv[1]) ||
      std::strlen(argv[1]) < 1 || std::strlen(argv[1]) > 9) {
    std::fputs("usage: numerast-exact-values DIGITS [--list]   (1 to 9 digits)\n", stderr);
    return 2;
  }
  const std::string digits = argv[1];
  const bool list = argc > 2 && std::strcmp(argv[2], "--list") == 0;
  const auto start = std::chrono::steady_clock::now();
  const std::size_t n = digits.size();
  // values[i][j]: the values of the substring of digits i..j.
  std::vector<std::vector<Set>> values(n, std::vector<Set>(n));
  for (std::size_t length = 1; length <= n; ++length) {
    for (std::size_t i = 0; i + length <= n; ++i) {
      const std::size_t j = i + length - 1;
      Set& set = values[i][j];
      const bool whole = length == n;
      if (!whole) set.push_back(Value{std::stoll(digits.substr(i, length)), 1});
      for (std::size_t k = i; k < j; ++k) Combine(values[i][k], values[k + 1][j], set);
      SortUnique(set);
    }
  }
  const Set& all = values[0][n - 1];
  std::vector<std::int64_t> positives;
  for (const Value& v : all) {
    if (v.den == 1 && v.num > 0 && v.num <= 2147483647) positives.push_back(v.num);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (list) {
    for (const std::int64_t t : positives) std::printf("%lld\n", static_cast<long long>(t));
  } else {
    std::printf("values=%zu positive_whole=%zu seconds=%.3f\n", all.size(), positives.size(),
                seconds);
  }
  return 0;
}
