#include "platform/rtl/uint128.h"

namespace pp::rtl {
namespace {

constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;

}  // namespace

tUint128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
  // Schoolbook multiplication on 32-bit digits: each partial product fits 64 bits, and the middle
  // column (at most three 32-bit values) cannot overflow either.
  const std::uint64_t a0 = a & kLow32, a1 = a >> 32, b0 = b & kLow32, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow32)};
}

tUint128 DivideWide(tUint128 dividend, std::uint32_t divisor, std::uint32_t &remainder) {
  // Long division by 32-bit digits, most significant first: the running remainder stays below the
  // divisor, so remainder and next digit together fit 64 bits.
  const std::uint32_t digits[4] = {
      static_cast<std::uint32_t>(dividend.high >> 32), static_cast<std::uint32_t>(dividend.high),
      static_cast<std::uint32_t>(dividend.low >> 32), static_cast<std::uint32_t>(dividend.low)};
  std::uint64_t quotient[4] = {};
  std::uint64_t rest = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t current = (rest << 32) | digits[i];
    quotient[i] = current / divisor;
    rest = current % divisor;
  }
  remainder = static_cast<std::uint32_t>(rest);
  return {(quotient[0] << 32) | quotient[1], (quotient[2] << 32) | quotient[3]};
}

tUint128 Increment(tUint128 value) {
  ++value.low;
  if (value.low == 0) ++value.high;
  return value;
}

}  // namespace pp::rtl
