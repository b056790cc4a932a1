#include "cli/progress_line.h"

#include <unistd.h>

#include <algorithm>

namespace numerast {

ProgressLine::ProgressLine(std::FILE* stream)
    : stream_(stream), enabled_(isatty(fileno(stream)) == 1), start_(Clock::now()), last_(start_) {}

ProgressLine::~ProgressLine() { Finish(); }

void ProgressLine::Update(double fraction) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kQuiet || (shown_ && now - last_ < kEvery)) return;
  last_ = now;
  shown_ = true;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::fprintf(stream_, "\rnumerast-solve: %3d%% searched, %.0f s",
               static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0), seconds);
  std::fflush(stream_);
}

void ProgressLine::Finish() {
  if (!shown_) return;
  shown_ = false;
  std::fputs("\r\033[K", stream_);
  std::fflush(stream_);
}

}  // namespace numerast
