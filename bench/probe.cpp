// numerast-probe: figures about a run that timings of the whole process do
// not show.
//
//   numerast-probe gap [--walk] DIGITS TARGET
//       runs the search three times with a host that notes the time of every
//       pump, and prints the largest gap between two pumps (from the start
//       of the run to its end) and the run's time. The pumps of the three
//       runs are the same, so each gap is taken as the smallest of its three
//       measurements: a gap that only one run shows is the machine (another
//       process, or the hypervisor) and not the search.
//   numerast-probe stop [--walk] DIGITS TARGET
//       asks for a stop at the first sign choice of the last digit split
//       (the biggest candidate, so the longest wind-down) and prints how long
//       the run takes from the stop until it returns.
//   numerast-probe evaluations DIGITS TARGET
//       prints how many orders the walk evaluates in the run (computed with
//       the fast search: up to and including the first hit, or all k!).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "quiet_host.h"
#include "search/candidates.h"
#include "search/order_search.h"
#include "search/search_state.h"

namespace {

using numerast::OrderSearch;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Notes the time of every pump; can ask for a stop inside one.
class ProbeHost final : public numerast::SearchHost {
 public:
  explicit ProbeHost(numerast::SearchState& state) : state_(state) {
    gaps.reserve(std::size_t{1} << 23);  // growing it during the run would be a gap itself
  }

  void PumpEvents() override {
    ++pumps;
    if (stopInLastSplit) {
      // No clock here: the wind-down is timed as a window would see it.
      if (!stopped_ && lastSplit_ && operatorMoves_ == 1) {
        numerast::RequestStop(state_);
        stopped_ = true;
        stopTime = Clock::now();
      }
      return;
    }
    const Clock::time_point now = Clock::now();
    gaps.push_back(static_cast<float>(Milliseconds(now - last_)));
    last_ = now;
  }
  std::int32_t ProgressMax(numerast::ProgressBar) override { return 100; }
  void SetSplitProgress(std::int32_t) override {
    ++splits_;
    lastSplit_ = splits_ == splitsInRun;
    operatorMoves_ = 0;
  }
  void SetOperatorProgress(std::int32_t) override { ++operatorMoves_; }
  bool FullListChecked() override { return false; }
  void AddResult(const std::string&) override { ++lines; }
  void ClearResults() override { lines = 0; }

  void Start() { last_ = Clock::now(); }
  void End() { gaps.push_back(static_cast<float>(Milliseconds(Clock::now() - last_))); }

  bool stopInLastSplit = false;
  long splitsInRun = 0;
  Clock::time_point stopTime;
  std::vector<float> gaps;  // milliseconds, in order
  long pumps = 0;
  long lines = 0;

 private:
  numerast::SearchState& state_;
  Clock::time_point last_;
  long splits_ = 0;
  bool lastSplit_ = false;
  bool stopped_ = false;
  long operatorMoves_ = 0;
};

// One run; its gaps (or its wind-down) in host.
bool Run(const std::string& digits, std::int32_t target, OrderSearch search, ProbeHost& host,
         numerast::SearchState& state, double& seconds) {
  state.DigitCount = static_cast<std::int32_t>(digits.size());
  state.Target = target;
  host.splitsInRun = 1L << (digits.size() - 1);
  const Clock::time_point start = Clock::now();
  host.Start();
  if (!numerast::StartRun(state, host, digits, search)) {
    std::fprintf(stderr, "numerast-probe: cannot search '%s'\n", digits.c_str());
    return false;
  }
  host.End();
  seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return true;
}

int Gap(const std::string& digits, std::int32_t target, OrderSearch search) {
  std::vector<float> least;
  double seconds = 0.0;
  long lines = 0;
  for (int r = 0; r < 3; ++r) {
    numerast::SearchState state;
    ProbeHost host(state);
    double s = 0.0;
    if (!Run(digits, target, search, host, state, s)) return 2;
    seconds = r == 0 ? s : std::min(seconds, s);
    lines = host.lines;
    if (r == 0) {
      least = std::move(host.gaps);
    } else {
      for (std::size_t i = 0; i < least.size() && i < host.gaps.size(); ++i) {
        least[i] = std::min(least[i], host.gaps[i]);
      }
    }
  }
  const auto largest = std::max_element(least.begin(), least.end());
  std::printf("seconds=%.3f pumps=%zu max_gap_ms=%.3f at_pump=%td lines=%ld\n", seconds,
              least.size() - 1, largest == least.end() ? 0.0 : static_cast<double>(*largest),
              largest - least.begin(), lines);
  return 0;
}

int WindDown(const std::string& digits, std::int32_t target, OrderSearch search) {
  numerast::SearchState state;
  ProbeHost host(state);
  host.stopInLastSplit = true;
  double seconds = 0.0;
  if (!Run(digits, target, search, host, state, seconds)) return 2;
  std::printf("wind_down_ms=%.2f lines=%ld\n", Milliseconds(Clock::now() - host.stopTime),
              host.lines);
  return 0;
}

// Position (from 0) of a permutation of 1..k in lexicographic order.
std::uint64_t Rank(const numerast::EvaluationOrder& order, int k) {
  std::uint64_t rank = 0;
  for (int s = 0; s < k; ++s) {
    int smaller = 0;
    for (int t = s + 1; t < k; ++t) {
      if (order[static_cast<std::size_t>(t)] < order[static_cast<std::size_t>(s)]) ++smaller;
    }
    rank = rank * static_cast<std::uint64_t>(k - s) + static_cast<std::uint64_t>(smaller);
  }
  return rank;
}

int Evaluations(const std::string& digits, std::int32_t target) {
  const auto n = static_cast<std::int32_t>(digits.size());
  numerast::SearchState state;
  state.Running = true;
  state.Target = target;
  numerast::bench::QuietHost host;
  numerast::OrderSearcher searcher;
  std::uint64_t evaluations = 0;
  std::array<std::uint64_t, numerast::MaxSigns + 1> factorial{1};
  for (std::size_t f = 1; f < factorial.size(); ++f) factorial[f] = factorial[f - 1] * f;
  for (int m = 0; m < 1 << (n - 1); ++m) {
    std::string work(1, ' ');
    work += numerast::BuildCandidate(digits, n, static_cast<numerast::GapMask>(m));
    std::vector<std::size_t> slots;
    for (std::size_t i = 0; i < work.size(); ++i) {
      if (work[i] == ' ') slots.push_back(i);
    }
    const auto p = static_cast<int>(slots.size());
    for (std::int64_t c = 0; c < std::int64_t{1} << (2 * p); ++c) {
      std::string text = work;
      for (int j = 0; j < p; ++j)
        text[slots[static_cast<std::size_t>(j)]] = numerast::OperatorSign(
            numerast::OperatorFromBits(static_cast<std::uint64_t>(c) >> (2 * j)));
      if (text[0] == '*' || text[0] == '/') continue;
      const bool minus = text[0] == '-';
      state.Expression = minus ? text : text.substr(1);
      const int k = minus ? p : p - 1;
      if (k == 0) continue;
      const std::optional<numerast::EvaluationOrder> order =
          numerast::FirstHittingOrder(state, host, k, searcher);
      evaluations += order ? Rank(*order, k) + 1 : factorial[static_cast<std::size_t>(k)];
    }
  }
  std::printf("evaluations=%llu\n", static_cast<unsigned long long>(evaluations));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool walk = std::find(args.begin(), args.end(), "--walk") != args.end();
  args.erase(std::remove(args.begin(), args.end(), "--walk"), args.end());
  if (args.size() != 3 || args[1].empty() || args[1].size() > 9 ||
      args[1].find_first_not_of("0123456789") != std::string::npos) {
    std::fputs("usage: numerast-probe gap|stop|evaluations [--walk] DIGITS TARGET\n", stderr);
    return 2;
  }
  const std::string& digits = args[1];
  const auto target = static_cast<std::int32_t>(std::strtol(args[2].c_str(), nullptr, 10));
  const OrderSearch search = walk ? OrderSearch::Walk : OrderSearch::Fast;
  if (args[0] == "gap") return Gap(digits, target, search);
  if (args[0] == "stop") return WindDown(digits, target, search);
  if (args[0] == "evaluations") return Evaluations(digits, target);
  std::fprintf(stderr, "numerast-probe: unknown figure '%s'\n", args[0].c_str());
  return 2;
}
