// How much of a run's work one digit split is, for progress and for sharing
// the splits among workers.
#pragma once

#include <bit>
#include <vector>

namespace numerast {

// A split with c cuts has 4^c sign choices for its c + 1 numbers; the walk
// also tries up to k! orders for each of them (k = c or c + 1 signs).
inline double SplitWeight(unsigned mask, bool walk) {
  const int cuts = std::popcount(mask);
  double weight = static_cast<double>(1U << (2 * cuts));
  if (walk) {
    double orders = 1.0;
    for (int f = 2; f <= cuts; ++f) orders *= f;
    weight *= orders * (cuts + 2);  // c! + (c + 1)!
  }
  return weight;
}

// Each split's share of the whole run, in the order of the splits.
inline std::vector<double> SplitShares(int digits, bool walk) {
  std::vector<double> shares(std::size_t{1} << (digits - 1));
  double total = 0.0;
  for (unsigned m = 0; m < shares.size(); ++m) total += shares[m] = SplitWeight(m, walk);
  for (double& share : shares) share /= total;
  return shares;
}

}  // namespace numerast
