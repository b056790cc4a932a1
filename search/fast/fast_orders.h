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
//
// A run hands over all expressions of one digit split in a row: the same
// numbers under every choice of signs. Once a few of them have come with the
// same numbers and target, the search answers all expressions of the split
// at once and keeps the answers: the same descent, but at every root it
// tries all four signs and every choice of the signs on the side read from
// the tables, and looks the other side up in the values of all its choices
// together. Each expression is then a look-up, and the work no longer grows
// with the number of sign choices times the work of one expression.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "search/arithmetic/signs.h"
#include "search/fast/split_answers.h"
#include "search/fast/value_tables.h"
#include "search/order_search.h"
#include "search/search_state.h"
#include "search/walk/order_key.h"

namespace numerast {

// In one arithmetic (search/value_arithmetic.h): the walk's 80-bit one
// (FastOrderSearch), or exact fractions for exact hits. The windows are
// doubles in both: those of exact values are correctly rounded, so they lie
// even closer to their values than those of extended ones.
template <class Arithmetic>
class BasicFastOrderSearch {
 public:
  using Value = typename Arithmetic::Value;
  using Tables = BasicValueTables<Arithmetic>;
  using Span = typename Tables::Span;

  struct Result {
    bool stopped = false;      // Running was false after a pump: nothing was decided
    bool unsupported = false;  // more than 9 numbers: left to the walk
    bool hit = false;
    EvaluationOrder order{};  // the first hitting order, when hit
  };

  // Work units (values combined or compared) between two pumps: well under
  // a millisecond.
  static constexpr std::uint64_t kPumpInterval = std::uint64_t{1} << 14;

  // Expressions of one split (same numbers, same target) searched one by one
  // before the next one answers the whole split.
  static constexpr int kSearchesBeforeSplit = 2;

  // searchesBeforeSplit: see kSearchesBeforeSplit; -1 never answers whole
  // splits (each expression is searched alone).
  explicit BasicFastOrderSearch(std::uint64_t pumpInterval = kPumpInterval,
                                int searchesBeforeSplit = kSearchesBeforeSplit)
      : pumpInterval_(pumpInterval), searchesBeforeSplit_(searchesBeforeSplit) {}

  // Searches Expression (k signs, as EvaluateOrder reads it) for Target as it
  // stands now. Long searches pump events now and then; if Running is false
  // after such a pump the search gives up at once. An expression that the
  // walk could not evaluate (bad operands, wrong k) never hits; one with more
  // numbers than a run ever makes is reported unsupported.
  Result FirstHit(SearchState& state, SearchHost& host, int k);

  // Answering a split with several workers: piece `piece` of `pieces` of the
  // search that answers every expression of the split of Expression (k
  // signs) at once, its first orders joined into shared (the lowest one
  // wins, so the pieces may come in any order, from any thread). False when
  // stopped or when the expression cannot be searched that way.
  bool SearchPiece(SearchState& state, SearchHost& host, int k, int piece, int pieces,
                   SharedSplitAnswers& shared);

 private:
  // Values (rounded to double) that may hit: a superset of the exact ones.
  struct Window {
    double lo;
    double hi;
  };
  // Where the hits for one target go: best[index of the expression's signs]
  // is the lowest first order found so far, 0 for none (no order packs to 0).
  struct Sink {
    Value target;
    OrderKey* best;
  };
  // How the part being searched combines with a known sibling into its parent.
  struct Frame {
    OperatorCode op;
    bool partIsLeft;
    Value sibling;
    OrderKey siblingKey;
    int siblingSigns;
  };

  // What the last expression without a leading minus found for -Target.
  struct LeadRoot {
    bool valid = false;
    std::array<std::int32_t, MaxOperands> numbers{};
    int n = 0;
    SignRow signs = 0;  // all but the leading minus
    std::int32_t target = 0;
    OrderKey key = 0;
  };

  // The answers for every expression of one split and target.
  struct SplitAnswers {
    bool valid = false;
    std::array<std::int32_t, MaxOperands> numbers{};
    int n = 0;
    std::int32_t target = 0;
    std::vector<OrderKey> plain;  // E, for Target
    std::vector<OrderKey> minus;  // -E, for Target
    std::vector<OrderKey> lead;   // E, for -Target
  };

  enum class Parsed { Ok, Malformed, TooLong };
  static std::array<Window, 2> Windows(std::int32_t target);
  // keepTables: the tables of the same numbers are kept even over their budget.
  Parsed Parse(std::string_view expression, int k, bool keepTables = false);
  // The expression in Expression alone.
  void SearchOne(bool zeroAdded, std::int32_t target, const std::array<Window, 2>& windows);
  // Every expression of the split, into plain (E for Target), minus (-E for
  // Target) and lead (E for -Target); minus without the trees rooted at the
  // leading minus, which JoinLead adds from lead.
  void SearchSplit(std::int32_t target, const std::array<Window, 2>& windows, OrderKey* plain,
                   OrderKey* minus, OrderKey* lead);
  void JoinLead(std::size_t size);
  // One root of a part: the sign g at which the part splits into two sides,
  // the one read from the tables (known) and the other, whose values must
  // then land in a window.
  struct Root {
    int g;
    bool knownLeft;
    int knownFirst, knownLast;  // the known side, operands [knownFirst..knownLast]
    int otherFirst, otherLast;
  };
  // The other side's values when they are in the tables (kept): under this
  // expression's signs, or, searching the whole split, under all its choices
  // at once with the signs of each value's choice.
  struct OtherSide {
    bool kept = false;
    Span values{};
    const SignRow* signs = nullptr;  // only when searching the whole split
    SignRow SignsOf(std::uint32_t u) const { return signs != nullptr ? signs[u] : SignRow{0}; }
  };

  // Where the answer for one expression of the split is kept. Row signs hold
  // sign g in bits 2g and 2g+1; bits 0-1 are empty (there is no sign 0) and
  // bits 2-3 hold the leading minus, the same in every expression of the
  // split. What lies above them, signs 2..n, numbers the split's 4^(n-1)
  // expressions from 0.
  static std::size_t SplitIndex(SignRow signs) { return signs >> RowParts::ChoiceShift(1); }

  // Searches [i..j] (not kept: through its roots) for the kCount windows and
  // their sinks. fixed: the signs already chosen above it (searching the
  // whole split).
  template <int kCount>
  void Search(int i, int j, const Window* windows, const Sink* sinks, SignRow fixed, int depth);
  // The same at one root.
  template <int kCount>
  void SearchRoot(Root root, const Window* windows, const Sink* sinks, SignRow fixed, int depth);
  // Root g of [i..j]: the side with fewer operands is read from the tables
  // unless the tables do not keep it.
  Root ChooseSides(int i, int j, int g) const;
  OtherSide OtherSideValues(const Root& root);
  // The signs tried at the root: this expression's, or all four when the
  // whole split is searched (but for the leading minus, always there).
  std::span<const OperatorCode> RootSigns(int g) const;
  // For one value of the known side under op: the window the other side
  // must reach, then every value of it there (offered as a hit), or its
  // search through its own roots. False when that search was stopped.
  bool MatchKnownValue(const Root& root, const OtherSide& other, OperatorCode op, const Span& known,
                       std::uint32_t t, const Window& window, const Sink& sink, SignRow above,
                       int depth);
  // The values of span in window, [first, last); false when there are none.
  static bool Candidates(const Span& span, Window window, std::uint32_t& first,
                         std::uint32_t& last);
  // The window x must reach for (u op x) or (x op u) to land in window;
  // false when no x can.
  static bool Inverse(const Window& window, OperatorCode op, double u, bool knownLeft,
                      Window& inner);
  static Window Around(double a, double b, double scale);
  void Offer(Value value, OrderKey key, int signs, int depth, const Sink& sink, SignRow choice);
  void Pace();

  std::uint64_t pumpInterval_;
  int searchesBeforeSplit_;
  Tables tables_;
  SearchState* state_ = nullptr;
  SearchHost* host_ = nullptr;
  std::string lastParsed_;  // the last expression read without a leading minus
  std::array<std::int32_t, MaxOperands> numbers_{};
  int n_ = 0;
  SignRow signs_ = 0;
  bool skipLeadRoot_ = false;
  // Searching the whole split: every sign is tried (otherwise signs_ only),
  // and a hit under the row signs s goes to best[SplitIndex(s) & indexMask_]
  // (best[0] when one expression is searched).
  bool wholeSplit_ = false;
  SignRow indexMask_ = 0;
  std::array<OrderKey, 2> single_{};  // the sinks of one expression: Target, -Target
  LeadRoot leadRoot_;
  SplitAnswers split_;
  int sameSplitSearches_ = 0;  // searches in a row with these numbers and this target
  bool stopped_ = false;
  // Answering one piece of a split: the parts of the search (SearchRoot)
  // are counted in the order of the descent, and only those whose count is
  // piece modulo pieces are searched; hits go to answers shared with other
  // threads.
  std::uint32_t pieces_ = 0;  // 0: every part
  std::uint32_t piece_ = 0;
  std::uint32_t partCount_ = 0;
  bool sharing_ = false;  // the parts below are still counted, not yet one piece's
  // Known sides with fewer values share out the parts under them where the
  // other side, searched through its roots, has at least this many operands.
  static constexpr std::uint32_t kCountedValues = 3;
  static constexpr int kSharedOperands = 7;
  // Below the top, known sides with at least this many sign choices are
  // dealt out a choice at a time.
  static constexpr std::uint32_t kDealtChoices = 16;
  // Counts the next n parts: the first of them that this piece searches
  // (n or more when none).
  std::uint32_t OwnedFrom(std::uint32_t n) {
    const std::uint32_t first = (piece_ + pieces_ - partCount_ % pieces_) % pieces_;
    partCount_ += n;
    return first;
  }
  bool sharedSinks_ = false;
  std::uint64_t work_ = 0;
  std::array<Frame, MaxOperands> chain_{};
  // Beside each frame of part / sibling, the sibling made ready as a divisor
  // when several values will be divided by it (only where the arithmetic
  // makes divisors ready, see ExtendedArithmetic::kReadyDivisors).
  [[no_unique_address]] std::conditional_t<Arithmetic::kReadyDivisors,
                                           std::array<typename Arithmetic::Divisor, MaxOperands>,
                                           NoReadyDivisor>
      divisors_{};
};

using FastOrderSearch = BasicFastOrderSearch<ExtendedArithmetic>;
using ExactOrderSearch = BasicFastOrderSearch<ExactArithmetic>;

}  // namespace numerast
