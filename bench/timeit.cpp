// numerast-timeit: the wall time of a whole process, finer than /usr/bin/time.
//
//   numerast-timeit RUNS OUT COMMAND [ARGS...]
//
// Runs COMMAND RUNS times with its stdout in the file OUT and prints the best
// and the median wall time (from spawn to exit) and the largest peak resident
// memory, as reported by wait4.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: numerast-timeit RUNS OUT COMMAND [ARGS...]\n", stderr);
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const char* out = argv[2];
  std::vector<double> seconds;
  long maxRssKb = 0;
  for (int r = 0; r < runs; ++r) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawnp(&pid, argv[3], &actions, nullptr, argv + 3, environ) != 0) {
      std::perror("numerast-timeit: spawn");
      return 2;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "numerast-timeit: %s failed\n", argv[3]);
      return 1;
    }
    seconds.push_back(std::chrono::duration<double>(end - start).count());
    maxRssKb = std::max(maxRssKb, usage.ru_maxrss);
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("best_s=%.6f median_s=%.6f max_rss_mb=%.1f\n", seconds.front(),
              seconds[seconds.size() / 2], static_cast<double>(maxRssKb) / 1024.0);
  return 0;
}
