/*
 * Spreads the digit splits over worker threads while the calling thread writes their lines in
 * ascending mask order. Workers draw positions in order from the atomic next, search with their
 * own SplitSearch and CollectingHost, and leave the lines in splits[mask] under the mutex. The
 * caller waits for each mask in turn, so lines of later masks stay in memory until their turn
 * comes.
 */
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
#include "search/split_search.h"

namespace numerast {

namespace {

struct Split {
  std::vector<std::string> lines;
  bool done = false;
};

}  // namespace

void SolveInParallel(const SolveSettings& settings, unsigned workers, std::FILE* out,
                     ProgressLine& progress) {
  const SearchSettings& search = settings.search;
  const auto masks =
      static_cast<unsigned>(SplitSearch::SplitCount(static_cast<int>(search.digits.size())));

  // Biggest splits first, so that no worker is left with a big one at the end.
  std::vector<unsigned> order(masks);
  for (unsigned m = 0; m < masks; ++m) order[m] = m;
  // The popcount decides the size: four masks are taken as 3, 1, 2, 0. Only the searching follows
  // this order, not the writing.
  std::stable_sort(order.begin(), order.end(),
                   [](unsigned a, unsigned b) { return std::popcount(a) > std::popcount(b); });
  double totalWeight = 0.0;
  for (unsigned m = 0; m < masks; ++m) {
    totalWeight += SplitSearch::SplitWeight(search, static_cast<GapMask>(m));
  }

  std::vector<Split> splits(masks);
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<unsigned> next{0};
  double doneWeight = 0.0;  // under mutex

  const auto work = [&] {
    SplitSearch splitSearch(search);
    CollectingHost host;
    // The atomic increment gives each position to exactly one worker; a worker stops when its
    // position reaches masks.
    for (unsigned t = next++; t < masks; t = next++) {
      const unsigned mask = order[t];
      host.lines.clear();
      splitSearch.Run(static_cast<GapMask>(mask), host);
      {
        const std::lock_guard<std::mutex> lock(mutex);
        splits[mask].lines = std::move(host.lines);
        splits[mask].done = true;
        doneWeight += SplitSearch::SplitWeight(search, static_cast<GapMask>(mask));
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
      // done is tested under the mutex, so a split that finished before the wait is not missed.
      // The timeout keeps the progress line moving during a long split.
      while (!splits[m].done) {
        ready.wait_for(lock, std::chrono::milliseconds(100));
        progress.Update(doneWeight / totalWeight);
      }
      // Moved out so that the writing below happens without the lock and does not hold up workers.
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
