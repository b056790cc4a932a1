// Google Benchmark timings of the software extended type's division (the
// type of the page, arm64 and Windows): a whole quotient, and its 128-by-64
// bit step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "search/arithmetic/soft_extended.h"
#include "search/arithmetic/wide_unsigned.h"

namespace {

using numerast::SoftExtended;
namespace wide = numerast::wide;

// Length of each input table and so the operations per iteration; SetItemsProcessed multiplies by
// it to give rates per operation.
constexpr std::size_t kCount = 4096;

// Quotients as the engine makes them: of numbers and of other quotients.
std::vector<SoftExtended> Operands(std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<SoftExtended> values;
  for (std::size_t i = 0; i < kCount; ++i) {
    const auto a = static_cast<std::int64_t>(random() % 1000000000U) + 1;
    // From 1 to 1000, never 0. It is drawn at even places too, where it goes unused, so each entry
    // takes two draws.
    const auto b = static_cast<std::int64_t>(random() % 1000U) + 1;
    values.push_back(i % 2 == 0 ? SoftExtended(a) : SoftExtended(a) / SoftExtended(b));
  }
  return values;
}

void BM_SoftQuotient(benchmark::State& state) {
  // a[i] and b[i] share the parity of i, so plain numbers are divided by plain numbers and
  // quotients by quotients.
  const std::vector<SoftExtended> a = Operands(1);
  const std::vector<SoftExtended> b = Operands(2);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(a[i] / b[i]);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCount));
}
BENCHMARK(BM_SoftQuotient);

struct Division {
  std::uint64_t hi;
  std::uint64_t lo;
  std::uint64_t d;
};

std::vector<Division> Divisions() {
  std::mt19937_64 random(3);
  std::vector<Division> divisions;
  for (std::size_t i = 0; i < kCount; ++i) {
    // The top bit keeps d nonzero for the remainder taken next.
    const std::uint64_t d = random() | (std::uint64_t{1} << 63);
    // With hi below d the quotient stays under 2^64: even hi = d - 1 with the largest lo gives
    // 2^64 - 1.
    divisions.push_back(Division{random() % d, random(), d});
  }
  return divisions;
}

// kDivide is a compile-time constant, which lets the compiler inline it into the timed loop.
template <wide::QuotientRemainder (*kDivide)(std::uint64_t, std::uint64_t, std::uint64_t)>
void BM_WideDivision(benchmark::State& state) {
  const std::vector<Division> divisions = Divisions();
  for (auto _ : state) {
    for (const Division& x : divisions) benchmark::DoNotOptimize(kDivide(x.hi, x.lo, x.d));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCount));
}
BENCHMARK(BM_WideDivision<wide::Divide>)->Name("BM_WideDivide");

}  // namespace
