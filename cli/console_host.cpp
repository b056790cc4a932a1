#include "cli/console_host.h"

namespace numerast {

void ConsoleHost::AddResult(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
}

}  // namespace numerast
