// numerast-solve with TARGET as a range: the table of the targets the
// digits reach, or of those they do not reach.
#pragma once

#include <chrono>
#include <cstdio>

#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/solve_command.h"
#include "search/target_table.h"

namespace numerast {

// Computes the table of settings.from..to and writes its rows (or, with
// --unreached, the targets without one) to out in the settings' format,
// with the progress line on err and the summary there at the end if asked.
// Returns the exit status, as Solve does.
int SolveTable(const SolveSettings& settings, std::FILE* out, std::FILE* err,
               std::chrono::milliseconds progressAfter);

// What the engine is asked for the digits and rules of settings (the range
// and, without a table, the target are the caller's to set).
TableRequest RequestFor(const SolveSettings& settings);

// Shows a table's progress on a progress line; stops it when the command is
// interrupted.
class TableProgress final : public TableObserver {
 public:
  explicit TableProgress(ProgressLine& line) : line_(line) {}
  bool Progress(double fraction) override {
    line_.Update(fraction);
    return Interruption() == 0;
  }

 private:
  ProgressLine& line_;
};

}  // namespace numerast
