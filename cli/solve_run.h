// What numerast-solve does with its settings: the search, its lines on out
// and, on a terminal, its progress on err.
#pragma once

#include <cstdio>

#include "cli/solve_command.h"

namespace numerast {

// Runs the search; the fast search of seven digits or more uses every core.
void Solve(const SolveSettings& settings, std::FILE* out, std::FILE* err);

}  // namespace numerast
