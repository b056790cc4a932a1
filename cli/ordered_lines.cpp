/*
 * Lets splits be filled in any order while their lines are taken in split order. Add and Finish
 * fill a split, Take drains from the front one on, and Close ends the taking; one mutex guards all
 * they share.
 */
#include "cli/ordered_lines.h"

#include <iterator>
#include <utility>

namespace numerast {

OrderedLines::OrderedLines(std::size_t splits) : splits_(splits) {}

void OrderedLines::Add(std::size_t split, std::string line) {
  const std::lock_guard<std::mutex> lock(mutex_);
  splits_[split].lines.push_back(std::move(line));
}

void OrderedLines::Finish(std::size_t split) {
  bool front = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    splits_[split].finished = true;
    ++finished_;
    front = split == front_;
  }
  // Lines of the front split are taken when the writer next looks; its end
  // lets the writer go on to the next splits at once.
  if (front) frontFinished_.notify_one();
}

bool OrderedLines::Take(std::vector<std::string>& lines, Clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (closed_ || front_ == splits_.size()) return false;
  // Reaching the deadline is no failure: the lines so far, possibly none, are taken and true is
  // returned.
  frontFinished_.wait_until(lock, deadline, [&] { return closed_ || splits_[front_].finished; });
  if (closed_) return false;
  while (front_ < splits_.size()) {
    Split& split = splits_[front_];
    lines.insert(lines.end(), std::make_move_iterator(split.lines.begin()),
                 std::make_move_iterator(split.lines.end()));
    split.lines.clear();
    // With split 0 finished, 1 running and 2 finished, the lines of 0 and those 1 has so far are
    // taken; 2 waits until 1 finishes.
    if (!split.finished) break;
    split.lines.shrink_to_fit();
    ++front_;
  }
  return true;
}

void OrderedLines::Close() noexcept {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  frontFinished_.notify_all();
}

std::size_t OrderedLines::Finished() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return finished_;
}

}  // namespace numerast
