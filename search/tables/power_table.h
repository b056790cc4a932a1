// Target tables of runs that allow ^: every expression of the run, in run
// order, with the values of its parts (search/fast/power_parts.h), on the
// engine's workers, one digit split at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/target_table.h"
#include "search/walk/order_key.h"

namespace numerast {

// What the workers found for the table of request (whose rules allow ^):
// per target, the count of each worker and its first expression and order.
// TargetHits::first is the place of an expression in a run with ^: its
// split mask, then its sign combination in 21 bits.
TableShare PowerHits(const TableRequest& request, TableObserver* observer);

// ComputeTableShare for such a request: whole digit splits, balanced by
// their work.
TableShare PowerShare(const TableRequest& request, unsigned part, unsigned parts,
                      TableObserver* observer);

// The line of the expression at place (as in TargetHits::first) under the
// first order key.
std::string PowerLine(const std::string& digits, std::uint32_t place, OrderKey key);

}  // namespace numerast
