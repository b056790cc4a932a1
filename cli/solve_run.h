// What numerast-solve does once its arguments are read: the search, its
// lines on out and, on a terminal, its progress on err; or the help, the
// version or the message about the arguments.
#pragma once

#include <chrono>
#include <cstdio>

#include "cli/progress_line.h"
#include "cli/solve_command.h"

namespace numerast {

// Runs the search and writes its lines to out in the run's order, each as
// soon as every line before it is known. Returns the exit status:
// kExitSearched, or kExitFailed when out or the progress line on err could
// not be written (with one line on err, unless out was a pipe whose reader
// went away). The progress line appears once the run has taken progressAfter.
int Solve(const SolveSettings& settings, std::FILE* out, std::FILE* err,
          std::chrono::milliseconds progressAfter = ProgressLine::kQuiet);

// Prints what a command that does not search prints; returns its exit
// status, or kExitFailed when out could not be written.
int Answer(const SolveExit& exit, std::FILE* out, std::FILE* err);

}  // namespace numerast
