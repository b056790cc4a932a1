// The values every part of an expression reaches with the power sign, each
// with its first evaluation order, in exact WideFraction values: the order
// search and the tables of runs that allow ^.
//
// A part is named by its text (numbers and signs, "12^3-4"): equal texts
// reach equal values by equal trees, so a part built for one expression
// serves every later one that contains it. The first order of a tree is that
// of its left side, then its right side, then its root (order_key.h), so for
// each value only the least key of the trees that reach it is kept.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "search/arithmetic/fraction.h"
#include "search/arithmetic/value_arithmetic.h"
#include "search/fast/part_builder.h"
#include "search/walk/order_key.h"
#include "search/walk/rules.h"

namespace numerast {

struct PowerPartValue {
  WideFraction value;
  OrderKey key = 0;  // the first order of the first tree that reaches value
};

class PowerParts {
 public:
  // Expressions of one split and value searched alone before the whole
  // split is answered.
  static constexpr int kSearchesBeforeSplit = 2;

  // searchesBeforeSplit: expressions of one split and value searched alone
  // before the whole split is answered at once; -1: never.
  explicit PowerParts(int searchesBeforeSplit = kSearchesBeforeSplit)
      : searchesBeforeSplit_(searchesBeforeSplit) {}

  // The values of the whole of expression (as the walk reads it: a minus in
  // front is a sign after an added 0), each once, in no particular order;
  // empty when expression is not a row of numbers and signs.
  const std::vector<PowerPartValue>& Values(std::string_view expression);

  // The key of the first order of expression that reaches value, if any
  // (found without keeping the values of the whole expression). After a
  // few expressions of one digit split asked for the same value, the whole
  // split is answered at once (see SplitAnswers) and each later expression
  // of it is a look-up.
  bool FirstOrder(std::string_view expression, const WideFraction& value, OrderKey& key);

  // The signs a run allows between numbers (one bit per OperatorCode, as
  // SignSet): the whole split's answers cover only these. All five unless told.
  void AllowSigns(SignSet signs) { allowed_ = signs; }

  // Calls hit(value, key) for every pair of values of the two sides at
  // every root of expression from firstRoot on (1: all of them), without
  // keeping the values of the whole; a value may come more than once.
  // Nothing when expression is not a row of numbers and signs.
  template <class Hit>
  void ForEachTop(std::string_view expression, int firstRoot, Hit&& hit) {
    const int n = Read(expression);
    for (int g = std::max(firstRoot, 1); g < n; ++g) {
      const std::vector<PowerPartValue>& lefts = Part(0, g - 1);
      const std::vector<PowerPartValue>& rights = Part(g, n - 1);
      Combine(g, lefts, rights, g - 1, n - 1 - g, hit);
    }
  }

 private:
  struct Operand {
    std::size_t begin;  // in the working text
    std::size_t end;
  };

  // FirstOrder, searching expression alone.
  bool FirstOrderAlone(std::string_view expression, const WideFraction& value, OrderKey& key);

  // Reads expression into the working text; its number of operands, 0 when
  // it is no expression. Starts the store again when it has grown too big.
  int Read(std::string_view expression);

  // The values of operands i..j, built (and kept) when first asked for,
  // those of up to kSmallOperands operands sorted by their fields.
  const std::vector<PowerPartValue>& Part(int i, int j);

  // Whether the values of operands i..j are read from their set rather
  // than searched through their roots.
  bool Kept(int i, int j);

  // The least key of the trees of operands i..j that reach target, through
  // the roots from sign firstRoot on (counted from i + 1), without building
  // the sets of the biggest parts: at each root the side with fewer
  // operands is read, and for each of its values the other side is asked
  // for the one value (or the few) that gives target.
  bool Find(int i, int j, const WideFraction& target, int firstRoot, OrderKey& key);
  // The same for a side asked for one value: looked up in its set or found.
  bool FindSide(int i, int j, const WideFraction& target, OrderKey& key);

  // hit(value, key) for every pair of lefts and rights under the sign in
  // front of operand g.
  template <class Hit>
  void Combine(int g, const std::vector<PowerPartValue>& lefts,
               const std::vector<PowerPartValue>& rights, int leftSigns, int rightSigns,
               Hit&& hit) const {
    const OperatorCode op =
        *OperatorFromSign(text_[operands_[static_cast<std::size_t>(g)].begin - 1]);
    const OrderJoiner join(leftSigns, rightSigns);
    for (const PowerPartValue& left : lefts) {
      const OrderKey leftKey = join.Left(left.key);
      for (const PowerPartValue& right : rights) {
        WideFraction value;
        if (PowerArithmetic::Apply(op, left.value, right.value, value)) {
          hit(value, join.Join(leftKey, right.key));
        }
      }
    }
  }

  // The values reached by a part being built, each with its least key: open
  // addressing in one array that is kept from one part to the next (a
  // stamp marks the slots in use), so that building allocates nothing.
  class Reached {
   public:
    void Start();
    void Offer(const WideFraction& value, OrderKey key);
    // The values offered since Start, each once.
    void Take(std::vector<PowerPartValue>& values) const;

   private:
    struct Slot {
      PowerPartValue entry;
      std::uint32_t stamp = 0;
    };
    void Grow();
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> used_;  // the slots in use
    std::uint32_t stamp_ = 0;
  };

  // The whole split at once. Its answers are indexed by the choice of the
  // signs of the text (as the walk reads it: a minus in front is sign 1),
  // counted in base 5, the first lowest: 0 for none.
  struct SplitHit {
    std::uint32_t choice;  // of the signs of the part searched
    OrderKey key;
  };
  struct MergedValue {
    WideFraction value;
    std::uint32_t choice;
    OrderKey key;
  };
  struct SplitAnswers {
    std::string shape;  // the expression without a minus in front, its signs blanked
    WideFraction target;
    int searches = 0;  // expressions of this shape and target searched so far
    std::array<bool, 2> answered{};
    std::array<bool, 2> givenUp{};              // searched one by one (see FindAll)
    std::array<std::vector<OrderKey>, 2> keys;  // by kind, then choice
  };
  // Parts of up to this many operands are read from the values of all
  // their sign choices at once (Merged); bigger ones searched through their roots.
  static constexpr int kMergedOperands = 5;
  // Whether expression's answer is known from its whole split (its key, or
  // none, in key and found); false when it must be searched alone.
  bool SplitAnswer(std::string_view expression, const WideFraction& value, OrderKey& key,
                   bool& found);
  // Answers every expression of the working text's split and kind for
  // target; false when it gave up (see FindAll).
  bool AnswerSplit(const WideFraction& target, std::vector<OrderKey>& keys);
  // Appends, for every allowed choice of the signs of operands i..j whose
  // trees reach target, that choice and the key of such a tree (a choice
  // may come more than once: its least key counts). False when a side
  // would have to be read whole under every choice of a part too big to
  // merge (0 * x, 1^x, x^0, ... for targets 0, 1 and -1): the split is
  // then searched one expression at a time.
  bool FindAll(int i, int j, const WideFraction& target, std::vector<SplitHit>& out, int depth);
  // The values of operands i..j under the choice of their signs (counted
  // as in SplitAnswers from sign i + 1).
  const std::vector<PowerPartValue>& PartUnder(int i, int j, std::uint32_t choice);
  // The allowed choices of the signs of operands i..j.
  const std::vector<std::uint32_t>& Choices(int i, int j);
  // The values of operands i..j under all their allowed choices, sorted by
  // value (parts of up to kMergedOperands operands).
  const std::vector<MergedValue>& Merged(int i, int j);
  bool SignAllowed(int g, OperatorCode code) const {
    return kind_ == 1 && g == 1 ? code == OperatorCode::Subtract : SignSetHas(allowed_, code);
  }

  int searchesBeforeSplit_;
  SignSet allowed_ = AllSigns | PowerSign;
  SplitAnswers split_;
  std::array<std::vector<std::uint32_t>, MaxOperands * MaxOperands> choices_;
  std::array<bool, MaxOperands * MaxOperands> choicesMade_{};
  std::array<std::vector<MergedValue>, MaxOperands * MaxOperands> merged_;
  std::array<bool, MaxOperands * MaxOperands> mergedMade_{};
  std::array<std::vector<SplitHit>, MaxOperands + 1> scratch_;

  std::string text_;
  std::vector<Operand> operands_;
  Reached reached_;
  // The sets of the parts of the working text found so far, [i][j]; those
  // a new expression leaves as they were stay (an expression of a run
  // differs from the one before it in a few signs).
  // Texts with and without a minus in front alternate in a run: each kind
  // keeps its own.
  static constexpr int kMaxOperands = MaxSigns + 1;
  using Found = std::array<const std::vector<PowerPartValue>*, kMaxOperands * kMaxOperands>;
  std::array<Found, 2> kinds_{};
  std::array<std::string, 2> lastTexts_;
  std::size_t kind_ = 0;  // of the working text
  // The sets of the smaller parts of the digit split of each kind, by the
  // signs in them (counted in base 5), [i][j][signs]: found without their
  // text.
  static constexpr int kSmallOperands = 6;                 // see parts_
  static constexpr int kBySignsMost = kSmallOperands - 1;  // signs in such a part
  std::array<
      std::array<std::vector<const std::vector<PowerPartValue>*>, kMaxOperands * kMaxOperands>, 2>
      bySigns_;
  // The signs of operands i..j in base 5, the first lowest.
  std::size_t SignsOf(int i, int j) const;
  // Forgets the sets found for the working text's kind (all: every kind).
  void Forget(bool all);
  // The parts of up to kSmallOperands operands, and the bigger ones: these
  // are many, seldom asked for again and dropped more often. A single
  // value is looked up in the sets of the small ones and searched for
  // through the roots of the big ones.
  std::unordered_map<std::string, std::vector<PowerPartValue>> parts_;
  std::unordered_map<std::string, std::vector<PowerPartValue>> bigParts_;
  std::size_t kept_ = 0;     // values in parts_
  std::size_t bigKept_ = 0;  // values in bigParts_
};

// The sign combinations of a run that allows ^, in run order: counted in
// base 5 (a sign's code is its digit, the sign in front lowest), so that the
// order is that of the four signs' runs with ^ after /. work is the digits
// with a space in front and at every cut; slots, the places of the p spaces.
// Each combination is written into work, then f(expression, k, c,
// combinations) is called, expression empty for one the rules leave out (^
// or a sign other than a minus in front, a minus there without the leading
// minus, a sign between numbers not allowed) and else the text tried, with
// its k signs.
template <class F>
void ForEachPowerCombination(std::string& work, const std::size_t* slots, int p, const Rules& rules,
                             F&& f) {
  std::int64_t combinations = 1;
  for (int j = 0; j < p; ++j) combinations *= 5;
  for (std::int64_t c = 0; c < combinations; ++c) {
    bool allowed = true;
    std::int64_t digits = c;
    for (int j = 0; j < p; ++j, digits /= 5) {
      const auto code = static_cast<OperatorCode>(digits % 5);
      work[slots[j]] = OperatorSign(code);
      if (j == 0) {
        allowed =
            code == OperatorCode::Add || (code == OperatorCode::Subtract && rules.leadingMinus);
      } else if (!SignSetHas(rules.signs, code)) {
        allowed = false;
      }
    }
    const std::string_view text(work);
    if (!allowed) {
      f(std::string_view(), 0, c, combinations);
    } else if (text[0] == '+') {
      f(text.substr(1), p - 1, c, combinations);
    } else {
      f(text, p, c, combinations);
    }
  }
}

}  // namespace numerast
