/*
 * Finds the smallest order key under which an expression, ^ included, reaches a value in exact
 * fractions. FirstOrder asks SplitAnswer, which after enough searches with the same digits and
 * target answers every allowed choice of signs through FindAll; otherwise FirstOrderAlone searches
 * the one expression with Find. Both searches list the values of a root's shorter side, let
 * OtherValues work out what the longer side must be, and look that up or search on. Read must come
 * first, since it sets the text and operands that the others index. Part keeps its values in
 * stores emptied in Read, so references to them last through a search.
 */
#include "search/fast/power_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "search/arithmetic/value_arithmetic.h"
#include "search/input_check.h"

namespace numerast {

namespace {

// Values kept for later expressions before the store starts again (about
// 32 bytes each).
constexpr std::size_t kKeptValues = std::size_t{1} << 23;

struct WideFractionHash {
  std::size_t operator()(const WideFraction& f) const {
    std::uint64_t h = f.num * 0x9E3779B97F4A7C15ULL;
    h ^= (f.den + (f.negative ? 0x51ED270B27B4A1C3ULL : 0)) * 0xC2B2AE3D27D4EB4FULL;
    // Reached::Offer keeps only the low bits of the hash, so the high bits are folded into them.
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// Values of parts with more than kSmallOperands operands kept before they
// are dropped.
constexpr std::size_t kBigValues = std::size_t{1} << 23;

// The order of a part's values (by their fields: any order would do).
bool FieldsBefore(const PowerPartValue& a, const WideFraction& b) {
  // Part sorts by this order and FindSide searches by it. Merged and FindAll spell out the same
  // order for their own list; in each pair the sort and the search must change together.
  if (a.value.num != b.num) return a.value.num < b.num;
  if (a.value.den != b.den) return a.value.den < b.den;
  return a.value.negative < b.negative;
}

// The e >= 1 with base^e == value (base >= 2), else 0.
int ExactLog(std::uint64_t base, std::uint64_t value) {
  std::uint64_t p = base;
  int e = 1;
  while (p < value) {
    // The next power would not fit 64 bits, so it lies past any value. Base 2 goes 2, 4, 8 for
    // value 8 and gives 3; for value 10 it stops at 16 and gives 0. Value 1 gives 0 too, and
    // OtherValues offers the exponent 0 by itself.
    if (p > std::numeric_limits<std::uint64_t>::max() / base) return 0;
    p *= base;
    ++e;
  }
  return p == value ? e : 0;
}

// r with r^b == v (b >= 2), if there is one.
bool ExactRoot(std::uint64_t v, std::uint64_t b, std::uint64_t& r) {
  if (v <= 1) {
    r = v;
    return true;
  }
  // From here v is at least 2, and 2^64 is already past 64 bits.
  if (b >= 64) return false;
  // The floating-point root may round to a neighbour, so the whole numbers beside it are raised
  // exactly as well: for v = 125 and b = 3 the guess is 5, and 4 (64) is tried before 5 (125).
  const auto guess = static_cast<std::uint64_t>(
      std::llround(std::pow(static_cast<double>(v), 1.0 / static_cast<double>(b))));
  for (std::uint64_t c = guess > 0 ? guess - 1 : 0; c <= guess + 1; ++c) {
    std::uint64_t p = 1;
    bool over = false;
    for (std::uint64_t e = 0; e < b && !over; ++e) {
      if (c != 0 && p > std::numeric_limits<std::uint64_t>::max() / c) {
        over = true;
      } else {
        p *= c;
      }
    }
    if (!over && p == v) {
      r = c;
      return true;
    }
  }
  return false;
}

// What the other side x of a root must be for (known op x), or (x op known)
// when known is the right side, to equal target: up to three values in
// out (their count returned), or scan set when every value of x must be
// tried (a whole set of them may do: 0 * x, 1^x, x^0, ...). The values
// are only candidates: each is checked by the arithmetic itself.
int OtherValues(OperatorCode op, const WideFraction& known, bool knownLeft,
                const WideFraction& target, std::array<WideFraction, 3>& out, bool& scan) {
  scan = false;
  const bool zero = known.num == 0;
  const bool targetZero = target.num == 0;
  switch (op) {
    case OperatorCode::Add:
      return Subtract(target, known, out[0]) ? 1 : 0;
    case OperatorCode::Subtract:
      return (knownLeft ? Subtract(known, target, out[0]) : Add(target, known, out[0])) ? 1 : 0;
    case OperatorCode::Multiply:
      if (zero) {
        scan = targetZero;
        return 0;
      }
      return Divide(target, known, out[0]) ? 1 : 0;
    case OperatorCode::Divide:
      // x / known = target gives x = target * known. With known on the left x is known / target,
      // so 6 / x = 3 asks for 2, and a known other than 0 can never give 0.
      if (!knownLeft) return !zero && Multiply(target, known, out[0]) ? 1 : 0;
      if (zero) {
        scan = targetZero;
        return 0;
      }
      return !targetZero && Divide(known, target, out[0]) ? 1 : 0;
    case OperatorCode::Power:
      break;
  }
  const WideFraction one = WideFraction::Whole(1);
  if (knownLeft) {
    // known^x: 0, 1 and -1 reach their few values under many exponents.
    if (known.den == 1 && known.num <= 1) {
      scan = true;
      return 0;
    }
    int count = 0;
    if (target == one) out[static_cast<std::size_t>(count++)] = WideFraction::Whole(0);
    // The sign of known plays no part here: (-2)^x = 8 offers 3 although that power is -8, and the
    // caller's check drops it.
    const int up =
        known.num >= 2 ? ExactLog(known.num, target.num) : ExactLog(known.den, target.den);
    if (up > 0) out[static_cast<std::size_t>(count++)] = WideFraction::Whole(up);
    // A negative exponent turns the fraction over, so numerators are matched with denominators:
    // for 2^x = 1/8 up is 0, while down compares 2 with 8, gets 3 and offers -3.
    const int down =
        known.den >= 2 ? ExactLog(known.den, target.num) : ExactLog(known.num, target.den);
    if (down > 0) out[static_cast<std::size_t>(count++)] = WideFraction::Whole(-down);
    return count;
  }
  // x^known: a root of target (of 1/target for a negative exponent).
  if (known.den != 1) return 0;
  if (zero) {
    scan = target == one;
    return 0;
  }
  WideFraction power = target;
  if (known.negative) {
    if (targetZero) return 0;
    power = WideFraction{target.den, target.num, target.negative};
  }
  std::uint64_t num = 0;
  std::uint64_t den = 0;
  // Numerator and denominator must each have a whole root. x^2 = 9/4 finds 3 and 2 and offers 3/2
  // and, the exponent being even, -3/2; x^-2 = 1/9 has been turned into x^2 = 9 above.
  if (!ExactRoot(power.num, known.num, num) || !ExactRoot(power.den, known.num, den)) return 0;
  out[0] = WideFraction{num, den, power.negative};
  if (num == 0 || power.negative || known.num % 2 != 0) return 1;
  out[1] = WideFraction{num, den, true};
  return 2;
}

// Whether a scan of OtherValues (every x tried) can reach target at all:
// 0 * x and 0 / x give 0, x / 0 nothing, x^0 gives 1, 1^x gives 1, (-1)^x
// gives 1 or -1, 0^x gives 0 or 1.
bool ScanMayGive(OperatorCode op, const WideFraction& known, bool knownLeft,
                 const WideFraction& target) {
  // OtherValues asks for a scan of 1^x whatever the target is. Without this test a target of 7
  // would make FindAll give up the whole split whenever the other side is too long to list.
  if (op != OperatorCode::Power) return target.num == 0;
  if (!knownLeft) return target == WideFraction::Whole(1);
  if (known.num == 0) return target.num <= 1 && target.den == 1 && !target.negative;
  return target.num == 1 && target.den == 1 && (known.negative || !target.negative);
}

}  // namespace

// Reads the signs from last to first, so the sign at i + 1 is the lowest base-5 digit: codes 1
// then 3 give 3 * 5 + 1 = 16. Choices, PartUnder and SplitAnswer must number signs the same way,
// as bySigns_ is indexed by this number.
std::size_t PowerParts::SignsOf(int i, int j) const {
  std::size_t signs = 0;
  for (auto g = static_cast<std::size_t>(j); g > static_cast<std::size_t>(i); --g) {
    signs = signs * 5 + static_cast<std::size_t>(*OperatorFromSign(text_[operands_[g].begin - 1]));
  }
  return signs;
}

// Drops pointers and leaves the values in the stores. Once parts_ is cleared, all must be set,
// because both kinds point into it.
void PowerParts::Forget(bool all) {
  for (std::size_t kind = 0; kind < kinds_.size(); ++kind) {
    if (!all && kind != kind_) continue;
    kinds_[kind].fill(nullptr);
    for (auto& bySigns : bySigns_[kind]) std::fill(bySigns.begin(), bySigns.end(), nullptr);
  }
}

// Makes expression the working text and returns its number of operands, or 0 when it does not read
// as numbers with single signs between them. A leading minus gets a 0 in front: -1+2 becomes
// 0-1+2, with three operands. That shifts the operands' places, so each kind has its own pointers.
int PowerParts::Read(std::string_view expression) {
  const bool leading = !expression.empty() && expression[0] == '-';
  kind_ = leading ? 1 : 0;
  std::string& last = lastTexts_[kind_];
  text_.clear();
  if (leading) text_.push_back('0');
  text_.append(expression.data(), expression.size());
  if (kept_ > kKeptValues) {
    parts_.clear();
    bigParts_.clear();
    kept_ = 0;
    bigKept_ = 0;
    Forget(true);
  } else if (bigKept_ > kBigValues) {
    // The big parts of an expression are seldom those of another far from
    // it: they go first, and alone.
    bigParts_.clear();
    // bySigns_ keeps its pointers here, which holds only while the parts it covers are small ones,
    // stored in parts_: kBySignsMost + 1 must not exceed kSmallOperands.
    bigKept_ = 0;
    for (Found& kind : kinds_) kind.fill(nullptr);
  }
  if (last.size() != text_.size()) {
    Forget(false);
  } else {
    // Parts across a sign that changed, or all when a digit did.
    int g = 0;
    // g counts the signs up to x and so is the operand right of the latest one. From 1+2+3 to
    // 1+2*3 sign 2 changes, which drops the parts with i < 2 <= j; 1+2 and the single numbers
    // stay.
    for (std::size_t x = 0; x < text_.size(); ++x) {
      const char now = text_[x];
      const bool sign = !IsDecimalDigit(now);
      if (sign) ++g;
      if (last[x] == now) continue;
      // bySigns_ is indexed by place and signs, not by digits, so a changed digit voids it too.
      if (!sign || IsDecimalDigit(last[x])) {
        Forget(false);
        break;
      }
      for (int i = 0; i < g; ++i) {
        for (int j = g; j < kMaxOperands; ++j) {
          kinds_[kind_][static_cast<std::size_t>(i * kMaxOperands + j)] = nullptr;
        }
      }
    }
  }
  last = text_;
  operands_.clear();
  std::size_t start = 0;
  for (std::size_t x = 0; x <= text_.size(); ++x) {
    if (x < text_.size() && IsDecimalDigit(text_[x])) continue;
    // x runs one past the end to close the last operand. An empty operand (1++2) is refused, and
    // the limit of 9 digits keeps the number that Part adds up within 64 bits.
    if (x == start || x - start > 9) return 0;
    if (x < text_.size() && !OperatorFromSign(text_[x])) return 0;
    operands_.push_back(Operand{start, x});
    start = x + 1;
  }
  if (operands_.size() > static_cast<std::size_t>(MaxSigns) + 1) return 0;
  return static_cast<int>(operands_.size());
}

// The reference may point into the store, which a later Read can empty. The values are sorted only
// if the whole expression is a small part.
const std::vector<PowerPartValue>& PowerParts::Values(std::string_view expression) {
  static const std::vector<PowerPartValue> kNone;
  const int n = Read(expression);
  return n == 0 ? kNone : Part(0, n - 1);
}

// A false from SplitAnswer means that it has no answer, not that value is out of reach; found
// tells the latter.
bool PowerParts::FirstOrder(std::string_view expression, const WideFraction& value, OrderKey& key) {
  bool found = false;
  if (SplitAnswer(expression, value, key, found)) return found;
  return FirstOrderAlone(expression, value, key);
}

bool PowerParts::FirstOrderAlone(std::string_view expression, const WideFraction& value,
                                 OrderKey& key) {
  bool found = false;
  const auto offer = [&](const WideFraction& v, OrderKey k) {
    if (v == value && (!found || k < key)) {
      key = k;
      found = true;
    }
  };
  if (expression.size() < 2 || expression[0] != '-') {
    const int n = Read(expression);
    if (n == 1) {
      offer(Part(0, 0).front().value, 0);  // a number alone
    } else if (n > 1) {
      found = Find(0, n - 1, value, 1, key);
    }
    return found;
  }
  // -E: its trees rooted at the minus reach value where E reaches -value;
  // E is searched the same way, without keeping the values of the whole.
  const std::string_view rest = expression.substr(1);
  OrderKey inner = 0;
  // Zero is passed without a minus, since FieldsBefore would tell -0 from 0.
  if (FirstOrderAlone(rest, WideFraction{value.num, value.den, value.num != 0 && !value.negative},
                      inner)) {
    const auto signs = static_cast<int>(std::count_if(
        rest.begin(), rest.end(), [](char c) { return OperatorFromSign(c).has_value(); }));
    // The left side is the added zero, without signs, and the right side is E with all of its
    // signs: -1+2 reaches -3 this way, from 1+2 = 3.
    offer(value, JoinOrders(0, 0, inner, signs));
  }
  // The search of E replaced text_, operands_ and kind_, so the whole is read again. Starting at
  // root 2 leaves out the minus dealt with above; two operands have no other root. -1+2 = 1 is
  // found here, as (0-1)+2.
  const int n = Read(expression);
  OrderKey other = 0;
  if (n > 2 && Find(0, n - 1, value, 2, other)) offer(value, other);
  return found;
}

namespace {

// Marks a choice of signs without a hit; being the largest key, it gives way to any real one in
// std::min.
constexpr OrderKey kNoKey = ~OrderKey{0};

// Entry s is both the number of choices for s signs and the weight of a sign that follows s
// others.
constexpr std::array<std::uint32_t, 11> kPowersOf5 = {1,     5,     25,     125,     625,    3125,
                                                      15625, 78125, 390625, 1953125, 9765625};

}  // namespace

bool PowerParts::SplitAnswer(std::string_view expression, const WideFraction& value, OrderKey& key,
                             bool& found) {
  const std::size_t kind = !expression.empty() && expression[0] == '-' ? 1 : 0;
  const std::string_view rest = expression.substr(kind);
  // Digits must match while signs may differ: 1+23*4 and 1-23/4 share one shape. The leading minus
  // is not part of it, so both kinds share the count of searches, each with a table of its own.
  const bool same = split_.target == value && split_.shape.size() == rest.size() &&
                    std::equal(rest.begin(), rest.end(), split_.shape.begin(), [](char a, char b) {
                      return IsDecimalDigit(a) ? a == b : b == ' ';
                    });
  if (!same) {
    split_.shape.assign(rest);
    for (char& c : split_.shape) {
      if (!IsDecimalDigit(c)) c = ' ';
    }
    split_.target = value;
    split_.searches = 0;
    split_.answered = {};
    split_.givenUp = {};
  }
  // With searchesBeforeSplit_ at 2 the first two searches go the single way and the third builds
  // the table. A negative setting turns the tables off, and a kind given up stays so until the
  // digits or the target change.
  if (searchesBeforeSplit_ < 0 || ++split_.searches <= searchesBeforeSplit_ ||
      split_.givenUp[kind]) {
    return false;
  }
  if (!split_.answered[kind]) {
    const int n = Read(expression);
    if (n < 2 || !AnswerSplit(value, split_.keys[kind])) {
      split_.givenUp[kind] = true;
      return false;
    }
    split_.answered[kind] = true;
  }
  // The choice of the expression's signs, the first lowest.
  std::size_t choice = 0;
  std::size_t weight = 1;
  for (const char c : expression) {
    if (IsDecimalDigit(c)) continue;
    choice += weight * static_cast<std::size_t>(*OperatorFromSign(c));
    weight *= 5;
  }
  const std::vector<OrderKey>& keys = split_.keys[kind];
  if (choice >= keys.size()) return false;
  found = keys[choice] != kNoKey;
  if (found) key = keys[choice];
  return true;
}

// Works on the text last read, which must have at least two operands. keys gets an entry for each
// choice of its signs, and those that SignAllowed rules out keep kNoKey.
bool PowerParts::AnswerSplit(const WideFraction& target, std::vector<OrderKey>& keys) {
  const int n = static_cast<int>(operands_.size());
  for (std::size_t p = 0; p < choicesMade_.size(); ++p) {
    choicesMade_[p] = false;
    mergedMade_[p] = false;
    merged_[p].clear();
  }
  std::vector<SplitHit> hits;
  const bool whole = FindAll(0, n - 1, target, hits, 0);
  // The signs of the working text were changed on the way.
  kinds_[kind_].fill(nullptr);
  // Read compares the next text with this one to decide which pointers still hold, so it has to be
  // the text as the search left it.
  lastTexts_[kind_] = text_;
  // The hits of a search given up are incomplete, and a missing one would pass for a value out of
  // reach.
  if (!whole) return false;
  keys.assign(kPowersOf5[static_cast<std::size_t>(n - 1)], kNoKey);
  for (const SplitHit& hit : hits) keys[hit.choice] = std::min(keys[hit.choice], hit.key);
  return true;
}

const std::vector<std::uint32_t>& PowerParts::Choices(int i, int j) {
  const auto place = static_cast<std::size_t>(i * kMaxOperands + j);
  std::vector<std::uint32_t>& choices = choices_[place];
  if (choicesMade_[place]) return choices;
  choicesMade_[place] = true;
  // A single number has the one choice 0. Signs are added from last to first, each moving the
  // later ones up a digit: with codes 0 and 2 allowed at two signs the list is 0, 2 and then 0, 2,
  // 10, 12.
  choices.assign(1, 0);
  for (int g = j; g > i; --g) {
    std::vector<std::uint32_t> more;
    for (const std::uint32_t c : choices) {
      for (std::uint32_t code = 0; code < 5; ++code) {
        if (SignAllowed(g, static_cast<OperatorCode>(code))) more.push_back(c * 5 + code);
      }
    }
    choices.swap(more);
  }
  return choices;
}

const std::vector<PowerPartValue>& PowerParts::PartUnder(int i, int j, std::uint32_t choice) {
  const auto place = static_cast<std::size_t>(i * kMaxOperands + j);
  if (j - i <= kBySignsMost) {
    const auto& places = bySigns_[kind_][place];
    if (!places.empty() && places[choice] != nullptr) return *places[choice];
  }
  // The lowest digit belongs to the sign at i + 1: choice 11 writes code 1 there and code 2 at i +
  // 2. The text stays changed afterwards.
  for (int g = i + 1; g <= j; ++g, choice /= 5) {
    text_[operands_[static_cast<std::size_t>(g)].begin - 1] =
        OperatorSign(static_cast<OperatorCode>(choice % 5));
  }
  // These pointers were set under the former signs, and Part would return their values.
  kinds_[kind_].fill(nullptr);
  return Part(i, j);
}

const std::vector<PowerParts::MergedValue>& PowerParts::Merged(int i, int j) {
  const auto place = static_cast<std::size_t>(i * kMaxOperands + j);
  std::vector<MergedValue>& merged = merged_[place];
  if (mergedMade_[place]) return merged;
  mergedMade_[place] = true;
  // A value stays in the list once for each choice that reaches it, so a lookup in FindAll meets a
  // run of equal values and takes them all.
  for (const std::uint32_t choice : Choices(i, j)) {
    for (const PowerPartValue& v : PartUnder(i, j, choice)) {
      merged.push_back(MergedValue{v.value, choice, v.key});
    }
  }
  std::sort(merged.begin(), merged.end(), [](const MergedValue& a, const MergedValue& b) {
    if (a.value.num != b.value.num) return a.value.num < b.value.num;
    if (a.value.den != b.value.den) return a.value.den < b.value.den;
    return a.value.negative < b.value.negative;
  });
  return merged;
}

// Appends hits to out, possibly several for one choice, and leaves picking the smallest key to
// AnswerSplit. False means that the search gave up; finding nothing is still true.
bool PowerParts::FindAll(int i, int j, const WideFraction& target, std::vector<SplitHit>& out,
                         int depth) {
  if (i == j) {
    if (Part(i, i).front().value == target) out.push_back(SplitHit{0, 0});
    return true;
  }
  const auto before = [](const MergedValue& a, const WideFraction& b) {
    if (a.value.num != b.num) return a.value.num < b.num;
    if (a.value.den != b.den) return a.value.den < b.den;
    return a.value.negative < b.negative;
  };
  if (j - i + 1 <= kMergedOperands) {
    const std::vector<MergedValue>& merged = Merged(i, j);
    for (auto at = std::lower_bound(merged.begin(), merged.end(), target, before);
         at != merged.end() && at->value == target; ++at) {
      out.push_back(SplitHit{at->choice, at->key});
    }
    return true;
  }
  // Each depth has its own list: the call below fills this one while it clears and refills the
  // next.
  std::vector<SplitHit>& sub = scratch_[static_cast<std::size_t>(depth)];
  for (int g = i + 1; g <= j; ++g) {
    // The shorter side is listed and the longer one solved for: of 6 operands with the root at g =
    // 2 the left side has 2 and the right 4, so the left is listed.
    const bool knownLeft = g - i <= j - g + 1;
    const int knownFirst = knownLeft ? i : g;
    const int knownLast = knownLeft ? g - 1 : j;
    const int first = knownLeft ? g : i;  // the other side
    const int last = knownLeft ? j : g - 1;
    const OrderJoiner join(g - 1 - i, j - g);
    // The root's sign follows the g - 1 - i signs of the left side. With one sign on the left the
    // weights are 5 and 25: left choice 3, code 1 and right choice 2 make 3 + 5 + 50 = 58.
    const std::uint32_t rootWeight = kPowersOf5[static_cast<std::size_t>(g - 1 - i)];
    const std::uint32_t rightWeight = rootWeight * 5;
    for (std::uint32_t code = 0; code < 5; ++code) {
      const auto op = static_cast<OperatorCode>(code);
      if (!SignAllowed(g, op)) continue;
      const auto emit = [&](std::uint32_t knownChoice, OrderKey knownKey, std::uint32_t otherChoice,
                            OrderKey otherKey) {
        const std::uint32_t left = knownLeft ? knownChoice : otherChoice;
        const std::uint32_t right = knownLeft ? otherChoice : knownChoice;
        const OrderKey leftKey = knownLeft ? knownKey : otherKey;
        const OrderKey rightKey = knownLeft ? otherKey : knownKey;
        out.push_back(SplitHit{left + code * rootWeight + right * rightWeight,
                               join.Join(join.Left(leftKey), rightKey)});
      };
      const auto gives = [&](const WideFraction& a, const WideFraction& x) {
        WideFraction v;
        return (knownLeft ? PowerArithmetic::Apply(op, a, x, v)
                          : PowerArithmetic::Apply(op, x, a, v)) &&
               v == target;
      };
      for (const std::uint32_t knownChoice : Choices(knownFirst, knownLast)) {
        // The reference outlasts the searches below, though they rewrite text_: building parts
        // moves none, and nothing is erased before the next Read.
        const std::vector<PowerPartValue>& known = PartUnder(knownFirst, knownLast, knownChoice);
        for (const PowerPartValue& a : known) {
          std::array<WideFraction, 3> needed;
          bool scan = false;
          const int count = OtherValues(op, a.value, knownLeft, target, needed, scan);
          if (scan) {
            // Every value of the other side may do: read whole, when it can
            // be. The few values such a sign gives (0, 1, -1) first.
            if (!ScanMayGive(op, a.value, knownLeft, target)) continue;
            if (first == last) {
              if (gives(a.value, Part(first, first).front().value)) emit(knownChoice, a.key, 0, 0);
            } else if (last - first + 1 <= kMergedOperands) {
              for (const MergedValue& x : Merged(first, last)) {
                if (gives(a.value, x.value)) emit(knownChoice, a.key, x.choice, x.key);
              }
            } else {
              // This side is too long to list under all its signs, so the whole split is left to
              // the single searches.
              return false;
            }
            continue;
          }
          for (int c = 0; c < count; ++c) {
            const WideFraction& x = needed[static_cast<std::size_t>(c)];
            // As in Find: only powers are checked.
            if (op == OperatorCode::Power && !gives(a.value, x)) continue;
            sub.clear();
            if (!FindAll(first, last, x, sub, depth + 1)) return false;
            for (const SplitHit& h : sub) emit(knownChoice, a.key, h.choice, h.key);
          }
        }
      }
    }
  }
  return true;
}

// Empties the table without clearing its slots, since a slot counts as filled only under the
// current stamp. When the counter wraps to 0 old stamps could match again, so they are reset. The
// size must stay a power of two for the mask in Offer.
void PowerParts::Reached::Start() {
  used_.clear();
  if (++stamp_ == 0) {
    for (Slot& slot : slots_) slot.stamp = 0;
    stamp_ = 1;
  }
  if (slots_.empty()) slots_.resize(1024);
}

void PowerParts::Reached::Offer(const WideFraction& value, OrderKey key) {
  // Half of the slots stay free, so the probe below always ends. Growing moves the entries and
  // therefore comes first: with 1024 slots it happens once 512 are held.
  if (2 * (used_.size() + 1) > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = WideFractionHash()(value) & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.stamp != stamp_) {
      slot = Slot{PowerPartValue{value, key}, stamp_};
      used_.push_back(static_cast<std::uint32_t>(at));
      return;
    }
    if (slot.entry.value == value) {
      // One key for each value is enough: OrderJoiner puts the keys of the two sides in separate
      // bits, so a smaller key of a side makes a smaller joined key.
      slot.entry.key = std::min(slot.entry.key, key);
      return;
    }
  }
}

void PowerParts::Reached::Grow() {
  std::vector<PowerPartValue> kept;
  Take(kept);
  slots_.assign(slots_.size() * 2, Slot{});
  stamp_ = 1;
  used_.clear();
  for (const PowerPartValue& entry : kept) Offer(entry.value, entry.key);
}

void PowerParts::Reached::Take(std::vector<PowerPartValue>& values) const {
  values.reserve(used_.size());
  for (const std::uint32_t at : used_) values.push_back(slots_[at].entry);
}

bool PowerParts::Kept(int i, int j) { return j - i + 1 <= kSmallOperands; }

bool PowerParts::FindSide(int i, int j, const WideFraction& target, OrderKey& key) {
  // A longer side is not listed but searched at each of its roots, which also yields its smallest
  // key.
  if (!Kept(i, j)) return Find(i, j, target, 1, key);
  const std::vector<PowerPartValue>& values = Part(i, j);
  const auto at = std::lower_bound(values.begin(), values.end(), target, FieldsBefore);
  if (at == values.end() || !(at->value == target)) return false;
  key = at->key;
  return true;
}

bool PowerParts::Find(int i, int j, const WideFraction& target, int firstRoot, OrderKey& key) {
  bool found = false;
  const auto offer = [&](OrderKey k) {
    if (!found || k < key) {
      key = k;
      found = true;
    }
  };
  // firstRoot counts from i: 1 tries every root, 2 skips the first sign. key is written only when
  // an order is found.
  for (int g = i + std::max(firstRoot, 1); g <= j; ++g) {
    const OperatorCode op =
        *OperatorFromSign(text_[operands_[static_cast<std::size_t>(g)].begin - 1]);
    const OrderJoiner join(g - 1 - i, j - g);
    const bool knownLeft = g - i <= j - g + 1;
    const int first = knownLeft ? g : i;  // the other side
    const int last = knownLeft ? j : g - 1;
    const std::vector<PowerPartValue>& known = knownLeft ? Part(i, g - 1) : Part(g, j);
    const auto join2 = [&](OrderKey knownKey, OrderKey otherKey) {
      return knownLeft ? join.Join(join.Left(knownKey), otherKey)
                       : join.Join(join.Left(otherKey), knownKey);
    };
    const auto gives = [&](const WideFraction& a, const WideFraction& x) {
      WideFraction v;
      return (knownLeft ? PowerArithmetic::Apply(op, a, x, v)
                        : PowerArithmetic::Apply(op, x, a, v)) &&
             v == target;
    };
    std::array<WideFraction, 3> needed;
    for (const PowerPartValue& a : known) {
      bool scan = false;
      const int count = OtherValues(op, a.value, knownLeft, target, needed, scan);
      if (scan) {
        // Any value of the other side may do, so it is listed whole here, however long it is.
        for (const PowerPartValue& x : Part(first, last)) {
          if (gives(a.value, x.value)) offer(join2(a.key, x.key));
        }
        continue;
      }
      for (int c = 0; c < count; ++c) {
        const WideFraction& x = needed[static_cast<std::size_t>(c)];
        OrderKey otherKey = 0;
        // The inverses of + - * / are exact (a value that fits has its
        // sum, difference, product and quotient computed whenever they fit
        // too): only powers are checked.
        if ((op != OperatorCode::Power || gives(a.value, x)) &&
            FindSide(first, last, x, otherKey)) {
          offer(join2(a.key, otherKey));
        }
      }
    }
  }
  return found;
}

const std::vector<PowerPartValue>& PowerParts::Part(int i, int j) {
  const auto si = static_cast<std::size_t>(i);
  const auto sj = static_cast<std::size_t>(j);
  // A part is looked up by place, then by place and signs, then by its text. The text as key lets
  // equal pieces share one list: in 1+2*1+2 both 1+2 are the same entry.
  const std::vector<PowerPartValue>*& cached = kinds_[kind_][si * kMaxOperands + sj];
  if (cached != nullptr) return *cached;
  const std::vector<PowerPartValue>** bySigns = nullptr;
  if (j - i <= kBySignsMost) {
    std::vector<const std::vector<PowerPartValue>*>& places =
        bySigns_[kind_][si * kMaxOperands + sj];
    if (places.empty()) {
      std::size_t size = 1;
      for (int s = i; s < j; ++s) size *= 5;
      places.assign(size, nullptr);
    }
    bySigns = &places[SignsOf(i, j)];
    if (*bySigns != nullptr) {
      cached = *bySigns;
      return **bySigns;
    }
  }
  const bool small = j - i + 1 <= kSmallOperands;
  const auto [at, added] = (small ? parts_ : bigParts_)
                               .try_emplace(std::string(text_, operands_[si].begin,
                                                        operands_[sj].end - operands_[si].begin));
  std::vector<PowerPartValue>& values = at->second;
  // The pointer is set before the values are there. Building asks only for shorter parts, so the
  // unfinished list is not read.
  cached = &values;
  if (bySigns != nullptr) *bySigns = cached;
  if (!added) return values;
  // Built in place: building the sides adds other parts, which moves none.
  if (i == j) {
    std::int64_t number = 0;
    for (const char c : at->first) number = number * 10 + (c - '0');
    values.push_back(PowerPartValue{WideFraction::Whole(number), 0});
  } else {
    // Every side first: building one of them uses reached_ too.
    for (int g = i + 1; g <= j; ++g) {
      Part(i, g - 1);
      Part(g, j);
    }
    reached_.Start();
    for (int g = i + 1; g <= j; ++g) {
      // The store is started again only between expressions (Read), so
      // both sides stay where they are.
      const std::vector<PowerPartValue>& lefts = Part(i, g - 1);
      const std::vector<PowerPartValue>& rights = Part(g, j);
      Combine(g, lefts, rights, g - 1 - i, j - g,
              [&](const WideFraction& value, OrderKey key) { reached_.Offer(value, key); });
    }
    reached_.Take(values);
    // Only the small parts are looked up (FindSide).
    if (small) {
      std::sort(values.begin(), values.end(), [](const PowerPartValue& a, const PowerPartValue& b) {
        return FieldsBefore(a, b.value);
      });
    }
  }
  (small ? kept_ : bigKept_) += values.size();
  return values;
}

}  // namespace numerast
