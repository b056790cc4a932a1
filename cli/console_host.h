// The engine's host for the command line: results go to a stream, one per line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

#include "cli/progress_line.h"
#include "search/search_state.h"

namespace numerast {

class ConsoleHost final : public SearchHost {
 public:
  ConsoleHost(std::FILE* out, bool fullList) : out_(out), fullList_(fullList) {}
  // Also shows the run's progress on progress; shares: each digit split's
  // share of the run, in the order the run takes them.
  ConsoleHost(std::FILE* out, bool fullList, ProgressLine* progress, std::vector<double> shares)
      : out_(out), fullList_(fullList), progress_(progress), shares_(std::move(shares)) {}

  void PumpEvents() override {}
  std::int32_t ProgressMax(ProgressBar) override { return 100; }
  void SetSplitProgress(std::int32_t position) override;
  void SetOperatorProgress(std::int32_t position) override;
  bool FullListChecked() override { return fullList_; }
  void AddResult(const std::string& line) override;
  void ClearResults() override {}

 private:
  std::FILE* out_;
  bool fullList_;
  ProgressLine* progress_ = nullptr;
  std::vector<double> shares_;
  std::size_t split_ = 0;  // splits begun
  double done_ = 0.0;      // the shares of the splits before the current one
  unsigned moves_ = 0;
};

}  // namespace numerast
