// The evaluation orders of one expression, and its evaluation under one order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "search/arithmetic/extended.h"
#include "search/arithmetic/fraction.h"
#include "search/arithmetic/signs.h"
#include "search/arithmetic/value_arithmetic.h"
#include "search/search_state.h"
#include "search/walk/rules.h"

namespace numerast {

// At most 9 signs in an expression (9 digits, a leading minus and 8 gaps).
inline constexpr int MaxSigns = 9;

// Entry s-1 names the sign (1..k) applied in step s; entries past k are unused.
using EvaluationOrder = std::array<int, MaxSigns + 1>;

// How SearchOrders finds the first order that hits.
enum class OrderSearch : std::uint8_t {
  Fast,  // from tables of reachable values (the default)
  Walk,  // every order in turn: the plain reference
};

template <class Arithmetic>
class BasicFastOrderSearch;
using FastOrderSearch = BasicFastOrderSearch<ExtendedArithmetic>;
using ExactOrderSearch = BasicFastOrderSearch<ExactArithmetic>;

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

 private:
  OrderSearch kind_;
  Rules rules_;
  std::unique_ptr<FastOrderSearch> fast_;
  std::unique_ptr<ExactOrderSearch> exact_;
};

// Stores the expression, clears Found and searches its orders (k signs).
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

// The walk: the orders in lexicographic order, each with EvaluateOrder,
// until one hits (or only the natural one while "Full list" is checked).
void WalkOrders(SearchState& state, SearchHost& host, int k);

// Evaluates Expression under one order; on a hit lists its fully
// parenthesised text and sets Found. Pumps events unless Running is false.
void EvaluateOrder(SearchState& state, SearchHost& host, const EvaluationOrder& order, int k);

// The same with exact hits: the value, in exact fractions, equals Target.
void ExactEvaluateOrder(SearchState& state, SearchHost& host, const EvaluationOrder& order, int k);

// WalkOrders with ExactEvaluateOrder.
void ExactWalkOrders(SearchState& state, SearchHost& host, int k);

// The line EvaluateOrder lists for expression (k signs) under order when it
// hits target (exactly, with exact); empty when it does not hit.
std::string HitLine(const std::string& expression, int k, const EvaluationOrder& order,
                    std::int32_t target, bool exact);

// The exact value of expression (k signs, read as EvaluateOrder reads it)
// under order; with text, also its line as EvaluateOrder lists it. Nothing
// when a step divides by zero or the text is not an expression of k signs.
std::optional<Fraction> ExactValue(const std::string& expression, int k,
                                   const EvaluationOrder& order, std::string* text = nullptr);

}  // namespace numerast
