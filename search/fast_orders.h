// The order search without the walk: finds the first order, in lexicographic
// order, under which the expression hits, from tables of reachable values.
//
// The first hitting order of the walk is the first order of the hitting
// parenthesisation whose first order comes first (every later order of a
// tree hits only if its first one does). So the search looks for all
// parenthesisations that hit and keeps the lowest first order among them.
// It goes down from the whole expression: at each sign taken as the root, the
// side with fewer operands is read from the tables, and for each of its
// values the other side must reach a small window, which is either looked up
// in the tables (sorted values, binary search) or searched the same way
// through its own roots. Windows are a little wider than needed; every value
// found in one is checked with the same extended-precision operations and hit
// test as the walk, so what is listed is exactly what the walk lists.
//
// An expression with a leading minus, '-E', comes right after E in a run.
// Its trees whose root is that minus are (0 - tree of E), which hit exactly
// when the tree of E hits -Target; so the top of E is searched for -Target as
// well, sharing the work, and '-E' takes that part of its answer from there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "search/evaluation.h"
#include "search/order_key.h"
#include "search/search_state.h"
#include "search/value_tables.h"

namespace numerast {

class FastOrderSearch {
 public:
  struct Result {
    bool stopped = false;      // Running was false after a pump: nothing was decided
    bool unsupported = false;  // more than 9 numbers: left to the walk
    bool hit = false;
    EvaluationOrder order{};  // the first hitting order, when hit
  };

  // Work units (values combined or compared) between two pumps: well under
  // a millisecond.
  static constexpr std::uint64_t kPumpInterval = std::uint64_t{1} << 14;

  explicit FastOrderSearch(std::uint64_t pumpInterval = kPumpInterval)
      : pumpInterval_(pumpInterval) {}

  // Searches Expression (k signs, as EvaluateOrder reads it) for Target as it
  // stands now. Long searches pump events now and then; if Running is false
  // after such a pump the search gives up at once. An expression that the
  // walk could not evaluate (bad operands, wrong k) never hits; one with more
  // numbers than a run ever makes is reported unsupported.
  Result FirstHit(SearchState& state, SearchHost& host, int k);

 private:
  // Values (rounded to double) that may hit: a superset of the exact ones.
  struct Window {
    double lo;
    double hi;
  };
  // Target 0 is Target, target 1 is -Target (for '-' followed by this expression).
  static constexpr int kTargets = 2;
  // How the part being searched combines with a known sibling into its parent.
  struct Frame {
    int op;
    bool partIsLeft;
    const long double* sibling;
    const OrderKey* siblingKey;
    int siblingSigns;
  };

  // What the last expression without a leading minus found for -Target.
  struct LeadRoot {
    bool valid = false;
    std::array<std::int32_t, MaxOperands> numbers{};
    int n = 0;
    RowSigns signs = 0;  // all but the leading minus
    std::int32_t target = 0;
    bool hit = false;
    OrderKey key = 0;
  };

  enum class Parsed { Ok, Malformed, TooLong };
  Parsed Parse(std::string_view expression, int k);
  // [i..j] is not kept: it is searched through its roots, for the kCount
  // targets from firstTarget on, windows[0..kCount-1] being their windows.
  template <int kCount>
  void Search(int i, int j, const Window* windows, int firstTarget, int depth);
  // The values of span in window, [first, last); false when there are none.
  static bool Candidates(const ValueSpan& span, Window window, std::uint32_t& first,
                         std::uint32_t& last);
  // The window x must reach for (u op x) or (x op u) to land in window;
  // false when no x can.
  static bool Inverse(const Window& window, int op, double u, bool knownLeft, Window& inner);
  static Window Around(double a, double b, double scale);
  void Offer(long double value, OrderKey key, int signs, int depth, int target);
  void Pace();

  std::uint64_t pumpInterval_;
  ValueTables tables_;
  SearchState* state_ = nullptr;
  SearchHost* host_ = nullptr;
  std::string lastParsed_;  // the last expression read without a leading minus
  std::array<std::int32_t, MaxOperands> numbers_{};
  int n_ = 0;
  RowSigns signs_ = 0;
  bool skipLeadRoot_ = false;
  std::array<long double, kTargets> targets_{};
  std::array<bool, kTargets> found_{};
  std::array<OrderKey, kTargets> best_{};
  LeadRoot leadRoot_;
  bool stopped_ = false;
  std::uint64_t work_ = 0;
  std::array<Frame, MaxOperands> chain_{};
};

}  // namespace numerast
