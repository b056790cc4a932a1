// The evaluation orders of one expression, and its evaluation under one order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "search/search_state.h"

namespace numerast {

enum class OperatorCode : std::uint8_t { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };

// The sign written for an operator code: '+', '-', '*' or '/'.
char OperatorSign(OperatorCode code);

// At most 9 signs in an expression (9 digits, a leading minus and 8 gaps).
inline constexpr int MaxSigns = 9;

// Entry s-1 names the sign (1..k) applied in step s; entries past k are unused.
using EvaluationOrder = std::array<int, MaxSigns + 1>;

// A value hits when it differs from the target by strictly less than this.
inline constexpr long double HitTolerance = 1e-5L;

// Stores the expression, clears Found and searches its orders (k signs).
void TryExpression(SearchState& state, SearchHost& host, const std::string& expression, int k);

// Walks the orders of Expression in lexicographic order, from the natural
// one, until one hits (or only the natural one while "Full list" is checked).
void SearchOrders(SearchState& state, SearchHost& host, int k);

// Evaluates Expression under one order; on a hit lists its fully
// parenthesised text and sets Found. Pumps events unless Running is false.
void EvaluateOrder(SearchState& state, SearchHost& host, const EvaluationOrder& order, int k);

}  // namespace numerast
