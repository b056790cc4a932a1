// A search host that does nothing but count lines: the engine's own cost.
#pragma once

#include <cstdint>
#include <string>

#include "search/search_state.h"

namespace numerast::bench {

class QuietHost final : public SearchHost {
 public:
  void PumpEvents() override {}
  std::int32_t ProgressMax(ProgressBar) override { return 100; }
  void SetSplitProgress(std::int32_t) override {}
  void SetOperatorProgress(std::int32_t) override {}
  bool FullListChecked() override { return false; }
  void AddResult(const std::string&) override { ++lines; }
  void ClearResults() override { lines = 0; }
  long lines = 0;
};

}  // namespace numerast::bench
