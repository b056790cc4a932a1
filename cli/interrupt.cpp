#include "cli/interrupt.h"

#include <atomic>
#include <csignal>

namespace numerast {

namespace {

std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written by a signal handler");

void Note(int signal) {
  noted.store(signal, std::memory_order_relaxed);
  // A second one ends the process, should the first not be heeded.
  std::signal(signal, SIG_DFL);
}

}  // namespace

void CatchInterrupts() {
  std::signal(SIGINT, Note);
  std::signal(SIGTERM, Note);
}

int Interruption() { return noted.load(std::memory_order_relaxed); }

void ResetInterrupts() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  noted.store(0, std::memory_order_relaxed);
}

}  // namespace numerast
