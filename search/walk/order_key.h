// The first evaluation order of a parenthesisation, packed into one integer.
//
// Every evaluation order builds one parenthesisation (a tree whose inner
// nodes are signs), and many orders build the same tree. The first of them
// in lexicographic order applies, at each step, the lowest-numbered sign
// whose two operands are ready; it is the first order of the left subtree,
// then that of the right subtree, then the root. Packing it four bits per
// step, first step in the highest nibble, makes integer comparison of two
// keys of the same length the lexicographic comparison of the orders.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "search/evaluation.h"

namespace numerast {

using OrderKey = std::uint64_t;

namespace detail {
// 0x1, 0x11, 0x111, ...: adds a constant to each of n nibbles at once.
inline constexpr std::array<OrderKey, MaxSigns + 1> kRepunits = [] {
  std::array<OrderKey, MaxSigns + 1> r{};
  for (std::size_t n = 1; n < r.size(); ++n) r[n] = (r[n - 1] << 4) | 1U;
  return r;
}();
}  // namespace detail

// The key of the tree (left root right) from the keys of its subtrees, each
// numbering its own signs from 1: the left signs keep their numbers, the root
// is leftSigns + 1 and the right signs follow it.
constexpr OrderKey JoinOrders(OrderKey left, int leftSigns, OrderKey right, int rightSigns) {
  const auto root = static_cast<OrderKey>(leftSigns + 1);
  const auto shifted = right + root * detail::kRepunits[static_cast<std::size_t>(rightSigns)];
  return (left << (4 * (rightSigns + 1))) | (shifted << 4) | root;
}

// The order of k steps packed in key.
inline EvaluationOrder UnpackOrder(OrderKey key, int k) {
  EvaluationOrder order{};
  for (int s = 0; s < k; ++s) {
    order[static_cast<std::size_t>(s)] = static_cast<int>((key >> (4 * (k - 1 - s))) & 0xFU);
  }
  return order;
}

}  // namespace numerast
