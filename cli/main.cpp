// numerast-solve: the search without a window, for scripts and checks.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/console_host.h"
#include "cli/solve_command.h"
#include "search/candidates.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const numerast::SolveCommand command = numerast::ParseSolveCommand(args);
  if (!command.settings) {
    std::fputs(command.exit.out.c_str(), stdout);
    if (!command.exit.err.empty()) std::fprintf(stderr, "%s\n", command.exit.err.c_str());
    return command.exit.code;
  }
  const numerast::SolveSettings& settings = *command.settings;
  numerast::SearchState state;
  state.DigitCount = static_cast<std::int32_t>(settings.digits.size());
  state.Target = settings.target;
  numerast::ConsoleHost host(stdout, settings.fullList);
  numerast::StartRun(state, host, settings.digits,
                     settings.walk ? numerast::OrderSearch::Walk : numerast::OrderSearch::Fast);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
