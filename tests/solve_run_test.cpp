// The command's run: its lines in the run's order on any number of
// threads, written as they become known, and every failed write reported.
#include "cli/solve_run.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/interrupt.h"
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

// SIGINT or SIGTERM during a run: the output ends on a whole line of the
// run's lines, the progress line is wiped and the status names the signal.
TEST(Solve, EndsOnAWholeLineWhenInterrupted) {
  const Lines all = testing::RunLines("123456789", 9, 0);  // about 6 MB
  for (const int signal : {SIGINT, SIGTERM}) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::string screen;
    std::thread reader([&] {
      char buffer[4096];
      for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) {
        screen.append(buffer, static_cast<std::size_t>(n));
      }
    });
    const File out(std::tmpfile());
    int status = -1;
    CatchInterrupts();
    {
      const File err(fdopen(dup(slave), "w"));
      std::thread run([&] {
        status =
            Solve(Settings("123456789", 0, 2), out.get(), err.get(), std::chrono::milliseconds(0));
      });
      // Once part of the output has reached the file, in pieces that
      // need not end on a line.
      struct stat written {};
      while (fstat(fileno(out.get()), &written) == 0 && written.st_size < 100000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::raise(signal);
      run.join();
    }
    ResetInterrupts();
    close(slave);
    reader.join();
    close(master);

    EXPECT_EQ(status, 128 + signal);
    const std::string text = ReadAll(out.get());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const Lines lines = SplitLines(text);
    ASSERT_LE(lines.size(), all.size());
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), all.begin()));
    const std::string clear = "\r\033[K";
    ASSERT_GE(screen.size(), clear.size());
    EXPECT_EQ(screen.substr(screen.size() - clear.size()), clear) << "the progress line is left";
  }
}

// An interruption before the end of a table or of the search for the
// nearest targets: nothing is written, not even the note.
TEST(Solve, TablesAndNearestTargetsStopWhenInterrupted) {
  SolveSettings table = Settings("12345678", 0, 2);
  table.table = true;
  table.from = -1000;
  table.to = 1000;
  SolveSettings nearest = Settings("12345678", 1000000, 2);
  nearest.nearest = true;
  for (const SolveSettings& settings : {table, nearest}) {
    const File out(std::tmpfile());
    const File err(std::tmpfile());
    CatchInterrupts();
    std::raise(SIGINT);
    EXPECT_EQ(Solve(settings, out.get(), err.get()), 130);
    ResetInterrupts();
    EXPECT_EQ(ReadAll(out.get()), "");
    EXPECT_EQ(ReadAll(err.get()), "");
  }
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

TEST(SplitQueue, OneWorkerTakesThePlansOrder) {
  SplitQueue queue(4);
  for (std::size_t unit = 0; unit < 4; ++unit) EXPECT_EQ(queue.Next(), unit);
  EXPECT_EQ(queue.Next(), std::nullopt);
}

// Several workers take every unit once. (How evenly they end: the plan's
// tests, search/work_plan.h.)
TEST(SplitQueue, SeveralWorkersTakeEveryUnitOnce) {
  constexpr std::size_t kUnits = 10000;
  SplitQueue queue(kUnits);
  std::vector<std::atomic<int>> taken(kUnits);
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w) {
    workers.emplace_back([&] {
      while (const auto unit = queue.Next()) taken[*unit].fetch_add(1);
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_TRUE(std::all_of(taken.begin(), taken.end(), [](const auto& n) { return n.load() == 1; }));
}

}  // namespace
}  // namespace numerast
