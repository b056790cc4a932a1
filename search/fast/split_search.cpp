#include "search/split_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "search/arithmetic/value_arithmetic.h"
#include "search/input_check.h"
#include "search/walk/order_key.h"
#include "search/walk/order_walk.h"
#include "search/work_plan.h"

namespace numerast {

namespace {

// A split listed from its joined answers pumps and tells its progress once
// every this many sign choices (a power of 2).
constexpr std::int64_t kChoicesBetweenPumps = 1024;

}  // namespace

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
  SharedSplitAnswers& answers = board.Answers(unit.split, SplitNumbers(unit.split));
  if (!SearchPiece(unit, answers, host)) return false;
  if (!board.Ended(unit.split, unit.pieces)) return false;
  ListSplit(unit.split, answers, host);
  board.Drop(unit.split);
  return true;
}

bool SplitSearch::SearchPiece(const WorkUnit& unit, SharedSplitAnswers& answers, SplitHost& host) {
  if (unit.pieces <= 1 || !state_.Running ||
      static_cast<int>(unit.split) >= SplitCount(state_.DigitCount) ||
      answers.numberCount != SplitNumbers(unit.split)) {
    return false;
  }
  // The split's first expression, every sign '+', names its numbers.
  std::string first = BuildCandidate(state_.Digits, state_.DigitCount, unit.split);
  std::replace(first.begin(), first.end(), ' ', '+');
  host.fullList_ = settings_.fullList;
  state_.Expression = first;
  return searcher_.SearchSplitPiece(state_, host, SplitNumbers(unit.split) - 1, unit.piece,
                                    unit.pieces, answers);
}

int SplitSearch::SplitNumbers(GapMask mask) {
  return std::popcount(static_cast<unsigned>(mask)) + 1;
}

void SplitSearch::ListSplit(GapMask split, const SharedSplitAnswers& answers, SplitHost& host) {
  host.fullList_ = settings_.fullList;
  // The sign choices in the run's order, as AssignOperators tries them (the
  // leading sign fastest; '+' there is the expression alone, '-' the
  // expression with its leading minus, '*' and '/' nothing), but only those
  // that hit are evaluated: with the walk's own listing, as SearchOrders
  // lists the first order the fast search found.
  const std::string candidate = BuildCandidate(state_.Digits, state_.DigitCount, split);
  std::string work = " " + candidate;
  std::array<std::size_t, MaxSigns + 1> slots{};
  int p = 0;
  for (std::size_t i = 0; i < work.size() && p <= MaxSigns; ++i) {
    if (work[i] == ' ') slots[static_cast<std::size_t>(p++)] = i;
  }
  if (p < 2 || answers.plain.size() != SharedSplitAnswers::Size(p)) return;
  const bool exact = settings_.rules.exact;
  const bool leadingMinus = settings_.rules.leadingMinus;
  const std::int64_t combinations = std::int64_t{1} << (2 * p);
  const std::int32_t max = host.ProgressMax(ProgressBar::Operator);
  for (std::int64_t c = 0; c < combinations; ++c) {
    if (c % kChoicesBetweenPumps == 0) {
      host.PumpEvents();
      host.SetOperatorProgress(ProgressPositionPow2(max, c, 2 * p));
    }
    if (!state_.Running) return;
    const auto lead = static_cast<unsigned>(c & 3);
    if (lead >= 2 || (lead == 1 && !leadingMinus)) continue;
    const auto e = static_cast<std::size_t>(c >> 2);
    const OrderKey key =
        lead == 0 ? answers.plain[e]
                  : SharedSplitAnswers::FirstMinusOrder(answers.minus[e], answers.lead[e], p);
    if (key == 0) continue;
    for (int j = 0; j < p; ++j) {
      work[slots[static_cast<std::size_t>(j)]] =
          OperatorSign(OperatorFromBits(static_cast<std::uint64_t>(c) >> (2 * j)));
    }
    const int k = lead == 0 ? p - 1 : p;
    state_.Expression.assign(std::string_view(work).substr(lead == 0 ? 1 : 0));
    state_.Found = false;
    if (exact) {
      walk::EvaluateOrderWith<ExactArithmetic>(state_, host, UnpackOrder(key, k), k);
    } else {
      walk::EvaluateOrderWith<ExtendedArithmetic>(state_, host, UnpackOrder(key, k), k);
    }
  }
  host.SetOperatorProgress(0);
  host.PumpEvents();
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
