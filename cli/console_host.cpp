#include "cli/console_host.h"

namespace numerast {

void ConsoleHost::AddResult(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
}

void ConsoleHost::BeginSplit() {
  if (split_ > 0 && split_ <= shares_.size()) done_ += shares_[split_ - 1];
  ++split_;
}

void ConsoleHost::SetOperatorProgress(std::int32_t position) {
  // The inner bar moves once per sign choice: look at the clock only now and then.
  if (progress_ == nullptr || (++moves_ & 255U) != 0 || split_ == 0 || split_ > shares_.size()) {
    return;
  }
  progress_->Update(done_ + shares_[split_ - 1] * position / 100.0);
}

}  // namespace numerast
