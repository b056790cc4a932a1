// The host of the command's searches on one thread: results go to a stream,
// one per line, and the run's progress to a progress line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

#include "cli/progress_line.h"
#include "search/split_search.h"

namespace numerast {

class ConsoleHost final : public SplitHost {
 public:
  // shares: each digit split's share of the run, in the order the run takes them.
  ConsoleHost(std::FILE* out, ProgressLine* progress, std::vector<double> shares)
      : out_(out), progress_(progress), shares_(std::move(shares)) {}

  // Called before each split is searched.
  void BeginSplit();

  void PumpEvents() override {}
  void SetOperatorProgress(std::int32_t position) override;
  void AddResult(const std::string& line) override;

 private:
  std::FILE* out_;
  ProgressLine* progress_ = nullptr;
  std::vector<double> shares_;
  std::size_t split_ = 0;  // splits begun
  double done_ = 0.0;      // the shares of the splits before the current one
  unsigned moves_ = 0;
};

}  // namespace numerast
