/*
 * Ties the walk's templates to an arithmetic: 80-bit values for the plain functions, fractions for
 * the Exact ones. HitLine and ExactValue need no search state or host; they compute one expression
 * in one order with an OrderComputation of their own.
 */
#include "search/evaluation.h"

#include <optional>
#include <string>

#include "search/arithmetic/value_arithmetic.h"
#include "search/walk/order_walk.h"

namespace numerast {

using walk::EvaluateOrderWith;
using walk::OrderComputation;
using walk::WalkOrdersWith;

void WalkOrders(SearchState& state, SearchHost& host, int k) {
  WalkOrdersWith<ExtendedArithmetic>(state, host, k);
}

void EvaluateOrder(SearchState& state, SearchHost& host, const EvaluationOrder& order, int k) {
  EvaluateOrderWith<ExtendedArithmetic>(state, host, order, k);
}

void ExactEvaluateOrder(SearchState& state, SearchHost& host, const EvaluationOrder& order, int k) {
  EvaluateOrderWith<ExactArithmetic>(state, host, order, k);
}

void ExactWalkOrders(SearchState& state, SearchHost& host, int k) {
  WalkOrdersWith<ExactArithmetic>(state, host, k);
}

// Gives an empty string when k is out of range, the expression cannot be read or computed, or its
// value misses the target.
std::string HitLine(const std::string& expression, int k, const EvaluationOrder& order,
                    std::int32_t target, bool exact) {
  // The argument serves only to carry a type, so one body works for all three arithmetics.
  const auto line = [&](auto arithmetic) {
    using Arithmetic = decltype(arithmetic);
    if (k < 1 || k > MaxSigns) return std::string();
    OrderComputation<Arithmetic> computation;
    // The order matters: the value is asked for only after reading and running have both
    // succeeded.
    if (!computation.Read(expression, k) || !computation.Run(order) ||
        !Arithmetic::Hits(computation.Value(), Arithmetic::Number(target))) {
      return std::string();
    }
    return computation.Text();
  };
  // A power sign decides first, whatever "exact" says.
  if (expression.find('^') != std::string::npos) return line(PowerArithmetic{});
  return exact ? line(ExactArithmetic{}) : line(ExtendedArithmetic{});
}

std::optional<Fraction> ExactValue(const std::string& expression, int k,
                                   const EvaluationOrder& order, std::string* text) {
  if (k < 1 || k > MaxSigns) return std::nullopt;
  OrderComputation<ExactArithmetic> computation;
  if (!computation.Read(expression, k) || !computation.Run(order)) return std::nullopt;
  // Written only on success; a failure leaves the caller's text as it was.
  if (text != nullptr) *text = computation.Text();
  return computation.Value();
}

}  // namespace numerast
