/*
 * Computes a target table, then writes it: RequestFor turns the settings into the engine's
 * request, SolveTable runs it under a progress line, and WriteTable prints either the rows or the
 * gaps between them. An interruption ends either stage early without counting as a failed write,
 * so SolveTable looks for one after each stage.
 */
#include "cli/table_run.h"

#include <string>

#include "cli/output_file.h"
#include "search/notation.h"
#include "search/summary_text.h"
#include "search/table_view.h"

namespace numerast {

namespace {

using Clock = std::chrono::steady_clock;

// Writes the rows, or the targets of the range without a row, until the
// command is interrupted.
bool WriteTable(const SolveSettings& settings, const TargetTable& table, OutputFile& out) {
  const OutputFormat format = settings.Format();
  if (!settings.unreached) {
    TargetRow shown;
    for (const TargetRow& row : table.rows) {
      if (Interruption() != 0) break;
      shown.target = row.target;
      shown.count = row.count;
      shown.line = LineIn(settings.brackets, row.line);
      if (!out.WriteLine(FormatRow(shown, format))) return false;
    }
    return out.Flush();
  }
  // Stays true when an interruption ends the visit, so only a failed write or flush makes the
  // result false.
  bool written = true;
  VisitUnreached(table.rows, settings.from, settings.to, [&](std::int64_t t) {
    if (Interruption() != 0) return false;
    // t lies within from..to, both 32-bit, so the cast loses nothing.
    written = out.WriteLine(FormatUnreached(static_cast<std::int32_t>(t), format));
    return written;
  });
  return written && out.Flush();
}

}  // namespace

TableRequest RequestFor(const SolveSettings& settings) {
  TableRequest request;
  request.digits = settings.search.digits;
  request.from = settings.from;
  request.to = settings.to;
  request.fullList = settings.search.fullList;
  request.rules = settings.search.rules;
  request.threads = settings.threads;
  return request;
}

int SolveTable(const SolveSettings& settings, std::FILE* out, std::FILE* err,
               std::chrono::milliseconds progressAfter) {
  const Clock::time_point start = Clock::now();
  TargetTable table;
  {
    ProgressLine progress(err, progressAfter);
    TableProgress observer(progress);
    table = ComputeTargetTable(RequestFor(settings), &observer);
    progress.Finish();
    if (progress.Failed()) {
      Report(err, WriteFailure("the progress line", progress.Error()));
      return kExitFailed;
    }
  }
  // The observer stops the computation on an interruption, so the table may be incomplete here and
  // none of it is written.
  if (const int signal = Interruption()) return InterruptedStatus(signal);
  OutputFile results(out);
  if (!WriteTable(settings, table, results)) {
    if (!results.ReaderGone()) Report(err, WriteFailure("the results", results.Error()));
    return kExitFailed;
  }
  // WriteTable also returns true when cut short; without this check a summary would follow a
  // partial listing and the status would be kExitSearched.
  if (const int signal = Interruption()) return InterruptedStatus(signal);
  if (settings.summary) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Report(err, "numerast-solve: " + TableSummaryText(Summarize(table, settings.from, settings.to),
                                                      settings.from, settings.to, seconds));
  }
  return kExitSearched;
}

}  // namespace numerast
