#include "search/arithmetic/fraction.h"

#include <numeric>

namespace numerast {

Fraction Reduced(const Fraction& f) {
  const std::int64_t divisor = std::gcd(f.num, f.den);
  if (divisor <= 1) return f;
  return Fraction{f.num / divisor, f.den / divisor};
}

std::string Fraction::Text() const {
  const Fraction r = Reduced(*this);
  if (r.den == 1) return std::to_string(r.num);
  return std::to_string(r.num) + "/" + std::to_string(r.den);
}

}  // namespace numerast
