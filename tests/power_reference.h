// What a run reaches with the signs + - * / and ^ (power), found the slow
// way and sharing no code with the engine: every cut of the digits, every
// sign between the numbers (and an optional minus in front, a sign between
// an added 0 and the first number that takes part in the order like any
// other), every evaluation order in lexicographic order, each evaluated step
// by step in GMP's rationals.
//
// A power a^b has a value only for a whole b: a^0 = 1 (0^0 too), a^-n =
// 1/a^n, and 0^-n has none. A value whose numerator or denominator in lowest
// terms needs more than 64 bits has none either ("too large"), at any step.
//
// The run's order: by the cuts (gap i cut is bit i-1 of a mask, masks
// ascending), then by the signs, numbered + - * / ^ from 0 to 4 and compared
// from the last gap's back to the one in front (so that the sign in front
// changes fastest). Without ^ this is the order of the four-sign runs.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace numerast::testing {

struct PowerRules {
  bool leadingMinus = true;
  std::string signs = "+-*/^";  // the signs allowed between numbers
  bool uncut = false;           // the digits left uncut count too, as the number they are
};

// The expressions of a run, in its order: '1+23', '-1+23', ... A plain
// number (no sign at all) is among them only uncut, first.
std::vector<std::string> PowerExpressions(const std::string& digits, const PowerRules& rules = {});

// The value of expression under order (order[s] names the sign, 1..k from
// the left, applied in step s) in lowest terms ("7", "-22/3"), and its fully
// parenthesised line (the added 0 left out); nothing when a step has no value.
struct OrderValue {
  std::string value;
  std::string line;
};
std::optional<OrderValue> PowerReferenceValue(const std::string& expression,
                                              const std::vector<int>& order);

// left sign right for two values written in lowest terms ("7", "-22/3"),
// in the same form; nothing where it has no value.
std::optional<std::string> PowerReferenceStep(char sign, const std::string& left,
                                              const std::string& right);

// Whether d is the double nearest to value (written in lowest terms), ties
// going to the even one.
bool IsNearestDouble(const std::string& value, double d);

// One expression that hits a target, with its first order that hits and the
// line a run lists for it.
struct PowerHit {
  std::string expression;
  std::vector<int> order;
  std::string line;
};

// Every whole target from..to that the digits reach: the expressions that
// hit it, in run order. Their number is the target's count of ways; they are
// the lines of a single run for the target, the first one its table's line.
using PowerTable = std::map<std::int64_t, std::vector<PowerHit>>;

// digits: the used digits (1 to 6 of them: the walk is slow).
PowerTable PowerReferenceTable(const std::string& digits, std::int64_t from, std::int64_t to,
                               const PowerRules& rules = {});

}  // namespace numerast::testing
