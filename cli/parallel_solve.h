// The whole search of numerast-solve on several threads: each worker takes
// whole digit splits, with a search state and order searcher of its own, and
// the lines are written in the order a single run lists them. (The window
// keeps its search on its own thread; this is for the command only.)
#pragma once

#include <cstdio>

#include "cli/progress_line.h"
#include "cli/solve_command.h"

namespace numerast {

// Runs the fast search for settings with the given number of workers (at
// least 1) and writes every line to out.
void SolveInParallel(const SolveSettings& settings, unsigned workers, std::FILE* out,
                     ProgressLine& progress);

}  // namespace numerast
