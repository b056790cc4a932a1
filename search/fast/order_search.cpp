// The order search of a run: the fast search, with the walk where it is
// the reference or where one order is all there is.
#include "search/order_search.h"

#include <optional>
#include <string_view>

#include "search/arithmetic/value_arithmetic.h"
#include "search/fast/fast_orders.h"
#include "search/fast/power_parts.h"
#include "search/walk/order_walk.h"

namespace numerast {

namespace {

using walk::EvaluateOrderWith;
using walk::NaturalOrder;
using walk::WalkOrdersWith;

template <class Arithmetic>
void SearchOrdersWith(SearchState& state, SearchHost& host, int k, OrderSearch kind,
                      BasicFastOrderSearch<Arithmetic>& (*fast)(OrderSearcher&),
                      OrderSearcher& searcher) {
  if (kind == OrderSearch::Walk) {
    WalkOrdersWith<Arithmetic>(state, host, k);
    return;
  }
  // Every evaluation returns at once after a stop: nothing to do.
  if (!state.Running) return;
  if (k < 1 || k > MaxSigns) return;
  // One sign, one order: the walk itself (it never reads the check box).
  if (k == 1) {
    WalkOrdersWith<Arithmetic>(state, host, k);
    return;
  }
  // "Full list": the natural order only.
  if (host.FullListChecked()) {
    EvaluateOrderWith<Arithmetic>(state, host, NaturalOrder(k), k);
    return;
  }
  const auto result = fast(searcher).FirstHit(state, host, k);
  if (result.unsupported) {
    WalkOrdersWith<Arithmetic>(state, host, k);
    return;
  }
  // The listing itself, its pumps and Found are the walk's own.
  if (result.hit) EvaluateOrderWith<Arithmetic>(state, host, result.order, k);
}

// With ^ (exact only): the first order from the values of the parts, or
// the walk.
void SearchPowerOrders(SearchState& state, SearchHost& host, int k, OrderSearcher& searcher) {
  if (searcher.Kind() == OrderSearch::Walk) {
    WalkOrdersWith<PowerArithmetic>(state, host, k);
    return;
  }
  if (!state.Running) return;
  if (k < 1 || k > MaxSigns) return;
  if (host.FullListChecked()) {
    EvaluateOrderWith<PowerArithmetic>(state, host, NaturalOrder(k), k);
    return;
  }
  OrderKey key = 0;
  if (searcher.Power().FirstOrder(state.Expression, WideFraction::Whole(state.Target), key)) {
    EvaluateOrderWith<PowerArithmetic>(state, host, UnpackOrder(key, k), k);
  }
}

}  // namespace

PowerParts& OrderSearcher::Power() {
  if (!power_) {
    power_ = std::make_unique<PowerParts>();
    power_->AllowSigns(rules_.signs);
  }
  return *power_;
}

OrderSearcher::OrderSearcher(OrderSearch kind, Rules rules) : kind_(kind), rules_(rules) {}

OrderSearcher::~OrderSearcher() = default;

FastOrderSearch& OrderSearcher::Fast() {
  if (!fast_) fast_ = std::make_unique<FastOrderSearch>();
  return *fast_;
}

void TryExpression(SearchState& state, SearchHost& host, std::string_view expression, int k,
                   OrderSearcher& searcher) {
  state.Expression.assign(expression);
  state.Found = false;
  if (k == 0) {
    // The digits left uncut, a plain number: tried only when the rules say
    // so, as an expression of one order that lists the number itself.
    if (!searcher.RunRules().uncut || !state.Running) return;
    if (SignSetHasPower(searcher.RunRules().signs)) {
      walk::ListIfHit<PowerArithmetic>(state, host, EvaluationOrder{}, 0);
    } else if (searcher.RunRules().exact) {
      walk::ListIfHit<ExactArithmetic>(state, host, EvaluationOrder{}, 0);
    } else {
      walk::ListIfHit<ExtendedArithmetic>(state, host, EvaluationOrder{}, 0);
    }
    return;
  }
  SearchOrders(state, host, k, searcher);
}

ExactOrderSearch& OrderSearcher::Exact() {
  if (!exact_) exact_ = std::make_unique<ExactOrderSearch>();
  return *exact_;
}

bool OrderSearcher::SearchSplitPiece(SearchState& state, SearchHost& host, int k, int piece,
                                     int pieces, SharedSplitAnswers& shared) {
  if (rules_.exact) return Exact().SearchPiece(state, host, k, piece, pieces, shared);
  return Fast().SearchPiece(state, host, k, piece, pieces, shared);
}

void SearchOrders(SearchState& state, SearchHost& host, int k, OrderSearcher& searcher) {
  if (SignSetHasPower(searcher.RunRules().signs)) {
    SearchPowerOrders(state, host, k, searcher);
    return;
  }
  if (searcher.RunRules().exact) {
    SearchOrdersWith<ExactArithmetic>(
        state, host, k, searcher.Kind(),
        [](OrderSearcher& s) -> ExactOrderSearch& { return s.Exact(); }, searcher);
    return;
  }
  SearchOrdersWith<ExtendedArithmetic>(
      state, host, k, searcher.Kind(),
      [](OrderSearcher& s) -> FastOrderSearch& { return s.Fast(); }, searcher);
}

std::optional<EvaluationOrder> FirstHittingOrder(SearchState& state, SearchHost& host, int k,
                                                 OrderSearcher& searcher) {
  const FastOrderSearch::Result result = searcher.Fast().FirstHit(state, host, k);
  if (!result.hit) return std::nullopt;
  return result.order;
}

}  // namespace numerast
