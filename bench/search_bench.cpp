// Engine timings: whole runs (fast search and walk) and single expressions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "quiet_host.h"
#include "search/candidates.h"
#include "search/order_search.h"
#include "search/search_state.h"

namespace {

using numerast::OrderSearch;

using numerast::bench::QuietHost;

const std::string kDigits = "123456789";

// A whole run over the first state.range(0) digits of 123456789, target 100.
void Run(benchmark::State& bench, OrderSearch search) {
  const auto count = static_cast<std::int32_t>(bench.range(0));
  long lines = 0;
  for (auto _ : bench) {
    numerast::SearchState state;
    state.DigitCount = count;
    state.Target = 100;
    QuietHost host;
    numerast::StartRun(state, host, kDigits, search);
    lines = host.lines;
  }
  bench.counters["lines"] = static_cast<double>(lines);
}

void BM_RunFast(benchmark::State& bench) { Run(bench, OrderSearch::Fast); }
void BM_RunWalk(benchmark::State& bench) { Run(bench, OrderSearch::Walk); }

BENCHMARK(BM_RunFast)->DenseRange(6, 9)->Unit(benchmark::kMillisecond);
// The walk: seven digits take seconds, eight and nine hours.
BENCHMARK(BM_RunWalk)->DenseRange(5, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunWalk)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);

// One long expression (nine numbers and a leading minus) that misses,
// with fresh tables each time (cold) or tables kept from the last time.
void Expression(benchmark::State& bench, bool keepTables) {
  numerast::SearchState state;
  state.Running = true;
  state.Target = 100;
  QuietHost host;
  numerast::OrderSearcher kept;
  for (auto _ : bench) {
    if (keepTables) {
      numerast::TryExpression(state, host, "-1*2-3/4+5*6-7/8+9", 9, kept);
    } else {
      numerast::OrderSearcher fresh;
      numerast::TryExpression(state, host, "-1*2-3/4+5*6-7/8+9", 9, fresh);
    }
  }
}

void BM_LongExpressionCold(benchmark::State& bench) { Expression(bench, false); }
void BM_LongExpressionWarm(benchmark::State& bench) { Expression(bench, true); }

BENCHMARK(BM_LongExpressionCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongExpressionWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
