// The state of a search and the operations the engine needs from its front end.
#pragma once

#include <cstdint>
#include <string>

#include "search/defaults.h"

namespace numerast {

// The settings and flags shared by the engine and its front end. One record
// lives as long as the front end; the engine reads the settings afresh at the
// points where a change made during PumpEvents must take effect.
struct SearchState {
  std::string Digits;                           // digit text of the current run
  std::int32_t DigitCount = DefaultDigitCount;  // how many leading characters of Digits are used
  std::int32_t Target = DefaultTarget;          // the value a hit must reach
  bool Running = false;    // a run is in progress and has not been asked to stop
  bool Found = false;      // the current expression already has a hit
  std::string Expression;  // the expression whose evaluation orders are being tried
};

enum class ProgressBar { Split, Operator };

// What the engine asks of the window (or of a test, or of the command line).
// Every call happens on the thread that runs the search; PumpEvents may run
// handlers that change the SearchState, stop the run or start a new one.
class SearchHost {
 public:
  virtual ~SearchHost() = default;

  virtual void PumpEvents() = 0;
  virtual std::int32_t ProgressMax(ProgressBar bar) = 0;
  virtual void SetSplitProgress(std::int32_t position) = 0;
  virtual void SetOperatorProgress(std::int32_t position) = 0;
  virtual bool FullListChecked() = 0;
  virtual void AddResult(const std::string& line) = 0;
  virtual void ClearResults() = 0;

 protected:
  SearchHost() = default;
  SearchHost(const SearchHost&) = default;
  SearchHost& operator=(const SearchHost&) = default;
};

}  // namespace numerast
