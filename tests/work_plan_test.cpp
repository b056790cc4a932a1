// The plan of a run's work: its units, run by any number of workers in any
// order and their lines put back in the plan's order, list exactly what a
// whole run lists; and the units are small enough for workers to end together.
#include "search/work_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "recording_host.h"
#include "search/defaults.h"
#include "search/rules.h"

namespace numerast {
namespace {

using Lines = std::vector<std::string>;

class UnitRecorder final : public SplitHost {
 public:
  Lines results;
  void PumpEvents() override {}
  void SetOperatorProgress(std::int32_t) override {}
  void AddResult(const std::string& line) override { results.push_back(line); }
};

struct PlanCase {
  const char* digits;
  std::int32_t target;
  bool fullList = false;
  Rules rules{};
};

void PrintTo(const PlanCase& c, std::ostream* os) {
  *os << c.digits << " target " << c.target << (c.fullList ? " full list" : "")
      << (c.rules.exact ? " exact" : "") << (c.rules.leadingMinus ? "" : " no leading minus")
      << " signs " << int{c.rules.signs} << (c.rules.uncut ? " uncut" : "");
}

SearchSettings SettingsOf(const PlanCase& c) {
  SearchSettings settings;
  settings.digits = c.digits;
  settings.target = c.target;
  settings.fullList = c.fullList;
  settings.rules = c.rules;
  return settings;
}

// A whole run under the case's settings, on one search.
Lines WholeRun(const PlanCase& c) {
  SearchState state;
  state.DigitCount = static_cast<std::int32_t>(std::string(c.digits).size());
  state.Target = c.target;
  testing::RecordingHost host;
  host.fullList = c.fullList;
  StartRun(state, host, c.digits, OrderSearch::Fast, c.rules);
  return host.results;
}

// The plan for workers, its units run by that many threads, each with its
// own search kept from one unit to the next; they take the units in a
// shuffled order, so that any piece of a split can be the one that lists
// it. The lines of each unit, in the plan's order.
Lines PlanRunLines(const SearchSettings& settings, unsigned workers, bool pieces) {
  const std::vector<WorkUnit> plan = PlanRun(settings, workers, pieces);
  std::vector<std::size_t> order(plan.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::shuffle(order.begin(), order.end(), std::mt19937(workers));
  std::vector<UnitRecorder> hosts(plan.size());
  std::vector<char> listed(plan.size(), 0);
  PieceBoard board(static_cast<int>(settings.digits.size()));
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      SplitSearch search(settings);
      for (std::size_t i = next++; i < order.size(); i = next++) {
        const std::size_t u = order[i];
        listed[u] = search.RunUnit(plan[u], board, hosts[u]) ? 1 : 0;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  Lines lines;
  for (std::size_t u = 0; u < plan.size(); ++u) {
    EXPECT_TRUE(listed[u] != 0 || hosts[u].results.empty());
    lines.insert(lines.end(), hosts[u].results.begin(), hosts[u].results.end());
  }
  // Each split is listed once.
  std::vector<int> listings(std::size_t(SplitSearch::SplitCount(int(settings.digits.size()))), 0);
  for (std::size_t u = 0; u < plan.size(); ++u) listings.at(plan[u].split) += listed[u];
  EXPECT_TRUE(std::all_of(listings.begin(), listings.end(), [](int n) { return n == 1; }));
  return lines;
}

// The plan for workers run by workers that share no memory (as the page's
// are): each has its own search and its own answers, which it passes on as
// bytes after every few units it ran (a section per split); a split in
// pieces is listed, once all its pieces have ended, by a search that ran
// none of them, from all its pieces' bytes. The lines in the plan's order.
Lines PlanRunLinesApart(const SearchSettings& settings, unsigned workers) {
  const std::vector<WorkUnit> plan = PlanRun(settings, workers, true);
  const std::vector<std::size_t> order = HandOutOrder(plan, workers);
  struct Worker {
    std::unique_ptr<SplitSearch> search;
    std::map<GapMask, SharedSplitAnswers> held;  // since the last bytes passed on
  };
  std::vector<Worker> apart(workers);
  for (Worker& worker : apart) worker.search = std::make_unique<SplitSearch>(settings);
  std::map<GapMask, std::vector<std::vector<std::uint8_t>>> passed;  // by split
  std::map<GapMask, int> ended;
  std::map<GapMask, UnitRecorder> lines;  // by split
  const auto passOn = [&](Worker& worker) {
    std::vector<std::uint8_t> bytes;
    for (const auto& [split, answers] : worker.held) answers.Export(split, bytes);
    for (const auto& held : worker.held) passed[held.first].push_back(bytes);
    worker.held.clear();
  };
  for (std::size_t i = 0; i < order.size(); ++i) {
    const WorkUnit& unit = plan[order[i]];
    Worker& worker = apart[(i / 3) % workers];  // three units in a row to a worker
    if (unit.pieces == 1) {
      worker.search->Run(unit.split, lines[unit.split]);
      continue;
    }
    auto held = worker.held.try_emplace(unit.split, SplitSearch::SplitNumbers(unit.split)).first;
    EXPECT_TRUE(worker.search->SearchPiece(unit, held->second, lines[unit.split]));
    if (i % 3 == 2 || i + 1 == order.size()) passOn(worker);
    if (++ended[unit.split] < unit.pieces) continue;
    for (Worker& other : apart) passOn(other);
    SplitSearch lister(settings);
    SharedSplitAnswers joined(SplitSearch::SplitNumbers(unit.split));
    for (const std::vector<std::uint8_t>& bytes : passed[unit.split]) {
      EXPECT_TRUE(joined.Import(unit.split, bytes));
    }
    lister.ListSplit(unit.split, joined, lines[unit.split]);
  }
  Lines all;
  for (auto& [split, recorder] : lines) {
    all.insert(all.end(), recorder.results.begin(), recorder.results.end());
  }
  return all;
}

class WorkPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(WorkPlanTest, UnitsPutBackInOrderListTheRunsLines) {
  const PlanCase& c = GetParam();
  const Lines whole = WholeRun(c);
  // Nine digits take a while: there, two worker counts that cut the splits
  // alike (every count above one does) but share the units apart.
  const bool nine = std::string(c.digits).size() == 9;
  for (const unsigned workers :
       nine ? std::vector<unsigned>{2, 3} : std::vector<unsigned>{1, 2, 3, 7}) {
    EXPECT_EQ(PlanRunLines(SettingsOf(c), workers, true), whole) << workers << " workers, pieces";
    EXPECT_EQ(PlanRunLinesApart(SettingsOf(c), workers), whole)
        << workers << " workers apart, pieces";
    if (!nine) {
      EXPECT_EQ(PlanRunLines(SettingsOf(c), workers, false), whole) << workers << " workers";
    }
  }
}

Rules Exact() {
  Rules rules;
  rules.exact = true;
  return rules;
}
Rules NoLeadingMinus() {
  Rules rules;
  rules.leadingMinus = false;
  return rules;
}
Rules ExactNoLeadingMinus() {
  Rules rules = Exact();
  rules.leadingMinus = false;
  return rules;
}
Rules Signs(const char* text) {
  Rules rules;
  rules.signs = *SignSetOf(text);
  return rules;
}
Rules Uncut() {
  Rules rules;
  rules.uncut = true;
  return rules;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WorkPlanTest,
    ::testing::Values(
        PlanCase{"5", -5}, PlanCase{"20", 0}, PlanCase{"123", 0}, PlanCase{"1234", 10},
        PlanCase{"12345", 1}, PlanCase{"123456", DefaultTarget},
        PlanCase{"123456", DefaultTarget, true}, PlanCase{"1234567", 0},
        PlanCase{"1234567", 0, false, Exact()}, PlanCase{"7654321", -3, false, NoLeadingMinus()},
        PlanCase{"1234567", 24, false, Signs("*/+")}, PlanCase{"1234567", 1234567, false, Uncut()},
        PlanCase{"12345678", 0}, PlanCase{"12345678", 100, true},
        PlanCase{"98765432", 7, false, Exact()}, PlanCase{"10203040", -1, false, NoLeadingMinus()},
        PlanCase{"87654321", -24}, PlanCase{"12345678", -100, false, ExactNoLeadingMinus()},
        PlanCase{"123456789", DefaultTarget}, PlanCase{"123456789", 0, false, Exact()}));

// Every split of the run's order, each whole or in all its pieces in turn,
// the weights those of the splits; one worker takes whole splits.
TEST(WorkPlan, CoversEverySplitInTheRunsOrder) {
  for (int digits = 1; digits <= 9; ++digits) {
    for (const bool fullList : {false, true}) {
      SearchSettings settings;
      settings.digits = std::string("123456789").substr(0, static_cast<std::size_t>(digits));
      settings.fullList = fullList;
      for (const unsigned workers : {1U, 2U, 7U}) {
        for (const bool cut : {false, true}) {
          const std::vector<WorkUnit> plan = PlanRun(settings, workers, cut);
          std::size_t u = 0;
          for (int m = 0; m < SplitSearch::SplitCount(digits); ++m) {
            const auto mask = static_cast<GapMask>(m);
            ASSERT_LT(u, plan.size());
            const int pieces = plan[u].pieces;
            double weight = 0.0;
            for (int p = 0; p < pieces; ++p, ++u) {
              ASSERT_LT(u, plan.size());
              EXPECT_EQ(plan[u].split, mask);
              EXPECT_EQ(plan[u].piece, p);
              EXPECT_EQ(plan[u].pieces, pieces);
              weight += plan[u].weight;
            }
            EXPECT_NEAR(weight, SplitSearch::SplitWeight(settings, mask), 1e-9);
            if (workers == 1 || fullList || !cut) {
              EXPECT_EQ(pieces, 1);
            }
          }
          EXPECT_EQ(u, plan.size());
          std::vector<std::size_t> order = HandOutOrder(plan, workers);
          std::sort(order.begin(), order.end());
          for (std::size_t v = 0; v < order.size(); ++v) EXPECT_EQ(order[v], v);
          EXPECT_EQ(order.size(), plan.size());
        }
      }
    }
  }
}

// Workers that take the units in the hand-out order and spend exactly their
// weights on them end together, and the first units of the run end at once.
TEST(WorkPlan, WorkersTakingUnitsInTheHandOutOrderEndTogether) {
  for (const int digits : {7, 8, 9}) {
    for (const bool pieces : {false, true}) {
      SearchSettings settings;
      settings.digits = std::string("123456789").substr(0, static_cast<std::size_t>(digits));
      const std::vector<WorkUnit> plan = PlanRun(settings, 2, pieces);
      std::array<double, 2> busyUntil{};
      double total = 0.0;
      std::vector<double> end(plan.size(), -1.0);
      for (const std::size_t u : HandOutOrder(plan, 2)) {
        double& worker = *std::min_element(busyUntil.begin(), busyUntil.end());
        ASSERT_LT(end[u], 0.0) << "handed out twice: " << u;
        worker += plan[u].weight;
        total += plan[u].weight;
        end[u] = worker;
      }
      const double last = *std::max_element(end.begin(), end.end());
      EXPECT_LT(last, total / 2 * 1.01) << digits << " digits";
      EXPECT_LT(std::max(end[0], end[1]), total / 1000) << digits << " digits";
    }
  }
}

// The piece that ends a split lists it alone: the heaviest split in pieces
// is handed out while an eighth of the work is still to come.
TEST(WorkPlan, WorkFollowsTheHeaviestSplitInPieces) {
  for (const int digits : {7, 8, 9}) {
    SearchSettings settings;
    settings.digits = std::string("123456789").substr(0, static_cast<std::size_t>(digits));
    const std::vector<WorkUnit> plan = PlanRun(settings, 2, true);
    const std::vector<std::size_t> order = HandOutOrder(plan, 2);
    const auto heaviest = static_cast<GapMask>(SplitSearch::SplitCount(digits) - 1);
    double total = 0.0;
    for (const WorkUnit& unit : plan) total += unit.weight;
    double after = 0.0;
    std::size_t u = order.size();
    while (u > 0 && plan[order[u - 1]].split != heaviest) after += plan[order[--u]].weight;
    ASSERT_GT(plan[order.at(u - 1)].pieces, 1) << digits << " digits";
    EXPECT_GE(after, total / 8) << digits << " digits";
  }
}

}  // namespace
}  // namespace numerast

namespace numerast {
namespace {

// A split's answers as bytes: they come back as they went, joined with
// others by the lower order; sections of other splits are passed over; bytes
// that are not whole sections of this split's size join nothing.
TEST(SplitAnswers, BytesComeBackAndJoinByTheLowerOrder) {
  SharedSplitAnswers one(3);
  one.plain[0] = 0x21;
  one.minus[15] = 0x121;
  one.lead[7] = 0x12;
  SharedSplitAnswers two(3);
  two.plain[0] = 0x12;          // lower: kept
  two.minus[15] = 0x211;        // higher: not kept
  SharedSplitAnswers other(2);  // another split's
  other.plain[1] = 0x1;
  std::vector<std::uint8_t> bytes;
  one.Export(5, bytes);
  other.Export(6, bytes);
  two.Export(5, bytes);
  EXPECT_EQ(bytes.size(),
            3 * SharedSplitAnswers::kSectionHead + 6 * SharedSplitAnswers::kAnswerSize);

  SharedSplitAnswers joined(3);
  ASSERT_TRUE(joined.Import(5, bytes));
  SharedSplitAnswers expected(3);
  expected.plain[0] = 0x12;
  expected.minus[15] = 0x121;
  expected.lead[7] = 0x12;
  EXPECT_EQ(joined.plain, expected.plain);
  EXPECT_EQ(joined.minus, expected.minus);
  EXPECT_EQ(joined.lead, expected.lead);
  SharedSplitAnswers none(3);
  EXPECT_TRUE(none.Import(5, {}));
  EXPECT_EQ(none.plain, SharedSplitAnswers(3).plain);

  // Refused whole: a cut section, a section of this split with another
  // count of numbers, an answer beyond the split's slots or without an order.
  const auto refused = [](std::vector<std::uint8_t> bad) {
    SharedSplitAnswers answers(3);
    const bool taken = answers.Import(5, bad);
    return !taken && answers.plain == SharedSplitAnswers(3).plain &&
           answers.minus == SharedSplitAnswers(3).minus;
  };
  EXPECT_TRUE(refused({bytes.begin(), bytes.end() - 1}));
  EXPECT_TRUE(refused({bytes.begin(), bytes.begin() + 5}));
  std::vector<std::uint8_t> wrongSize;
  one.Export(5, wrongSize);
  other.Export(5, wrongSize);
  EXPECT_TRUE(refused(wrongSize));
  std::vector<std::uint8_t> beyond;
  one.Export(5, beyond);
  beyond[SharedSplitAnswers::kSectionHead] = 3 * 16;  // the first answer's slot
  EXPECT_TRUE(refused(beyond));
  std::vector<std::uint8_t> noOrder;
  one.Export(5, noOrder);
  std::fill(noOrder.begin() + SharedSplitAnswers::kSectionHead + 4,
            noOrder.begin() + SharedSplitAnswers::kSectionHead + 12, 0);
  EXPECT_TRUE(refused(noOrder));
}

}  // namespace
}  // namespace numerast
