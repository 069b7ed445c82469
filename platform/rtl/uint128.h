// Unsigned 128-bit products and quotients for the figures that outgrow 64 bits on the way (a product
// of two currency values before it is scaled back). Written with 64-bit halves, so every target has
// it, 32-bit ones included, which lack a 128-bit integer type. Any thread may call these.
#pragma once

#include <cstdint>

namespace pp::rtl {

struct tUint128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend constexpr bool operator==(tUint128, tUint128) = default;
};

// The full product of two 64-bit numbers.
tUint128 MultiplyWide(std::uint64_t a, std::uint64_t b);

// The quotient of `dividend` by a non-zero `divisor`; `remainder` receives what is left.
tUint128 DivideWide(tUint128 dividend, std::uint32_t divisor, std::uint32_t &remainder);

// The value plus one (wrapping at 2^128).
tUint128 Increment(tUint128 value);

}  // namespace pp::rtl
