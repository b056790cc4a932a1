#include "search/fast/power_parts.h"

#include <algorithm>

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
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

}  // namespace

int PowerParts::Read(std::string_view expression) {
  if (kept_ > kKeptValues) {
    parts_.clear();
    kept_ = 0;
  }
  text_.clear();
  if (!expression.empty() && expression[0] == '-') text_.push_back('0');
  text_.append(expression.data(), expression.size());
  operands_.clear();
  std::size_t start = 0;
  for (std::size_t x = 0; x <= text_.size(); ++x) {
    if (x < text_.size() && IsDecimalDigit(text_[x])) continue;
    if (x == start || x - start > 9) return 0;
    if (x < text_.size() && !OperatorFromSign(text_[x])) return 0;
    operands_.push_back(Operand{start, x});
    start = x + 1;
  }
  if (operands_.size() > static_cast<std::size_t>(MaxSigns) + 1) return 0;
  return static_cast<int>(operands_.size());
}

const std::vector<PowerPartValue>& PowerParts::Values(std::string_view expression) {
  static const std::vector<PowerPartValue> kNone;
  const int n = Read(expression);
  return n == 0 ? kNone : Part(0, n - 1);
}

bool PowerParts::FirstOrder(std::string_view expression, const WideFraction& value, OrderKey& key) {
  bool found = false;
  const auto offer = [&](const WideFraction& v, OrderKey k) {
    if (v == value && (!found || k < key)) {
      key = k;
      found = true;
    }
  };
  if (expression.size() < 2 || expression[0] != '-') {
    if (Read(expression) == 1) {
      offer(Part(0, 0).front().value, 0);  // a number alone
    } else {
      ForEachTop(expression, 1, offer);
    }
    return found;
  }
  // -E: its trees rooted at the minus reach value where E reaches -value;
  // E is searched the same way, without keeping the values of the whole.
  const std::string_view rest = expression.substr(1);
  OrderKey inner = 0;
  if (FirstOrder(rest, WideFraction{value.num, value.den, value.num != 0 && !value.negative},
                 inner)) {
    const auto signs = static_cast<int>(std::count_if(
        rest.begin(), rest.end(), [](char c) { return OperatorFromSign(c).has_value(); }));
    offer(value, JoinOrders(0, 0, inner, signs));
  }
  ForEachTop(expression, 2, offer);
  return found;
}

const std::vector<PowerPartValue>& PowerParts::Part(int i, int j) {
  const auto si = static_cast<std::size_t>(i);
  const auto sj = static_cast<std::size_t>(j);
  std::string name(text_, operands_[si].begin, operands_[sj].end - operands_[si].begin);
  if (const auto found = parts_.find(name); found != parts_.end()) return found->second;
  std::vector<PowerPartValue> values;
  if (i == j) {
    std::int64_t number = 0;
    for (const char c : name) number = number * 10 + (c - '0');
    values.push_back(PowerPartValue{WideFraction::Whole(number), 0});
  } else {
    std::unordered_map<WideFraction, OrderKey, WideFractionHash> reached;
    for (int g = i + 1; g <= j; ++g) {
      // The store is started again only between expressions (Read), so
      // both sides stay where they are.
      const std::vector<PowerPartValue>& lefts = Part(i, g - 1);
      const std::vector<PowerPartValue>& rights = Part(g, j);
      Combine(g, lefts, rights, g - 1 - i, j - g, [&](const WideFraction& value, OrderKey key) {
        const auto [at, added] = reached.try_emplace(value, key);
        if (!added && key < at->second) at->second = key;
      });
    }
    values.reserve(reached.size());
    for (const auto& [value, key] : reached) values.push_back(PowerPartValue{value, key});
  }
  kept_ += values.size();
  return parts_.emplace(std::move(name), std::move(values)).first->second;
}

}  // namespace numerast
