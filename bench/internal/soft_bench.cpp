// Google Benchmark timings of the software extended type (the type of the
// page, arm64 and Windows): a whole quotient and its 128-by-64-bit step,
// then the other operations and the conversions, each per operation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "search/arithmetic/soft_extended.h"
#include "search/arithmetic/wide_unsigned.h"

namespace {

using numerast::SoftExtended;
namespace wide = numerast::wide;

// Each table below has this many entries and each iteration goes through one whole table, so
// SetItemsProcessed multiplies by it to give rates per operation.
constexpr std::size_t kCount = 4096;

// Quotients as the engine makes them: of numbers and of other quotients.
std::vector<SoftExtended> Operands(std::uint64_t seed) {
  // The fixed seed repeats the same operands on each run, so timings of two builds compare equal
  // work.
  std::mt19937_64 random(seed);
  std::vector<SoftExtended> values;
  for (std::size_t i = 0; i < kCount; ++i) {
    // Adding 1 keeps a in 1 to 1000000000 and b in 1 to 1000, so no operand and no divisor is
    // zero.
    const auto a = static_cast<std::int64_t>(random() % 1000000000U) + 1;
    const auto b = static_cast<std::int64_t>(random() % 1000U) + 1;
    // Even places hold a itself, odd places a / b, such as 7 / 2 = 3.5. Two tables paired by index
    // thus meet number with number and quotient with quotient, never mixed.
    values.push_back(i % 2 == 0 ? SoftExtended(a) : SoftExtended(a) / SoftExtended(b));
  }
  return values;
}

// One operation on each of kCount pairs of operands, per iteration.
template <class Operation>
void OverPairs(benchmark::State& state, Operation operation) {
  // Different seeds, so that x and y are not simply the same value in every pair.
  const std::vector<SoftExtended> a = Operands(1);
  const std::vector<SoftExtended> b = Operands(2);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(operation(a[i], b[i]));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCount));
}

void BM_SoftQuotient(benchmark::State& state) {
  OverPairs(state, [](SoftExtended x, SoftExtended y) { return x / y; });
}
BENCHMARK(BM_SoftQuotient);
// The same quotients, each divisor made ready beforehand (as where many
// values are divided by one): the reciprocal's cost left out.
void BM_SoftQuotientByReadyDivisor(benchmark::State& state) {
  const std::vector<SoftExtended> a = Operands(1);
  std::vector<numerast::SoftDivisor> b;
  // Same seeds and order as in BM_SoftQuotient, so a[i] meets the same divisor in both and the two
  // timings compare directly.
  for (const SoftExtended x : Operands(2)) b.emplace_back(x);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(a[i] / b[i]);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCount));
}
BENCHMARK(BM_SoftQuotientByReadyDivisor);
void BM_SoftProduct(benchmark::State& state) {
  OverPairs(state, [](SoftExtended x, SoftExtended y) { return x * y; });
}
BENCHMARK(BM_SoftProduct);
void BM_SoftSum(benchmark::State& state) {
  OverPairs(state, [](SoftExtended x, SoftExtended y) { return x + y; });
}
BENCHMARK(BM_SoftSum);
void BM_SoftToDouble(benchmark::State& state) {
  OverPairs(state, [](SoftExtended x, SoftExtended) { return static_cast<double>(x); });
}
BENCHMARK(BM_SoftToDouble);

void BM_SoftFromDouble(benchmark::State& state) {
  const std::vector<SoftExtended> a = Operands(1);
  std::vector<double> values;
  // Converted before the timed loop, so only the way from double back to SoftExtended is measured.
  for (const SoftExtended x : a) values.push_back(static_cast<double>(x));
  for (auto _ : state) {
    for (const double x : values) benchmark::DoNotOptimize(SoftExtended(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCount));
}
BENCHMARK(BM_SoftFromDouble);

void BM_SoftFromInteger(benchmark::State& state) {
  std::mt19937_64 random(4);
  std::vector<std::int64_t> values;
  for (std::size_t i = 0; i < kCount; ++i) {
    // Gives -1000000000 to 999999999: a remainder of 0 becomes -1000000000. Unlike Operands, this
    // covers negative numbers and can give zero.
    values.push_back(static_cast<std::int64_t>(random() % 2000000000U) - 1000000000);
  }
  for (auto _ : state) {
    for (const std::int64_t x : values) benchmark::DoNotOptimize(SoftExtended(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCount));
}
BENCHMARK(BM_SoftFromInteger);

// A dividend hi * 2^64 + lo and its divisor d. Divisions() keeps hi below d, so the quotient fits
// in 64 bits.
struct Division {
  std::uint64_t hi;
  std::uint64_t lo;
  std::uint64_t d;
};

std::vector<Division> Divisions() {
  std::mt19937_64 random(3);
  std::vector<Division> divisions;
  for (std::size_t i = 0; i < kCount; ++i) {
    // Setting the top bit makes d at least 2^63, so the remainder below never divides by zero.
    const std::uint64_t d = random() | (std::uint64_t{1} << 63);
    // hi is at most d - 1. In decimal digits, 49 / 5 = 9 fits one digit, while 50 / 5 = 10, with
    // hi equal to d, does not. The braces also fix the order of the draws, hi before lo.
    divisions.push_back(Division{random() % d, random(), d});
  }
  return divisions;
}

// Taking the routine as a template argument lets the compiler inline it into the timed loop.
template <wide::QuotientRemainder (*kDivide)(std::uint64_t, std::uint64_t, std::uint64_t)>
void BM_WideDivision(benchmark::State& state) {
  const std::vector<Division> divisions = Divisions();
  for (auto _ : state) {
    for (const Division& x : divisions) benchmark::DoNotOptimize(kDivide(x.hi, x.lo, x.d));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCount));
}
BENCHMARK(BM_WideDivision<wide::Divide>)->Name("BM_WideDivide");

// The reciprocal of a divisor, and a division by one made beforehand.
void BM_WideReciprocal(benchmark::State& state) {
  const std::vector<Division> divisions = Divisions();
  for (auto _ : state) {
    for (const Division& x : divisions) benchmark::DoNotOptimize(wide::Reciprocal(x.d));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCount));
}
BENCHMARK(BM_WideReciprocal);
void BM_WideDivideByReciprocal(benchmark::State& state) {
  const std::vector<Division> divisions = Divisions();
  std::vector<std::uint64_t> reciprocals;
  // reciprocals[i] belongs to divisions[i].d, so the timed loop must use one index for both.
  for (const Division& x : divisions) reciprocals.push_back(wide::Reciprocal(x.d));
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) {
      const Division& x = divisions[i];
      benchmark::DoNotOptimize(wide::DivideByReciprocal(x.hi, x.lo, x.d, reciprocals[i]));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCount));
}
BENCHMARK(BM_WideDivideByReciprocal);

}  // namespace
