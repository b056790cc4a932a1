// A progress line on stderr for long runs: shown only on a terminal, only
// once the run has taken a while, wiped before result lines go to the same
// terminal and when the run ends.
#pragma once

#include <chrono>
#include <cstdio>

#include "cli/output_file.h"

namespace numerast {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::chrono::milliseconds kQuiet{700};  // nothing for short runs
  static constexpr std::chrono::milliseconds kEvery{200};

  // Shows nothing unless stream is a terminal, and nothing before quiet has
  // passed.
  explicit ProgressLine(std::FILE* stream, std::chrono::milliseconds quiet = kQuiet);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool Enabled() const { return enabled_; }
  // When the next Update may draw.
  Clock::time_point NextDraw() const;

  // fraction: 0 to 1 of the run done. Draws at most every kEvery.
  void Update(double fraction);
  // Wipes the line, if one is shown, for result lines on the same terminal;
  // it is drawn again once they have paused for kEvery.
  void ClearForResults();
  // Wipes the line for good, if one is shown.
  void Finish();

  bool Failed() const { return out_.Failed(); }
  int Error() const { return out_.Error(); }

 private:
  OutputFile out_;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_;
  Clock::time_point notBefore_;  // the next draw
};

}  // namespace numerast
