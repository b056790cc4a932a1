// Target tables of runs that allow ^: every expression of the run, in run
// order, with the values of its parts (search/fast/power_parts.h), on the
// engine's workers, one digit split at a time.
#pragma once

#include "search/target_table.h"

namespace numerast {

// The table of request (whose rules allow ^); rows without their lines
// unless withLines.
TargetTable PowerTable(const TableRequest& request, TableObserver* observer, bool withLines);

}  // namespace numerast
