// The command's run: its lines in the run's order on any number of
// threads, written as they become known, and every failed write reported.
#include "cli/solve_run.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/ordered_lines.h"
#include "cli/output_file.h"
#include "cli/solve_command.h"
#include "cli/split_queue.h"
#include "recording_host.h"
#include "search/defaults.h"
#include "search/worker_pool.h"

namespace numerast {
namespace {

using Lines = std::vector<std::string>;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string ReadAll(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

SolveSettings Settings(const std::string& digits, std::int32_t target, unsigned threads,
                       bool fullList = false) {
  SolveSettings settings;
  settings.search.digits = digits;
  settings.search.target = target;
  settings.search.fullList = fullList;
  settings.threads = threads;
  return settings;
}

struct RunCase {
  const char* digits;
  std::int32_t target;
  bool fullList;
  unsigned threads;
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.digits << " " << c.target << (c.fullList ? " full list" : "") << " threads "
      << c.threads;
}

class SolveTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(SolveTest, WritesTheLinesOfAWholeRunInItsOrder) {
  const RunCase& c = GetParam();
  const File out(std::tmpfile());
  const File err(std::tmpfile());
  ASSERT_EQ(Solve(Settings(c.digits, c.target, c.threads, c.fullList), out.get(), err.get()),
            kExitSearched);
  const auto count = static_cast<std::int32_t>(std::string(c.digits).size());
  EXPECT_EQ(SplitLines(ReadAll(out.get())),
            testing::RunLines(c.digits, count, c.target, c.fullList));
  EXPECT_EQ(ReadAll(err.get()), "");
}

INSTANTIATE_TEST_SUITE_P(Runs, SolveTest,
                         ::testing::Values(RunCase{"123456", DefaultTarget, false, 0},
                                           RunCase{"123456", DefaultTarget, true, 0},
                                           RunCase{"5", -5, false, 3},
                                           RunCase{"1234567", 0, false, 1},
                                           RunCase{"1234567", 0, false, 2},
                                           RunCase{"12345678", DefaultTarget, false, 3},
                                           RunCase{"12345678", 7, true, 5}));

// A full disk, a closed output, a reader that went away: the run ends with
// kExitFailed, saying why on err but for the reader that went away.
TEST(Solve, ReportsAFailedWrite) {
  const File full(std::fopen("/dev/full", "w"));
  ASSERT_TRUE(full);
  const File err(std::tmpfile());
  EXPECT_EQ(Solve(Settings("12345678", DefaultTarget, 2), full.get(), err.get()), kExitFailed);
  EXPECT_EQ(ReadAll(err.get()),
            "numerast-solve: cannot write the results: No space left on device\n");
}

// A worker that runs out of memory, or a thread that cannot start, at any
// point: the command ends with kExitFailed and exactly one line on err, and
// what it wrote is whole lines, the first ones of the whole run.
struct FaultCase {
  const char* name;
  std::vector<std::string> args;  // digits and target, with options before them
  unsigned threads;
  WorkerFault fault;
  unsigned skip;  // worker starts before the failing one
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SolveFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SolveFaultTest, ExitsWithOneLineAndWholeLines) {
  const FaultCase& c = GetParam();
  const SolveCommand command = ParseSolveCommand(c.args);
  ASSERT_TRUE(command.settings);
  SolveSettings settings = *command.settings;
  settings.threads = c.threads;

  const File whole(std::tmpfile());
  const File quiet(std::tmpfile());
  ASSERT_EQ(Solve(settings, whole.get(), quiet.get()), kExitSearched);
  const Lines all = SplitLines(ReadAll(whole.get()));

  const File out(std::tmpfile());
  const File err(std::tmpfile());
  InjectWorkerFault(c.fault, c.skip);
  EXPECT_EQ(Solve(settings, out.get(), err.get()), kExitFailed);
  InjectWorkerFault(WorkerFault::None);
  EXPECT_EQ(ReadAll(err.get()), "numerast-solve: out of memory\n");
  const std::string text = ReadAll(out.get());
  EXPECT_TRUE(text.empty() || text.back() == '\n');
  const Lines written = SplitLines(text);
  ASSERT_LE(written.size(), all.size());
  EXPECT_TRUE(std::equal(written.begin(), written.end(), all.begin()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SolveFaultTest,
    ::testing::Values(
        FaultCase{"first_thread_cannot_start", {"1234567", "0"}, 2, WorkerFault::ThreadStart, 0},
        FaultCase{"second_thread_cannot_start", {"1234567", "0"}, 2, WorkerFault::ThreadStart, 1},
        FaultCase{"one_worker_out_of_memory", {"12345678", "0"}, 1, WorkerFault::OutOfMemory, 0},
        FaultCase{"second_worker_out_of_memory", {"12345678", "0"}, 3, WorkerFault::OutOfMemory, 1},
        FaultCase{"table_thread_cannot_start",
                  {"--", "1234567", "-100..100"},
                  2,
                  WorkerFault::ThreadStart,
                  1},
        FaultCase{
            "table_worker_out_of_memory", {"1234567", "0..100"}, 2, WorkerFault::OutOfMemory, 0},
        FaultCase{"nearest_worker_out_of_memory",
                  {"--nearest", "123", "100"},
                  1,
                  WorkerFault::OutOfMemory,
                  1}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST(Solve, EndsQuietlyWhenTheReaderGoesAway) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  const File out(fdopen(fds[1], "w"));
  const File err(std::tmpfile());
  EXPECT_EQ(Solve(Settings("1234567", 0, 2), out.get(), err.get()), kExitFailed);
  std::signal(SIGPIPE, previous);
  EXPECT_EQ(ReadAll(err.get()), "");
}

// Results and progress on one terminal: every progress line drawn is wiped
// before the next result line, and what is left is the run's lines.
TEST(Solve, NeverMixesProgressWithResultsOnOneTerminal) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios raw{};
  ASSERT_EQ(tcgetattr(slave, &raw), 0);
  cfmakeraw(&raw);  // no "\r" added to each "\n"
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);
  std::string screen;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
      screen.append(buffer, static_cast<std::size_t>(n));
    }
  });
  {
    const File out(fdopen(dup(slave), "w"));
    const File err(fdopen(dup(slave), "w"));
    ASSERT_TRUE(SameTerminal(out.get(), err.get()));
    // The progress line from the start: drawn at once and whenever the
    // lines pause for a while.
    EXPECT_EQ(Solve(Settings("12345678", 0, 2), out.get(), err.get(), std::chrono::milliseconds(0)),
              kExitSearched);
  }
  close(slave);  // the reader sees the end once every copy is closed
  reader.join();
  close(master);

  const std::string clear = "\r\033[K";
  const std::string progress = "\rnumerast-solve: ";
  std::string rest;
  int draws = 0;
  for (std::size_t at = 0; at < screen.size();) {
    if (screen.compare(at, progress.size(), progress) == 0) {
      ++draws;
      const std::size_t end = screen.find('\r', at + 1);
      ASSERT_NE(end, std::string::npos) << "a progress line left on the screen";
      ASSERT_GT(screen.find('\n', at), end)
          << "a result on the progress line: " << screen.substr(at, end - at);
      if (screen.compare(end, progress.size(), progress) == 0) {  // drawn again
        at = end;
        continue;
      }
      ASSERT_EQ(screen.compare(end, clear.size(), clear), 0)
          << "after a progress line: " << screen.substr(end, 40);
      at = end + clear.size();
      continue;
    }
    rest += screen[at++];
  }
  EXPECT_GE(draws, 1);
  EXPECT_EQ(SplitLines(rest), testing::RunLines("12345678", 8, 0));
}

TEST(Answer, PrintsTheTextOrReportsWhyItCannot) {
  const File out(std::tmpfile());
  const File err(std::tmpfile());
  EXPECT_EQ(Answer(SolveExit{kExitSearched, "help\n", ""}, out.get(), err.get()), kExitSearched);
  EXPECT_EQ(ReadAll(out.get()), "help\n");
  EXPECT_EQ(Answer(SolveExit{kExitBadInput, "", "numerast-solve: no"}, out.get(), err.get()),
            kExitBadInput);
  EXPECT_EQ(ReadAll(err.get()), "numerast-solve: no\n");

  const File full(std::fopen("/dev/full", "w"));
  ASSERT_TRUE(full);
  const File fullErr(std::tmpfile());
  EXPECT_EQ(Answer(SolveExit{kExitSearched, "help\n", ""}, full.get(), fullErr.get()), kExitFailed);
  EXPECT_EQ(ReadAll(fullErr.get()),
            "numerast-solve: cannot write the output: No space left on device\n");
}

TEST(OrderedLines, HandsOverALineOnceEveryEarlierLineIsKnown) {
  OrderedLines lines(3);
  Lines taken;
  const auto now = OrderedLines::Clock::now;
  lines.Add(2, "c");
  lines.Finish(2);
  lines.Add(0, "a1");
  EXPECT_TRUE(lines.Take(taken, now()));  // split 0 goes on: its line so far
  EXPECT_EQ(taken, Lines{"a1"});
  lines.Add(0, "a2");
  lines.Finish(0);
  lines.Add(1, "b");
  taken.clear();
  EXPECT_TRUE(lines.Take(taken, now()));
  EXPECT_EQ(taken, (Lines{"a2", "b"}));  // "c" waits for the end of split 1
  lines.Finish(1);
  taken.clear();
  EXPECT_TRUE(lines.Take(taken, now()));
  EXPECT_EQ(taken, Lines{"c"});
  EXPECT_FALSE(lines.Take(taken, now()));
  EXPECT_EQ(lines.Finished(), 3U);
}

TEST(SplitQueue, OneWorkerTakesTheRunsOrder) {
  SplitQueue queue({1, 4, 4, 16}, 1);
  for (std::size_t split = 0; split < 4; ++split) EXPECT_EQ(queue.Next(), split);
  EXPECT_EQ(queue.Next(), std::nullopt);
}

// Workers that take exactly their splits' weights in time: the run ends
// about when the work shared evenly would, and the first splits of the
// run's order end at once.
TEST(SplitQueue, SeveralWorkersShareTheWorkAndStartAtTheFront) {
  for (const int digits : {7, 8, 9}) {
    std::vector<double> weights(std::size_t{1} << (digits - 1));
    double total = 0.0;
    for (std::size_t m = 0; m < weights.size(); ++m) {
      total += weights[m] = static_cast<double>(1U << (2 * std::popcount(m)));
    }
    SplitQueue queue(weights, 2);
    std::array<double, 2> busyUntil{};
    std::vector<double> end(weights.size(), -1.0);
    while (true) {
      double& worker = *std::min_element(busyUntil.begin(), busyUntil.end());
      const auto split = queue.Next();
      if (!split) break;
      ASSERT_LT(end[*split], 0.0) << "handed out twice: " << *split;
      worker += weights[*split];
      end[*split] = worker;
    }
    EXPECT_EQ(std::count(end.begin(), end.end(), -1.0), 0);
    const double last = *std::max_element(end.begin(), end.end());
    EXPECT_LT(last, total / 2 * 1.01) << digits << " digits";
    EXPECT_LT(std::max(end[0], end[1]), total / 1000) << digits << " digits";
  }
}

}  // namespace
}  // namespace numerast
