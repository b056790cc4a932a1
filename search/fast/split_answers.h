// The first hitting orders of every expression of one digit split, joined
// from the pieces of its search that several threads make at once, or that
// separate instances of the engine make and pass on as bytes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "search/walk/order_key.h"

namespace numerast {

struct SharedSplitAnswers {
  // For a split of numbers numbers: 4^(numbers-1) expressions, all unanswered.
  explicit SharedSplitAnswers(int numbers)
      : numberCount(numbers),
        plain(Size(numbers), 0),
        minus(Size(numbers), 0),
        lead(Size(numbers), 0) {}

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

  // Appends the answers found so far to bytes as one section for split:
  // the split, the numbers, how many answers, then each answer as its slot
  // (plain, then minus, then lead, each Size(numbers) long) and its order,
  // little-endian (kSectionHead and kAnswerSize bytes).
  void Export(std::uint32_t split, std::vector<std::uint8_t>& bytes) const;
  // Joins in the answers of every section of bytes for split (sections of
  // other splits are passed over), as Join does. False, with nothing
  // joined, when bytes are not whole sections or a section of split has
  // another count of numbers or an answer out of place.
  bool Import(std::uint32_t split, std::span<const std::uint8_t> bytes);

  static constexpr std::size_t kSectionHead = 12;
  static constexpr std::size_t kAnswerSize = 12;

  int numberCount;              // of the split
  std::vector<OrderKey> plain;  // E, for Target
  std::vector<OrderKey> minus;  // -E, for Target (but for the trees rooted at its minus)
  std::vector<OrderKey> lead;   // E, for -Target
};

}  // namespace numerast
