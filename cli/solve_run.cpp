#include "cli/solve_run.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "cli/console_host.h"
#include "cli/parallel_solve.h"
#include "cli/progress_line.h"
#include "search/split_search.h"

namespace numerast {

namespace {
// Below this many digits a run takes a few milliseconds: threads would not pay.
constexpr std::size_t kParallelDigits = 7;
}  // namespace

void Solve(const SolveSettings& settings, std::FILE* out, std::FILE* err) {
  ProgressLine progress(err);
  const SearchSettings& search = settings.search;
  const unsigned workers =
      settings.threads != 0 ? settings.threads : std::max(1U, std::thread::hardware_concurrency());
  if (search.orderSearch == OrderSearch::Fast && workers > 1 &&
      search.digits.size() >= kParallelDigits) {
    SolveInParallel(settings, workers, out, progress);
    return;
  }
  const int splits = SplitSearch::SplitCount(static_cast<int>(search.digits.size()));
  std::vector<double> shares(static_cast<std::size_t>(splits));
  double total = 0.0;
  for (int m = 0; m < splits; ++m) {
    total += shares[static_cast<std::size_t>(m)] =
        SplitSearch::SplitWeight(search, static_cast<GapMask>(m));
  }
  for (double& share : shares) share /= total;
  ConsoleHost host(out, &progress, std::move(shares));
  SplitSearch splitSearch(search);
  for (int m = 0; m < splits; ++m) {
    host.BeginSplit();
    splitSearch.Run(static_cast<GapMask>(m), host);
  }
  progress.Finish();
}

}  // namespace numerast
