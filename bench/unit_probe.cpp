// numerast-units: how the work of runs is shared out in units.
//
//   numerast-units [--exact] DIGITS FROM TO
//       for every target from FROM to TO, runs the units of the run's plan
//       in pieces for two workers one after the other on one thread, timing each by
//       the thread's CPU time (a split searched in pieces is listed by its
//       last piece, in that piece's time). Prints the largest unit's share
//       of the run's work (per target when FROM is TO, and the largest over
//       all targets), and how much sooner two workers taking the units in
//       the hand-out order would end than one (from the units' times). For a
//       single target it also runs the whole splits (the plan for one
//       worker) the same way: the units' time over theirs is what cutting
//       costs.
//   numerast-units --top N [--exact] DIGITS TARGET
//       the N heaviest units of one target's plan: split, piece, estimated
//       and measured share of the run, and whether the unit listed its split.
#include <time.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "search/split_search.h"
#include "search/work_plan.h"

namespace {

using numerast::SearchSettings;
using numerast::SplitSearch;
using numerast::WorkUnit;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class QuietHost final : public numerast::SplitHost {
 public:
  void PumpEvents() override {}
  void SetOperatorProgress(std::int32_t) override {}
  void AddResult(const std::string&) override {}
};

// Each unit's CPU time, run in the plan's order on one search (listed: the
// units that listed their split).
std::vector<double> UnitTimes(const SearchSettings& settings, unsigned workers,
                              std::vector<bool>* listed = nullptr) {
  const std::vector<WorkUnit> plan = numerast::PlanRun(settings, workers, true);
  SplitSearch search(settings);
  numerast::PieceBoard board(static_cast<int>(settings.digits.size()));
  QuietHost host;
  std::vector<double> times;
  for (const WorkUnit& unit : plan) {
    const double start = ThreadSeconds();
    const bool lists = search.RunUnit(unit, board, host);
    times.push_back(ThreadSeconds() - start);
    if (listed != nullptr) listed->push_back(lists);
  }
  return times;
}

double Sum(const std::vector<double>& times) {
  double sum = 0.0;
  for (const double t : times) sum += t;
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SearchSettings settings;
  long top = 0;
  if (args.size() >= 2 && args[0] == "--top") {
    top = std::strtol(args[1].c_str(), nullptr, 10);
    args.erase(args.begin(), args.begin() + 2);
    if (args.size() == 2 || (args.size() == 3 && args[0] == "--exact")) args.push_back(args.back());
  }
  if (!args.empty() && args[0] == "--exact") {
    settings.rules.exact = true;
    args.erase(args.begin());
  }
  if (args.size() != 3) {
    std::fputs("usage: numerast-units [--exact] DIGITS FROM TO\n", stderr);
    return 2;
  }
  settings.digits = args[0];
  const long from = std::strtol(args[1].c_str(), nullptr, 10);
  const long to = std::strtol(args[2].c_str(), nullptr, 10);
  if (top > 0) {
    settings.target = static_cast<std::int32_t>(from);
    std::vector<bool> listed;
    const std::vector<double> times = UnitTimes(settings, 2, &listed);
    const std::vector<WorkUnit> plan = numerast::PlanRun(settings, 2, true);
    double weights = 0.0;
    for (const WorkUnit& unit : plan) weights += unit.weight;
    const double sum = Sum(times);
    std::vector<std::size_t> order(times.size());
    for (std::size_t u = 0; u < order.size(); ++u) order[u] = u;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return times[a] > times[b]; });
    std::printf("target %ld: %.3f s of CPU in %zu units\n", from, sum, times.size());
    for (std::size_t i = 0; i < order.size() && i < static_cast<std::size_t>(top); ++i) {
      const WorkUnit& unit = plan[order[i]];
      std::printf(
          "  split %3u (%d cuts) piece %3d/%3d: estimated %.2f%%, measured %.2f%% (%.1f ms)%s\n",
          static_cast<unsigned>(unit.split), std::popcount(static_cast<unsigned>(unit.split)),
          unit.piece, unit.pieces, 100.0 * unit.weight / weights, 100.0 * times[order[i]] / sum,
          1e3 * times[order[i]], listed[order[i]] && unit.pieces > 1 ? ", lists the split" : "");
    }
    return 0;
  }
  double largestShare = 0.0;
  long largestAt = from;
  double unitsTotal = 0.0;
  double twoTotal = 0.0;  // the runs' ends with two workers, from the units' times
  std::size_t units = 0;
  for (long target = from; target <= to; ++target) {
    settings.target = static_cast<std::int32_t>(target);
    const std::vector<double> times = UnitTimes(settings, 2);
    const double sum = Sum(times);
    const double share = sum > 0.0 ? *std::max_element(times.begin(), times.end()) / sum : 0.0;
    // Two workers taking the units in the hand-out order, each when it is
    // free (a split's listing counted in its last piece of the plan's order).
    std::array<double, 2> busy{};
    const std::vector<WorkUnit> plan = numerast::PlanRun(settings, 2, true);
    for (const std::size_t u : numerast::HandOutOrder(plan, 2)) {
      *std::min_element(busy.begin(), busy.end()) += times[u];
    }
    twoTotal += *std::max_element(busy.begin(), busy.end());
    if (share > largestShare) {
      largestShare = share;
      largestAt = target;
    }
    unitsTotal += sum;
    units = times.size();
    if (from == to) {
      const double whole = Sum(UnitTimes(settings, 1));
      std::printf("target %ld: %zu units, largest %.2f%% (1/%.0f), units / whole splits %.3f\n",
                  target, units, 100.0 * share, 1.0 / share, sum / whole);
    }
  }
  std::printf(
      "%s%s %ld..%ld: %zu units, largest unit %.2f%% of a run (1/%.0f, target %ld), "
      "two workers %.2fx one (from the units' times)\n",
      settings.rules.exact ? "--exact " : "", settings.digits.c_str(), from, to, units,
      100.0 * largestShare, 1.0 / largestShare, largestAt, unitsTotal / twoTotal);
  return 0;
}
