// Exact hits: an expression's value under one order in exact fractions, and
// the order walk that lists a line only when that value equals the target.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "search/evaluation.h"
#include "search/fraction.h"
#include "search/search_state.h"

namespace numerast {

// The exact value of expression (k signs, read as EvaluateOrder reads it)
// under order; with text, also its line as EvaluateOrder lists it. Nothing
// when a step divides by an exact zero or the text is not an expression of
// k signs.
std::optional<Fraction> ExactValue(std::string_view expression, int k, const EvaluationOrder& order,
                                   std::string* text = nullptr);

// EvaluateOrder with the exact hit test: lists the line when the exact value
// equals Target. Pumps events as EvaluateOrder does.
void ExactEvaluateOrder(SearchState& state, SearchHost& host, const EvaluationOrder& order, int k);

// WalkOrders with the exact hit test.
void ExactWalkOrders(SearchState& state, SearchHost& host, int k);

}  // namespace numerast
