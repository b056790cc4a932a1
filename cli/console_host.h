// The engine's host for the command line: results go to a stream, one per line.
#pragma once

#include <cstdio>

#include "cli/progress_line.h"
#include "search/search_state.h"

namespace numerast {

class ConsoleHost final : public SearchHost {
 public:
  ConsoleHost(std::FILE* out, bool fullList) : out_(out), fullList_(fullList) {}
  // Also shows the bars' progress on progress; masks: the run's digit splits.
  ConsoleHost(std::FILE* out, bool fullList, ProgressLine* progress, int masks)
      : out_(out), fullList_(fullList), progress_(progress), masks_(masks) {}

  void PumpEvents() override {}
  std::int32_t ProgressMax(ProgressBar) override { return 100; }
  void SetSplitProgress(std::int32_t position) override { split_ = position; }
  void SetOperatorProgress(std::int32_t position) override;
  bool FullListChecked() override { return fullList_; }
  void AddResult(const std::string& line) override;
  void ClearResults() override {}

 private:
  std::FILE* out_;
  bool fullList_;
  ProgressLine* progress_ = nullptr;
  int masks_ = 1;
  std::int32_t split_ = 0;
  unsigned moves_ = 0;
};

}  // namespace numerast
