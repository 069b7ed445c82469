// The platform's multiply-then-divide, which window layouts use for every scaled figure: the
// product is taken in 64 bits and the quotient rounded half away from zero. A zero denominator
// answers -1, as the platform does. Any layer may call it.
#pragma once

#include <cstdint>

namespace pp::os {

constexpr int MulDiv(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  std::int64_t divisor = denominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  return static_cast<int>(product >= 0 ? (product + divisor / 2) / divisor : (product - divisor / 2) / divisor);
}

}  // namespace pp::os
