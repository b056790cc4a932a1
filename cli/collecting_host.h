// A host for SplitSearch that keeps the lines of a split in memory, for the
// command's workers and for checks.
#pragma once

#include <string>
#include <vector>

#include "search/split_search.h"

namespace numerast {

class CollectingHost final : public SplitHost {
 public:
  void PumpEvents() override {}
  void SetOperatorProgress(std::int32_t) override {}
  void AddResult(const std::string& line) override { lines.push_back(line); }

  std::vector<std::string> lines;
};

}  // namespace numerast
