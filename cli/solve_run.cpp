#include "cli/solve_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cli/interrupt.h"
#include "cli/ordered_lines.h"
#include "cli/output_file.h"
#include "cli/progress_line.h"
#include "cli/split_queue.h"
#include "cli/table_run.h"
#include "search/notation.h"
#include "search/split_search.h"
#include "search/work_plan.h"
#include "search/worker_pool.h"

namespace numerast {

namespace {

using Clock = std::chrono::steady_clock;

// How long a known line may wait before it is flushed to a terminal or pipe.
constexpr std::chrono::milliseconds kLineWait{10};

// How often the writer looks for an interruption while it waits for lines.
constexpr std::chrono::milliseconds kInterruptWait{50};

// How far one worker has come, read by the writer for the progress line.
struct WorkerProgress {
  std::atomic<double> finished{0.0};  // weight of the splits it has ended
  std::atomic<double> current{0.0};   // weight of the split it searches
  std::atomic<std::int32_t> position{0};
};

// A worker's host: lines go to the run's ordered lines, the inner bar to its
// progress, and a stop asked for by the writer to the search.
class WorkerHost final : public SplitHost {
 public:
  WorkerHost(OrderedLines& lines, SplitSearch& search, const std::atomic<bool>& stop,
             WorkerProgress& progress)
      : lines_(lines), search_(search), stop_(stop), progress_(progress) {}

  void Begin(std::size_t split, double weight) {
    split_ = split;
    progress_.position.store(0, std::memory_order_relaxed);
    progress_.current.store(weight, std::memory_order_relaxed);
  }
  // listed: the unit listed its split's lines, which are then all known.
  void End(double weight, bool listed) {
    progress_.current.store(0.0, std::memory_order_relaxed);
    progress_.finished.store(progress_.finished.load(std::memory_order_relaxed) + weight,
                             std::memory_order_relaxed);
    if (listed) lines_.Finish(split_);
  }

  void PumpEvents() override {
    if (stop_.load(std::memory_order_relaxed)) search_.Stop();
  }
  void SetOperatorProgress(std::int32_t position) override {
    progress_.position.store(position, std::memory_order_relaxed);
  }
  void AddResult(const std::string& line) override { lines_.Add(split_, line); }

 private:
  OrderedLines& lines_;
  SplitSearch& search_;
  const std::atomic<bool>& stop_;
  WorkerProgress& progress_;
  std::size_t split_ = 0;
};

// The engine's rule, but for the walk, the reference, which keeps to one
// thread unless told otherwise.
unsigned Workers(const SolveSettings& settings, std::size_t splits) {
  const bool walk = settings.search.orderSearch == OrderSearch::Walk;
  return WorkerCount(walk && settings.threads == 0 ? 1U : settings.threads,
                     static_cast<int>(settings.search.digits.size()), splits);
}

// The run: workers take the plan's units from the queue and run them; this thread
// writes their lines in order and draws the progress.
class Run {
 public:
  Run(const SolveSettings& settings, std::FILE* out, std::FILE* err,
      std::chrono::milliseconds progressAfter)
      : settings_(settings),
        splits_(static_cast<std::size_t>(
            SplitSearch::SplitCount(static_cast<int>(settings.search.digits.size())))),
        plan_(PlanRun(settings.search, Workers(settings, splits_), true)),
        order_(HandOutOrder(plan_, Workers(settings, splits_))),
        board_(static_cast<int>(settings.search.digits.size())),
        queue_(order_.size()),
        lines_(splits_),
        progress_(Workers(settings, splits_)),
        results_(out),
        progressLine_(err, progressAfter),
        sharedTerminal_(progressLine_.Enabled() && SameTerminal(out, err)) {}

  // The exit status; a failed write is reported on err. A worker's failure
  // (or the writer's) is thrown once every worker has ended, the progress
  // line is wiped and the whole lines written so far are flushed.
  int Go(std::FILE* err) {
    pool_.Start(
        static_cast<unsigned>(progress_.size()), [this](unsigned w) { Work(progress_[w]); },
        [this] { lines_.Close(); });
    std::exception_ptr failure;
    try {
      WriteLines();
    } catch (...) {
      failure = std::current_exception();
      pool_.Stop();
    }
    try {
      pool_.Join();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    progressLine_.Finish();
    if (!results_.Failed()) results_.Flush();
    if (failure) std::rethrow_exception(failure);
    if (results_.Failed()) {
      if (!results_.ReaderGone()) Report(err, WriteFailure("the results", results_.Error()));
      return kExitFailed;
    }
    if (progressLine_.Failed()) {
      Report(err, WriteFailure("the progress line", progressLine_.Error()));
      return kExitFailed;
    }
    if (const int signal = Interruption()) return InterruptedStatus(signal);
    return kExitSearched;
  }

 private:
  void Work(WorkerProgress& progress) {
    SplitSearch search(settings_.search);
    WorkerHost host(lines_, search, pool_.StopFlag(), progress);
    while (!pool_.Stopping()) {
      const std::optional<std::size_t> next = queue_.Next();
      if (!next) break;
      const WorkUnit& unit = plan_[order_[*next]];
      host.Begin(unit.split, unit.weight);
      host.End(unit.weight, search.RunUnit(unit, board_, host));
    }
  }

  // Until every line is written, or a write fails, or a worker failed, or
  // the command is interrupted (after a whole line).
  void WriteLines() {
    std::vector<std::string> batch;
    bool more = true;
    while (more && !pool_.Stopping()) {
      progressLine_.Update(Fraction());
      Clock::time_point deadline = Clock::now() + kInterruptWait;
      if (results_.Interactive()) deadline = std::min(deadline, Clock::now() + kLineWait);
      if (progressLine_.Enabled()) deadline = std::min(deadline, progressLine_.NextDraw());
      batch.clear();
      more = lines_.Take(batch, deadline);
      if (!batch.empty()) {
        if (sharedTerminal_) progressLine_.ClearForResults();
        for (const std::string& line : batch) {
          if (Interruption() != 0 || !Write(line)) break;
        }
        // Everything known so far goes to a reader that may be waiting.
        if (results_.Interactive()) results_.Flush();
      }
      if (results_.Failed() || progressLine_.Failed() || Interruption() != 0) pool_.Stop();
    }
  }

  // A line in the settings' format and notation, counted.
  bool Write(const std::string& line) {
    ++written_;
    const OutputFormat format = settings_.Format();
    const bool exactRun = settings_.search.rules.exact;
    const bool minimal = settings_.brackets == Brackets::Minimal;
    if (format == OutputFormat::Lines && (!settings_.summary || exactRun)) {
      return results_.WriteLine(minimal ? MinimalBrackets(line) : line);
    }
    // The value of the line as listed, whatever the notation.
    const LineValue value = ValueOfLine(line, settings_.search.target);
    if (!value.exact) ++approx_;
    return results_.WriteLine(FormatLine(minimal ? MinimalBrackets(line) : line, value, format));
  }

 public:
  // The lines written, and those only within the tolerance (counted when
  // their values are looked at: with --summary or another format).
  std::uint64_t Written() const { return written_; }
  std::uint64_t OnlyWithinTolerance() const { return approx_; }

 private:
  double Fraction() const {
    double total = 0.0;
    for (const WorkUnit& unit : plan_) total += unit.weight;
    double done = 0.0;
    for (const WorkerProgress& progress : progress_) {
      done += progress.finished.load(std::memory_order_relaxed);
      done += progress.current.load(std::memory_order_relaxed) *
              progress.position.load(std::memory_order_relaxed) / 100.0;
    }
    return total > 0.0 ? done / total : 1.0;
  }

  const SolveSettings& settings_;
  std::size_t splits_;
  std::vector<WorkUnit> plan_;
  std::vector<std::size_t> order_;  // the plan's units, as the workers take them
  PieceBoard board_;
  SplitQueue queue_;
  OrderedLines lines_;
  std::vector<WorkerProgress> progress_;
  OutputFile results_;
  ProgressLine progressLine_;
  bool sharedTerminal_;
  WorkerPool pool_;  // last: its workers end before the rest goes
  std::uint64_t written_ = 0;
  std::uint64_t approx_ = 0;
};

// What the runs of one command listed.
struct Listed {
  std::uint64_t lines = 0;
  std::uint64_t approx = 0;
};

int RunFor(const SolveSettings& settings, std::FILE* out, std::FILE* err,
           std::chrono::milliseconds progressAfter, Listed& listed) {
  Run run(settings, out, err, progressAfter);
  const int status = run.Go(err);
  listed.lines += run.Written();
  listed.approx += run.OnlyWithinTolerance();
  return status;
}

// --nearest when nothing hits: the note, then the runs for the nearest targets.
int RunNearest(const SolveSettings& settings, std::FILE* out, std::FILE* err,
               std::chrono::milliseconds progressAfter, Listed& listed) {
  std::vector<std::int32_t> nearest;
  {
    ProgressLine progress(err, progressAfter);
    TableProgress observer(progress);
    nearest = NearestReached(RequestFor(settings), settings.search.target, &observer);
    progress.Finish();
    if (progress.Failed()) {
      Report(err, WriteFailure("the progress line", progress.Error()));
      return kExitFailed;
    }
  }
  if (const int signal = Interruption()) return InterruptedStatus(signal);
  Report(err, "numerast-solve: " + NearestNote(settings.search.target, nearest));
  for (const std::int32_t target : nearest) {
    SolveSettings again = settings;
    again.search.target = target;
    const int status = RunFor(again, out, err, progressAfter, listed);
    if (status != kExitSearched) return status;
  }
  return kExitSearched;
}

int SolveOrThrow(const SolveSettings& settings, std::FILE* out, std::FILE* err,
                 std::chrono::milliseconds progressAfter) {
  if (settings.table) return SolveTable(settings, out, err, progressAfter);
  const Clock::time_point start = Clock::now();
  Listed listed;
  int status = RunFor(settings, out, err, progressAfter, listed);
  if (status == kExitSearched && settings.nearest && listed.lines == 0) {
    status = RunNearest(settings, out, err, progressAfter, listed);
  }
  if (status == kExitSearched && settings.summary) {
    // Each expression counts once, however many targets --nearest ran for.
    const std::uint64_t tried =
        TriedExpressions(static_cast<int>(settings.search.digits.size()), settings.search.rules);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Report(err, "numerast-solve: " + RunSummaryText(listed.lines, listed.approx, tried, seconds));
  }
  return status;
}

}  // namespace

int Solve(const SolveSettings& settings, std::FILE* out, std::FILE* err,
          std::chrono::milliseconds progressAfter) {
  try {
    return SolveOrThrow(settings, out, err, progressAfter);
  } catch (...) {
    // Out of memory, or a thread that could not start: whatever was written
    // is whole lines, and one line says why the rest is missing.
    ReportFailure(err, std::current_exception());
    return kExitFailed;
  }
}

int Answer(const SolveExit& exit, std::FILE* out, std::FILE* err) {
  if (!exit.err.empty()) {
    Report(err, exit.err);
  }
  OutputFile output(out);
  if (!output.Write(exit.out) || !output.Flush()) {
    if (!output.ReaderGone()) {
      Report(err, WriteFailure("the output", output.Error()));
    }
    return kExitFailed;
  }
  return exit.code;
}

}  // namespace numerast
