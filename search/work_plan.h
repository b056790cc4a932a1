// The plan of a run's work for any number of workers: its units in the
// run's order, each a whole digit split or a piece of the search of one,
// with its weight. Every front end that shares a run among workers walks it:
// each worker runs units with SplitSearch::RunUnit, and a split's lines,
// listed by the unit that ends the split, are put back in the run's order.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "search/candidates.h"
#include "search/fast/split_answers.h"
#include "search/split_search.h"

namespace numerast {

struct WorkUnit {
  GapMask split = 0;
  int piece = 0;
  int pieces = 1;       // 1: the whole split
  double weight = 0.0;  // relative to the other units of the plan
};

// The units of a run under settings for that many workers: whole splits,
// or with pieces, for more than one worker, the heavy splits of the fast
// search in pieces (their search answers every expression of the split at
// once, and the pieces share its parts out without searching anything
// twice; each worker builds the split's tables itself). numerast-solve asks
// for pieces; a front end whose workers share no memory must join the
// pieces' answers itself before the split is listed.
std::vector<WorkUnit> PlanRun(const SearchSettings& settings, unsigned workers,
                              bool pieces = false);

// The order in which that many workers take the plan's units: mostly the
// plan's, so that the first lines are known early; but a unit heavy enough
// to leave the other workers idle at the end if it came last is taken early.
std::vector<std::size_t> HandOutOrder(const std::vector<WorkUnit>& plan, unsigned workers);

// The answers of the splits that are searched in pieces, while their pieces
// come in from the workers of one run. Any thread.
class PieceBoard {
 public:
  explicit PieceBoard(int digits);

  // The answers of split (numbers numbers), made empty on first use.
  SharedSplitAnswers& Answers(GapMask split, int numbers);
  // A piece of split has ended: true for its last one (the answers are then
  // complete and the caller lists the split, then calls Drop).
  bool Ended(GapMask split, int pieces);
  void Drop(GapMask split);

 private:
  struct Entry {
    std::unique_ptr<SharedSplitAnswers> answers;
    int ended = 0;
  };
  std::mutex mutex_;
  std::vector<Entry> splits_;
};

}  // namespace numerast
