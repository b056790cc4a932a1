// numerast-solve: the search without a window, for scripts and checks.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/interrupt.h"
#include "cli/solve_command.h"
#include "cli/solve_run.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const numerast::SolveCommand command = numerast::ParseSolveCommand(args);
    if (!command.settings) return numerast::Answer(command.exit, stdout, stderr);
    numerast::CatchInterrupts();
    return numerast::Solve(*command.settings, stdout, stderr);
  } catch (const std::exception& e) {
    // Out of memory, or no thread could be started.
    std::fprintf(stderr, "numerast-solve: %s\n", e.what());
    return numerast::kExitFailed;
  }
}
