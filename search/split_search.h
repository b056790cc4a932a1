// The engine's entry point for front ends that search a run's digit splits
// themselves (in any order, on several threads): one digit split at a time,
// with the settings fixed for the whole search.
#pragma once

#include <cstdint>
#include <string>

#include "search/candidates.h"
#include "search/defaults.h"
#include "search/order_search.h"
#include "search/rules.h"
#include "search/search_state.h"

namespace numerast {

struct SearchSettings {
  std::string digits;  // the used digits: 1 to 9 decimal digits
  std::int32_t target = DefaultTarget;
  bool fullList = false;  // only the natural order of each expression
  OrderSearch orderSearch = OrderSearch::Fast;
  Rules rules;
};

// What a split search reports to: its lines, its pumps and how far the
// split has come (SetOperatorProgress, out of ProgressMax(Operator)). The
// check box is not asked: the settings say whether only the natural order
// is tried. Splits are the front end's to count.
class SplitHost : public SearchHost {
 public:
  std::int32_t ProgressMax(ProgressBar) override { return 100; }
  void SetSplitProgress(std::int32_t) override {}
  bool FullListChecked() final { return fullList_; }
  void ClearResults() override {}

 protected:
  SplitHost() = default;
  SplitHost(const SplitHost&) = default;
  SplitHost& operator=(const SplitHost&) = default;

 private:
  friend class SplitSearch;
  bool fullList_ = false;
};

struct WorkUnit;
class PieceBoard;
struct SharedSplitAnswers;

// Searches the digit splits of one run. Each object keeps its own search
// state and order search (with its tables), so one per thread; a split
// searched alone lists exactly what a whole run lists for it.
class SplitSearch {
 public:
  explicit SplitSearch(SearchSettings settings);
  SplitSearch(const SplitSearch&) = delete;
  SplitSearch& operator=(const SplitSearch&) = delete;

  const SearchSettings& Settings() const { return settings_; }

  // Lists the lines of split mask (0 <= mask < SplitCount) into host, in the
  // order of a whole run, with the run's calls of PumpEvents and
  // SetOperatorProgress. Lists nothing when the digits cannot be searched,
  // and nothing after Stop.
  void Run(GapMask mask, SplitHost& host);

  // Runs one unit of a plan (search/work_plan.h): a whole split, listed as
  // Run lists it; or a piece of one, whose answers join the others in
  // board, and which, if it is the last of its split to end, lists the
  // split. True when the unit listed its split.
  bool RunUnit(const WorkUnit& unit, PieceBoard& board, SplitHost& host);

  // The two halves of a piece's RunUnit, for workers that share no memory:
  // searches piece unit (pieces > 1) of its split, joining its answers into
  // answers (SharedSplitAnswers(cuts + 1); the answers of several pieces of
  // the split may gather there), and lists nothing; false when it cannot
  // (not a piece, the digits cannot be searched, answers of another size)
  // or was stopped. ListSplit lists split from the joined answers of all
  // its pieces, as the last piece's RunUnit does.
  bool SearchPiece(const WorkUnit& unit, SharedSplitAnswers& answers, SplitHost& host);
  void ListSplit(GapMask split, const SharedSplitAnswers& answers, SplitHost& host);

  // How many numbers split mask cuts the digits into (cuts + 1).
  static int SplitNumbers(GapMask mask);

  // Asks the Run in progress (from inside the host's PumpEvents) to wind
  // down as a stopped run does; no later Run lists anything.
  void Stop();

  // The number of digit splits of a run over that many digits (1 to 9).
  static int SplitCount(int digits);

  // The work of split mask relative to the others of the same settings,
  // for progress and for sharing the splits among workers.
  static double SplitWeight(const SearchSettings& settings, GapMask mask);

 private:
  SearchSettings settings_;
  SearchState state_;
  OrderSearcher searcher_;
};

}  // namespace numerast
