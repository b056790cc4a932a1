// A search host for tests: records every call and can act inside PumpEvents.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "search/candidates.h"
#include "search/search_state.h"

namespace numerast::testing {

class RecordingHost : public SearchHost {
 public:
  // Runs inside the n-th call of PumpEvents (counted from 1).
  std::function<void(long pump)> onPump;
  bool fullList = false;
  std::int32_t max = 100;
  bool logCalls = false;  // keep a text log of every call (costly for big runs)

  std::vector<std::string> results;      // the list as it stands
  std::vector<std::int32_t> splitMoves;  // every SetSplitProgress position
  std::vector<std::int32_t> operatorMoves;
  std::vector<std::string> log;  // "pump", "split 3", "op 0", "full", "add ...", "clear"
  long pumps = 0;
  long fullListReads = 0;
  long clears = 0;

  void PumpEvents() override {
    ++pumps;
    if (logCalls) log.push_back("pump");
    if (onPump) onPump(pumps);
  }
  std::int32_t ProgressMax(ProgressBar) override { return max; }
  void SetSplitProgress(std::int32_t position) override {
    splitMoves.push_back(position);
    if (logCalls) log.push_back("split " + std::to_string(position));
  }
  void SetOperatorProgress(std::int32_t position) override {
    operatorMoves.push_back(position);
    if (logCalls) log.push_back("op " + std::to_string(position));
  }
  bool FullListChecked() override {
    ++fullListReads;
    if (logCalls) log.push_back("full");
    return fullList;
  }
  void AddResult(const std::string& line) override {
    results.push_back(line);
    if (logCalls) log.push_back("add " + line);
  }
  void ClearResults() override {
    results.clear();
    ++clears;
    if (logCalls) log.push_back("clear");
  }
};

// The lines of a complete run over the first count digits of digits.
inline std::vector<std::string> RunLines(const std::string& digits, std::int32_t count,
                                         std::int32_t target, bool fullList = false,
                                         OrderSearch search = OrderSearch::Fast, Rules rules = {}) {
  SearchState state;
  state.DigitCount = count;
  state.Target = target;
  RecordingHost host;
  host.fullList = fullList;
  StartRun(state, host, digits, search, rules);
  return host.results;
}

}  // namespace numerast::testing
