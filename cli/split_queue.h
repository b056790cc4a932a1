// Which unit of the run's plan (search/work_plan.h) a worker runs next: the
// next in the plan's hand-out order (HandOutOrder).
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>

namespace numerast {

class SplitQueue {
 public:
  explicit SplitQueue(std::size_t units) : units_(units) {}

  // The position in the hand-out order of the next unit to run; nothing
  // when every unit has been handed out. Any thread.
  std::optional<std::size_t> Next();

 private:
  std::size_t units_;
  std::atomic<std::size_t> next_{0};
};

}  // namespace numerast
