// The lines of a run whose digit splits are searched in any order, on any
// threads, handed to the one thread that writes them in the run's order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace numerast {

class OrderedLines {
 public:
  using Clock = std::chrono::steady_clock;

  explicit OrderedLines(std::size_t splits);

  // From the thread searching split: its next line, and its end.
  void Add(std::size_t split, std::string line);
  void Finish(std::size_t split);

  // For the writer: waits until the split at the front of the run ends or
  // until deadline, then moves into lines every line whose earlier lines
  // are all known (and taken), in the run's order. False once every split
  // has ended and every line has been taken.
  bool Take(std::vector<std::string>& lines, Clock::time_point deadline);

  // The splits that have ended.
  std::size_t Finished() const;

  // The run ends early (a worker failed): a writer waiting in Take returns
  // at once, and Take returns false from now on. Any thread; never throws.
  void Close() noexcept;

 private:
  struct Split {
    std::vector<std::string> lines;
    bool finished = false;
  };

  mutable std::mutex mutex_;
  std::condition_variable frontFinished_;
  std::vector<Split> splits_;
  std::size_t front_ = 0;  // the first split not yet taken whole
  std::size_t finished_ = 0;
  bool closed_ = false;
};

}  // namespace numerast
