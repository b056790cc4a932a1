// A progress line on stderr for long runs: shown only on a terminal, only
// once the run has taken a while, and wiped when the run ends.
#pragma once

#include <chrono>
#include <cstdio>

namespace numerast {

class ProgressLine {
 public:
  // Shows nothing unless stream is a terminal.
  explicit ProgressLine(std::FILE* stream);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // fraction: 0 to 1 of the run done. Cheap to call often.
  void Update(double fraction);
  // Wipes the line, if one was shown.
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kQuiet{700};  // nothing for short runs
  static constexpr std::chrono::milliseconds kEvery{200};

  std::FILE* stream_;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_;
  Clock::time_point last_;
};

}  // namespace numerast
