// The engine's host for the command line: results go to a stream, one per line.
#pragma once

#include <cstdio>

#include "search/search_state.h"

namespace numerast {

class ConsoleHost final : public SearchHost {
 public:
  ConsoleHost(std::FILE* out, bool fullList) : out_(out), fullList_(fullList) {}

  void PumpEvents() override {}
  std::int32_t ProgressMax(ProgressBar) override { return 100; }
  void SetSplitProgress(std::int32_t) override {}
  void SetOperatorProgress(std::int32_t) override {}
  bool FullListChecked() override { return fullList_; }
  void AddResult(const std::string& line) override;
  void ClearResults() override {}

 private:
  std::FILE* out_;
  bool fullList_;
};

}  // namespace numerast
