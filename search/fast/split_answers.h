// The first hitting orders of every expression of one digit split, joined
// from the pieces of its search that several threads make at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "search/walk/order_key.h"

namespace numerast {

struct SharedSplitAnswers {
  // For a split of numbers numbers: 4^(numbers-1) expressions, all unanswered.
  explicit SharedSplitAnswers(int numbers)
      : plain(Size(numbers), 0), minus(Size(numbers), 0), lead(Size(numbers), 0) {}

  static std::size_t Size(int numbers) {
    return numbers >= 1 ? std::size_t{1} << (2 * (numbers - 1)) : 1;
  }

  // The first order of '-E' (numbers numbers) that hits: minus, its leading
  // minus taken with its first number, or lead, E hitting -target and the
  // leading minus rooted over it, whichever comes first (0: neither).
  static OrderKey FirstMinusOrder(OrderKey minus, OrderKey lead, int numbers) {
    if (lead == 0) return minus;
    const OrderKey rooted = JoinOrders(0, 0, lead, numbers - 1);
    return minus == 0 || rooted < minus ? rooted : minus;
  }

  // Keeps key at best unless best holds a lower one (0: none yet); any thread.
  static void Join(OrderKey& best, OrderKey key) {
#if defined(__cpp_lib_atomic_ref)
    std::atomic_ref<OrderKey> shared(best);
    OrderKey current = shared.load(std::memory_order_relaxed);
    while ((current == 0 || key < current) &&
           !shared.compare_exchange_weak(current, key, std::memory_order_relaxed)) {
    }
#else
    // Emscripten's libc++ has no std::atomic_ref: the compiler's own atomics
    // on the same word, as atomic_ref does.
    OrderKey current = __atomic_load_n(&best, __ATOMIC_RELAXED);
    while ((current == 0 || key < current) &&
           !__atomic_compare_exchange_n(&best, &current, key, true, __ATOMIC_RELAXED,
                                        __ATOMIC_RELAXED)) {
    }
#endif
  }

  std::vector<OrderKey> plain;  // E, for Target
  std::vector<OrderKey> minus;  // -E, for Target (but for the trees rooted at its minus)
  std::vector<OrderKey> lead;   // E, for -Target
};

}  // namespace numerast
