#include "cli/parallel_solve.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/collecting_host.h"
#include "cli/split_weight.h"
#include "search/candidates.h"
#include "search/evaluation.h"

namespace numerast {

namespace {

struct Split {
  std::vector<std::string> lines;
  bool done = false;
};

}  // namespace

void SolveInParallel(const SolveSettings& settings, unsigned workers, std::FILE* out,
                     ProgressLine& progress) {
  const auto n = static_cast<std::int32_t>(settings.digits.size());
  const unsigned masks = 1U << (n - 1);

  // Biggest splits first, so that no worker is left with a big one at the end.
  std::vector<unsigned> order(masks);
  for (unsigned m = 0; m < masks; ++m) order[m] = m;
  std::stable_sort(order.begin(), order.end(),
                   [](unsigned a, unsigned b) { return std::popcount(a) > std::popcount(b); });
  double totalWeight = 0.0;
  for (unsigned m = 0; m < masks; ++m) totalWeight += SplitWeight(m, false);

  std::vector<Split> splits(masks);
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<unsigned> next{0};
  double doneWeight = 0.0;  // under mutex

  const auto work = [&] {
    SearchState state;
    state.Digits = settings.digits;
    state.DigitCount = n;
    state.Target = settings.target;
    state.Running = true;
    OrderSearcher searcher(OrderSearch::Fast);
    CollectingHost host(settings.fullList);
    for (unsigned t = next++; t < masks; t = next++) {
      const unsigned mask = order[t];
      host.lines.clear();
      AssignOperators(state, host, BuildCandidate(settings.digits, n, static_cast<GapMask>(mask)),
                      searcher);
      {
        const std::lock_guard<std::mutex> lock(mutex);
        splits[mask].lines = std::move(host.lines);
        splits[mask].done = true;
        doneWeight += SplitWeight(mask, false);
      }
      ready.notify_one();
    }
  };

  std::vector<std::thread> threads;
  for (unsigned w = 0; w < std::max(workers, 1U); ++w) threads.emplace_back(work);

  for (unsigned m = 0; m < masks; ++m) {
    std::vector<std::string> lines;
    {
      std::unique_lock<std::mutex> lock(mutex);
      while (!splits[m].done) {
        ready.wait_for(lock, std::chrono::milliseconds(100));
        progress.Update(doneWeight / totalWeight);
      }
      lines = std::move(splits[m].lines);
    }
    for (const std::string& line : lines) {
      std::fwrite(line.data(), 1, line.size(), out);
      std::fputc('\n', out);
    }
  }
  for (std::thread& thread : threads) thread.join();
  progress.Finish();
}

}  // namespace numerast
