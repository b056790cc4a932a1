#include "cli/console_host.h"

namespace numerast {

void ConsoleHost::AddResult(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
}

void ConsoleHost::SetOperatorProgress(std::int32_t position) {
  // The bars move once per expression: look at the clock only now and then.
  if (progress_ == nullptr || (++moves_ & 255U) != 0) return;
  progress_->Update((split_ + static_cast<double>(position) / masks_) / 100.0);
}

}  // namespace numerast
