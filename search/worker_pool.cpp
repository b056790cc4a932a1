/*
 * Runs one job on several threads and carries the first exception out to the thread that joins
 * them. Whatever a worker throws, or a failed start in Start, goes through Fail, which stores it,
 * raises the stop flag and calls the callback. The flag interrupts nothing by itself, so Join and
 * the destructor wait until each worker's function returns.
 */
#include "search/worker_pool.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>
#include <utility>

#include "search/defaults.h"

namespace numerast {

namespace {

// The fault a test asked for, and how many worker starts it lets pass first.
std::mutex faultMutex;
WorkerFault fault = WorkerFault::None;
unsigned faultSkip = 0;

// Uses up the injected fault when kind matches: with a skip of 2, two matching calls count down
// and return false, and the third clears the fault and returns true.
bool TakeFault(WorkerFault kind) {
  const std::lock_guard<std::mutex> lock(faultMutex);
  if (fault != kind) return false;
  if (faultSkip > 0) {
    --faultSkip;
    return false;
  }
  fault = WorkerFault::None;
  return true;
}

}  // namespace

unsigned WorkerCount(unsigned asked, int digits, std::size_t pieces) {
  unsigned workers = asked;
  if (workers == 0) {
    workers = digits >= ParallelDigits ? std::max(1U, std::thread::hardware_concurrency()) : 1U;
  }
  // The inner max keeps clamp's upper bound from falling below its lower one: 8 workers for 3
  // pieces become 3, for 0 pieces 1.
  return static_cast<unsigned>(
      std::clamp<std::size_t>(workers, 1, std::max<std::size_t>(pieces, 1)));
}

WorkerPool::~WorkerPool() {
  Stop();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void WorkerPool::Start(unsigned count, std::function<void(unsigned)> work,
                       std::function<void()> onFailure) {
  work_ = std::move(work);
  onFailure_ = std::move(onFailure);
  try {
    threads_.reserve(count);
    for (unsigned w = 0; w < count && !Stopping(); ++w) {
      if (TakeFault(WorkerFault::ThreadStart)) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "a worker could not be started");
      }
      {
        // Counted before the thread exists, because a quick worker may reach Ended before
        // emplace_back returns.
        const std::lock_guard<std::mutex> lock(mutex_);
        ++running_;
      }
      try {
        threads_.emplace_back([this, w] {
          try {
            if (TakeFault(WorkerFault::OutOfMemory)) throw std::bad_alloc();
            work_(w);
          } catch (...) {
            Fail(std::current_exception());
          }
          Ended();
        });
      } catch (...) {
        // No thread exists to call Ended, so the count is taken back here; otherwise WaitFor would
        // never see zero.
        Ended();
        throw;
      }
    }
  } catch (...) {
    Fail(std::current_exception());
  }
}

void WorkerPool::Fail(std::exception_ptr failure) noexcept {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
  }
  Stop();
  // Called without the lock, so the callback may use Failed, which takes the same mutex.
  if (onFailure_) onFailure_();
}

void WorkerPool::Ended() noexcept {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    --running_;
  }
  ended_.notify_all();
}

bool WorkerPool::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, timeout, [this] { return running_ == 0; });
}

void WorkerPool::Join() {
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  if (failure_) std::rethrow_exception(failure_);
}

bool WorkerPool::Failed() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<bool>(failure_);
}

std::string FailureText(const std::exception_ptr& failure) {
  try {
    // Rethrowing recovers the type; the handlers for derived types must precede std::exception,
    // which would catch them too.
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::system_error&) {
    // A thread that cannot be started: the system has no room for its stack.
    return "out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "the search failed";
  }
}

void InjectWorkerFault(WorkerFault kind, unsigned skip) {
  const std::lock_guard<std::mutex> lock(faultMutex);
  fault = kind;
  faultSkip = skip;
}

}  // namespace numerast
