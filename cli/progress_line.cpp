/*
 * Draws one line over itself with a carriage return, and wipes it with an erase sequence.
 * notBefore_ limits how often Update draws, and shown_ records whether there is anything to wipe,
 * which lets ClearForResults, Finish and the destructor share one wipe.
 */
#include "cli/progress_line.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace numerast {

ProgressLine::ProgressLine(std::FILE* stream, std::chrono::milliseconds quiet)
    : out_(stream),
      enabled_(out_.GetKind() == OutputFile::Kind::Terminal),
      start_(Clock::now()),
      notBefore_(start_ + quiet) {}

ProgressLine::~ProgressLine() { Finish(); }

ProgressLine::Clock::time_point ProgressLine::NextDraw() const { return notBefore_; }

void ProgressLine::Update(double fraction) {
  if (!enabled_ || out_.Failed()) return;
  const Clock::time_point now = Clock::now();
  if (now < notBefore_) return;
  notBefore_ = now + kEvery;
  shown_ = true;
  // Truncated, not rounded: 0.999 shows 99%, and 100% needs a fraction of 1.
  const auto percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
  const auto seconds =
      static_cast<long>(std::lround(std::chrono::duration<double>(now - start_).count()));
  std::string line = "\rnumerast-solve: " +
                     std::string(percent < 10    ? "  "
                                 : percent < 100 ? " "
                                                 : "") +
                     std::to_string(percent) + "% searched, " + std::to_string(seconds) + " s";
  out_.Write(line);
  out_.Flush();
}

void ProgressLine::ClearForResults() {
  if (!enabled_) return;
  // The maximum keeps the initial quiet time when results come early in the run.
  notBefore_ = std::max(notBefore_, Clock::now() + kEvery);
  Finish();
}

void ProgressLine::Finish() {
  if (!shown_) return;
  // Reset first, so a second Finish, such as the destructor's, writes nothing.
  shown_ = false;
  out_.Write("\r\033[K");
  out_.Flush();
}

}  // namespace numerast
