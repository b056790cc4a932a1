// A search host that keeps the lines of a run in memory, for the command's
// workers and for checks.
#pragma once

#include <string>
#include <vector>

#include "search/search_state.h"

namespace numerast {

class CollectingHost final : public SearchHost {
 public:
  explicit CollectingHost(bool fullList) : fullList_(fullList) {}

  void PumpEvents() override {}
  std::int32_t ProgressMax(ProgressBar) override { return 100; }
  void SetSplitProgress(std::int32_t) override {}
  void SetOperatorProgress(std::int32_t) override {}
  bool FullListChecked() override { return fullList_; }
  void AddResult(const std::string& line) override { lines.push_back(line); }
  void ClearResults() override { lines.clear(); }

  std::vector<std::string> lines;

 private:
  bool fullList_;
};

}  // namespace numerast
