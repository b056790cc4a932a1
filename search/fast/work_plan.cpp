#include "search/work_plan.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "search/input_check.h"

namespace numerast {

namespace {

// A run is cut into about this many units of equal weight at least, so that
// the workers end together; splits lighter than that are taken whole.
constexpr double kUnitsPerRun = 256.0;
// Splits with fewer cuts have too few sign choices to share out.
constexpr int kFewestCutsInPieces = 3;
// A unit is handed out before its turn when its weight is at least this
// share of the work not yet handed out per worker.
constexpr double kEarlyShare = 0.25;
// The heaviest split in pieces is handed out early enough that at least
// this share of the work comes after it: the piece that ends a split lists
// all its lines alone, and the other workers have work meanwhile.
constexpr double kTailAfterPieces = 0.125;

// Into how many pieces a split of that weight and that many cuts is cut
// (a power of 4: every cut makes a split's search about four times longer).
int SplitPieces(const SearchSettings& settings, int cuts, double weight, double total) {
  // Only the fast search answers a split at once; under rules that leave
  // out signs a split has few expressions, each searched alone.
  if (settings.orderSearch != OrderSearch::Fast || settings.fullList ||
      settings.rules.signs != AllSigns || cuts < kFewestCutsInPieces) {
    return 1;
  }
  int pieces = 1;
  const int most = 1 << (2 * (cuts - kFewestCutsInPieces + 1));
  while (pieces < most && weight / pieces > total / kUnitsPerRun) pieces *= 4;
  return pieces;
}

// Moves the pieces of the heaviest split in pieces (they come in a row in
// the hand-out order) to where at least kTailAfterPieces of the work
// follows them.
void MoveHeaviestPiecesEarlier(const std::vector<WorkUnit>& plan, std::vector<std::size_t>& order) {
  double total = 0.0;
  double heaviest = 0.0;
  std::size_t end = 0;  // one past its last piece
  for (std::size_t i = 0; i < order.size(); ++i) {
    const WorkUnit& unit = plan[order[i]];
    total += unit.weight;
    const double split = unit.weight * unit.pieces;
    if (unit.pieces > 1 && split >= heaviest) {
      heaviest = split;
      end = i + 1;
    }
  }
  if (end == 0) return;
  const GapMask split = plan[order[end - 1]].split;
  std::size_t begin = end - 1;  // its first piece
  while (begin > 0 && plan[order[begin - 1]].split == split) --begin;
  // The work after the pieces, and where they go: before units enough to
  // make it up.
  double after = 0.0;
  for (std::size_t i = end; i < order.size(); ++i) after += plan[order[i]].weight;
  std::size_t to = begin;
  while (to > 0 && after < kTailAfterPieces * total) after += plan[order[--to]].weight;
  std::rotate(order.begin() + static_cast<std::ptrdiff_t>(to),
              order.begin() + static_cast<std::ptrdiff_t>(begin),
              order.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

std::vector<WorkUnit> PlanRun(const SearchSettings& settings, unsigned workers, bool pieces) {
  const auto digits = static_cast<int>(settings.digits.size());
  const int splits = SplitSearch::SplitCount(digits);
  const bool cut = pieces && workers > 1 && UsableDigits(settings.digits, digits);
  std::vector<double> weights(static_cast<std::size_t>(splits));
  double total = 0.0;
  for (int m = 0; m < splits; ++m) {
    total += weights[static_cast<std::size_t>(m)] =
        SplitSearch::SplitWeight(settings, static_cast<GapMask>(m));
  }
  std::vector<WorkUnit> units;
  units.reserve(static_cast<std::size_t>(splits));
  for (int m = 0; m < splits; ++m) {
    const auto mask = static_cast<GapMask>(m);
    const double weight = weights[static_cast<std::size_t>(m)];
    const int cuts = std::popcount(static_cast<unsigned>(m));
    const int count = cut ? SplitPieces(settings, cuts, weight, total) : 1;
    for (int p = 0; p < count; ++p) units.push_back(WorkUnit{mask, p, count, weight / count});
  }
  return units;
}

std::vector<std::size_t> HandOutOrder(const std::vector<WorkUnit>& plan, unsigned workers) {
  workers = std::max(workers, 1U);
  std::vector<std::size_t> heaviest(plan.size());
  std::iota(heaviest.begin(), heaviest.end(), std::size_t{0});
  std::stable_sort(heaviest.begin(), heaviest.end(),
                   [&](std::size_t a, std::size_t b) { return plan[a].weight > plan[b].weight; });
  double left = 0.0;  // weight not yet handed out
  for (const WorkUnit& unit : plan) left += unit.weight;
  std::vector<bool> handedOut(plan.size(), false);
  std::vector<std::size_t> order;
  order.reserve(plan.size());
  std::size_t nextInOrder = 0;
  std::size_t nextHeaviest = 0;
  while (true) {
    while (nextInOrder < plan.size() && handedOut[nextInOrder]) ++nextInOrder;
    while (nextHeaviest < heaviest.size() && handedOut[heaviest[nextHeaviest]]) ++nextHeaviest;
    if (nextInOrder == plan.size()) break;
    // One worker gains nothing from another order than the run's.
    std::size_t unit = nextInOrder;
    if (workers > 1) {
      const std::size_t heavy = heaviest[nextHeaviest];
      if (plan[heavy].weight >= kEarlyShare * left / workers) unit = heavy;
    }
    handedOut[unit] = true;
    left -= plan[unit].weight;
    order.push_back(unit);
  }
  if (workers > 1) MoveHeaviestPiecesEarlier(plan, order);
  return order;
}

PieceBoard::PieceBoard(int digits)
    : splits_(static_cast<std::size_t>(SplitSearch::SplitCount(digits))) {}

SharedSplitAnswers& PieceBoard::Answers(GapMask split, int numbers) {
  const std::lock_guard<std::mutex> lock(mutex_);
  Entry& entry = splits_.at(split);
  if (!entry.answers) entry.answers = std::make_unique<SharedSplitAnswers>(numbers);
  return *entry.answers;
}

bool PieceBoard::Ended(GapMask split, int pieces) {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ++splits_.at(split).ended == pieces;
}

void PieceBoard::Drop(GapMask split) {
  const std::lock_guard<std::mutex> lock(mutex_);
  splits_.at(split).answers.reset();
}

}  // namespace numerast
