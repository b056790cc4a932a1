// The threads that work for one job: the command's search, a table, the
// targets window's worker. Started together, joined on every path, the first
// failure (out of memory, a thread that cannot start) carried out to the
// caller, the other workers asked to stop.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace numerast {

// How many workers a job over that many digits uses: asked, unless it is 0;
// else one per core from seven digits on (a shorter job takes a few
// milliseconds, which more threads would not shorten), one below. Never more
// than pieces, the units of work there are to share, nor less than one.
unsigned WorkerCount(unsigned asked, int digits,
                     std::size_t pieces = std::numeric_limits<std::size_t>::max());

class WorkerPool {
 public:
  WorkerPool() = default;
  // Stops the workers and joins them; a failure not taken with Join is dropped.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Starts count workers, each running work(w) for w = 0..count-1, once
  // (Start is called once per pool). Never throws: when a thread cannot be
  // started, or a worker throws, the failure is kept, the pool stops
  // (Stopping turns true), and onFailure, if given, is called on the thread
  // that failed (it must not throw).
  void Start(unsigned count, std::function<void(unsigned)> work,
             std::function<void()> onFailure = {});

  // Asks the workers to stop; they read Stopping (or StopFlag) at their checks.
  void Stop() noexcept { stop_.store(true, std::memory_order_relaxed); }
  bool Stopping() const noexcept { return stop_.load(std::memory_order_relaxed); }
  const std::atomic<bool>& StopFlag() const noexcept { return stop_; }

  // Waits until every worker has ended or timeout has passed; true when all
  // have ended.
  bool WaitFor(std::chrono::milliseconds timeout);

  // Joins every worker, then throws the first failure, if there was one.
  void Join();

  bool Failed() const;

 private:
  void Fail(std::exception_ptr failure) noexcept;
  void Ended() noexcept;

  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
  std::function<void(unsigned)> work_;
  std::function<void()> onFailure_;
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  unsigned running_ = 0;
  std::exception_ptr failure_;
};

// The one line a front end shows for a failure a worker pool carries out (or
// any other exception of a search): "out of memory" for memory and for
// threads that cannot start, else what the exception says.
std::string FailureText(const std::exception_ptr& failure);

// For tests: the next workers to start fail. A fault hits the worker started
// after `skip` more starts, once; ThreadStart as a thread that cannot be
// started, OutOfMemory as a worker whose allocation fails.
enum class WorkerFault { None, ThreadStart, OutOfMemory };
void InjectWorkerFault(WorkerFault fault, unsigned skip = 0);

}  // namespace numerast
