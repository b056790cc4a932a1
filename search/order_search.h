// The order search of a run: the first order of each expression that hits,
// from tables of reachable values (the fast search) or by the walk.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "search/arithmetic/value_arithmetic.h"
#include "search/evaluation.h"
#include "search/fast/split_answers.h"
#include "search/rules.h"
#include "search/search_state.h"

namespace numerast {

// How SearchOrders finds the first order that hits.
enum class OrderSearch : std::uint8_t {
  Fast,  // from tables of reachable values (the default)
  Walk,  // every order in turn: the plain reference
};

template <class Arithmetic>
class BasicFastOrderSearch;
using FastOrderSearch = BasicFastOrderSearch<ExtendedArithmetic>;
using ExactOrderSearch = BasicFastOrderSearch<ExactArithmetic>;
class PowerParts;

// What the order search of one run keeps from one expression to the next.
// Each run has its own, so a run started inside a pump of another one never
// touches the outer run's tables. It also holds the rules of the run: the
// candidates leave out the expressions they exclude, and with exact rules a
// value hits only when it equals the target in exact fractions.
class OrderSearcher {
 public:
  explicit OrderSearcher(OrderSearch kind = OrderSearch::Fast, Rules rules = {});
  ~OrderSearcher();
  OrderSearcher(const OrderSearcher&) = delete;
  OrderSearcher& operator=(const OrderSearcher&) = delete;

  OrderSearch Kind() const { return kind_; }
  const Rules& RunRules() const { return rules_; }
  FastOrderSearch& Fast();
  ExactOrderSearch& Exact();
  PowerParts& Power();  // for runs that allow ^

  // One piece of the search that answers every expression of the split of
  // Expression (k signs) at once, joined into shared, in the rules'
  // arithmetic (see BasicFastOrderSearch::SearchPiece); false when stopped.
  bool SearchSplitPiece(SearchState& state, SearchHost& host, int k, int piece, int pieces,
                        SharedSplitAnswers& shared);

 private:
  OrderSearch kind_;
  Rules rules_;
  std::unique_ptr<FastOrderSearch> fast_;
  std::unique_ptr<ExactOrderSearch> exact_;
  std::unique_ptr<PowerParts> power_;
};

// Stores the expression, clears Found and searches its orders (k signs). An
// expression without a sign (the digits left uncut) is tried only when the
// searcher's rules count it; it hits as the plain number it is.
void TryExpression(SearchState& state, SearchHost& host, std::string_view expression, int k,
                   OrderSearcher& searcher);

// Lists the first order of Expression, in lexicographic order from the
// natural one, that hits, or only tries the natural one while "Full list" is
// checked. The fast search lists exactly the line the walk lists, with the
// same AddResult and pumps after it, without the walk's pump after every
// order that misses (an expression of one sign is simply evaluated); it reads
// the check box and Target once, before it searches, and once Running is
// false it returns at once.
void SearchOrders(SearchState& state, SearchHost& host, int k, OrderSearcher& searcher);

// The first order of Expression (k signs), in lexicographic order, that
// hits Target, as the fast search finds it, without listing it; nothing when
// none does. For figures: how many orders the walk would evaluate.
std::optional<EvaluationOrder> FirstHittingOrder(SearchState& state, SearchHost& host, int k,
                                                 OrderSearcher& searcher);

}  // namespace numerast
