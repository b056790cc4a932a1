// numerast-solve: the search without a window, for scripts and checks.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/solve_command.h"
#include "cli/solve_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const numerast::SolveCommand command = numerast::ParseSolveCommand(args);
  if (!command.settings) {
    std::fputs(command.exit.out.c_str(), stdout);
    if (!command.exit.err.empty()) std::fprintf(stderr, "%s\n", command.exit.err.c_str());
    return command.exit.code;
  }
  numerast::Solve(*command.settings, stdout, stderr);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
