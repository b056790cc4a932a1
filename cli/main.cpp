// numerast-solve: the search without a window, for scripts and checks.
#include <exception>
#include <string>
#include <vector>

#include "cli/output_file.h"
#include "cli/solve_command.h"
#include "cli/solve_run.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const numerast::SolveCommand command = numerast::ParseSolveCommand(args);
    if (!command.settings) return numerast::Answer(command.exit, stdout, stderr);
    return numerast::Solve(*command.settings, stdout, stderr);
  } catch (...) {
    // Out of memory while the arguments were read.
    numerast::ReportFailure(stderr, std::current_exception());
    return numerast::kExitFailed;
  }
}
