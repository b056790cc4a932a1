// The walk of the evaluation orders of one expression, and its evaluation
// under one order (the fast search of orders: search/order_search.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/arithmetic/extended.h"
#include "search/arithmetic/fraction.h"
#include "search/arithmetic/value_arithmetic.h"
#include "search/rules.h"
#include "search/search_state.h"

namespace numerast {

// At most 9 signs in an expression (9 digits, a leading minus and 8 gaps).
inline constexpr int MaxSigns = 9;

// Entry s-1 names the sign (1..k) applied in step s; entries past k are unused.
using EvaluationOrder = std::array<int, MaxSigns + 1>;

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
// hits target (exactly, with exact; always exactly when it holds ^); empty
// when it does not hit.
std::string HitLine(const std::string& expression, int k, const EvaluationOrder& order,
                    std::int32_t target, bool exact);

// The exact value of expression (k signs, read as EvaluateOrder reads it)
// under order; with text, also its line as EvaluateOrder lists it. Nothing
// when a step divides by zero or the text is not an expression of k signs.
std::optional<Fraction> ExactValue(const std::string& expression, int k,
                                   const EvaluationOrder& order, std::string* text = nullptr);

}  // namespace numerast
