// How the tests print the engine's values in the names of their cases.
#pragma once

#include <ostream>

#include "search/order_search.h"

namespace numerast {

inline void PrintTo(OrderSearch search, std::ostream* os) {
  *os << (search == OrderSearch::Fast ? "Fast" : "Walk");
}

}  // namespace numerast
