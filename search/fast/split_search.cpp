#include "search/split_search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "search/input_check.h"
#include "search/work_plan.h"

namespace numerast {

SplitSearch::SplitSearch(SearchSettings settings)
    : settings_(std::move(settings)), searcher_(settings_.orderSearch, settings_.rules) {
  const auto count = static_cast<std::int32_t>(settings_.digits.size());
  state_.Digits = settings_.digits;
  state_.DigitCount = count;
  state_.Target = settings_.target;
  state_.Running = UsableDigits(settings_.digits, count);
}

void SplitSearch::Run(GapMask mask, SplitHost& host) {
  if (!state_.Running || static_cast<int>(mask) >= SplitCount(state_.DigitCount)) return;
  host.fullList_ = settings_.fullList;
  AssignOperators(state_, host, BuildCandidate(state_.Digits, state_.DigitCount, mask), searcher_);
}

bool SplitSearch::RunUnit(const WorkUnit& unit, PieceBoard& board, SplitHost& host) {
  if (unit.pieces <= 1) {
    Run(unit.split, host);
    return true;
  }
  if (!state_.Running || static_cast<int>(unit.split) >= SplitCount(state_.DigitCount)) {
    return false;
  }
  // The split's first expression, every sign '+', names its numbers.
  std::string first = BuildCandidate(state_.Digits, state_.DigitCount, unit.split);
  std::replace(first.begin(), first.end(), ' ', '+');
  const int cuts = std::popcount(static_cast<unsigned>(unit.split));
  SharedSplitAnswers& answers = board.Answers(unit.split, cuts + 1);
  host.fullList_ = settings_.fullList;
  state_.Expression = first;
  if (!searcher_.SearchSplitPiece(state_, host, cuts, unit.piece, unit.pieces, answers)) {
    return false;
  }
  if (!board.Ended(unit.split, unit.pieces)) return false;
  state_.Expression = first;
  searcher_.UseSplitAnswers(state_, cuts, answers);
  board.Drop(unit.split);
  Run(unit.split, host);
  return true;
}

void SplitSearch::Stop() { RequestStop(state_); }

int SplitSearch::SplitCount(int digits) {
  return digits >= 1 && digits <= MaxDigitCount ? 1 << (digits - 1) : 0;
}

double SplitSearch::SplitWeight(const SearchSettings& settings, GapMask mask) {
  // A split with c cuts has 4^c sign choices for its c + 1 numbers; the walk
  // also tries up to k! orders for each of them (k = c or c + 1 signs).
  const int cuts = std::popcount(static_cast<unsigned>(mask));
  double weight = static_cast<double>(1U << (2 * cuts));
  if (SignSetHasPower(settings.rules.signs)) weight = std::pow(5.0, cuts);
  if (settings.orderSearch == OrderSearch::Walk) {
    double orders = 1.0;
    for (int f = 2; f <= cuts; ++f) orders *= f;
    weight *= orders * (cuts + 2);  // c! + (c + 1)!
  }
  return weight;
}

}  // namespace numerast
