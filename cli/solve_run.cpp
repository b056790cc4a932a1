#include "cli/solve_run.h"

#include <algorithm>
#include <thread>

#include "cli/console_host.h"
#include "cli/parallel_solve.h"
#include "cli/progress_line.h"
#include "cli/split_weight.h"
#include "search/candidates.h"

namespace numerast {

namespace {
// Below this many digits a run takes a few milliseconds: threads would not pay.
constexpr std::size_t kParallelDigits = 7;
}  // namespace

void Solve(const SolveSettings& settings, std::FILE* out, std::FILE* err) {
  ProgressLine progress(err);
  const unsigned workers =
      settings.threads != 0 ? settings.threads : std::max(1U, std::thread::hardware_concurrency());
  if (!settings.walk && workers > 1 && settings.digits.size() >= kParallelDigits) {
    SolveInParallel(settings, workers, out, progress);
    return;
  }
  SearchState state;
  state.DigitCount = static_cast<std::int32_t>(settings.digits.size());
  state.Target = settings.target;
  ConsoleHost host(out, settings.fullList, &progress, SplitShares(state.DigitCount, settings.walk));
  StartRun(state, host, settings.digits, settings.walk ? OrderSearch::Walk : OrderSearch::Fast);
  progress.Finish();
}

}  // namespace numerast
