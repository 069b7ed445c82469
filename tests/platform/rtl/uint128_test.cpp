/*
 * Checks 64-bit by 64-bit multiplication into a high and a low half, division of such a pair by a
 * 32-bit divisor with remainder, and increment with carry. One test uses results worked out by
 * hand at the places where carries and borrows occur. The other, built where the compiler has a
 * 128-bit integer, multiplies edge and random operands, divides the products again and compares
 * both steps with the built-in arithmetic.
 */
#include "platform/rtl/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using pp::rtl::DivideWide;
using pp::rtl::MultiplyWide;
using pp::rtl::tUint128;

constexpr std::uint64_t kMax = UINT64_MAX;

// Operands at the edges of every 32-bit digit, where carries between the digits happen.
const std::vector<std::uint64_t> &EdgeOperands() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The caller copies the list before it appends its random operands.
  static const std::vector<std::uint64_t> values = {0,
                                                    1,
                                                    2,
                                                    9999,
                                                    10000,
                                                    0xFFFFFFFFu,
                                                    0x100000000u,
                                                    0x1FFFFFFFFu,
                                                    0x7FFFFFFFFFFFFFFFu,
                                                    0x8000000000000000u,
                                                    0xFFFFFFFF00000000u,
                                                    0xFFFFFFFF00000001u,
                                                    kMax - 1,
                                                    kMax};
  return values;
}

TEST(Uint128, ProductsAndQuotientsAtTheDigitEdges) {
  struct tProduct {
    std::uint64_t a, b;
    tUint128 product;
  };
  // Products are written as {high, low}: 2^63 · 2 = 2^64 leaves the low half empty and gives {1,
  // 0}.
  const tProduct products[] = {
      {0, kMax, {0, 0}},
      {kMax, 1, {0, kMax}},
      {kMax, kMax, {kMax - 1, 1}},           // (2^64 - 1)^2 = 2^128 - 2^65 + 1
      {0x100000000u, 0x100000000u, {1, 0}},  // 2^32 · 2^32
      {0xFFFFFFFFu, 0xFFFFFFFFu, {0, 0xFFFFFFFE00000001u}},
      {0x8000000000000000u, 2, {1, 0}},
  };
  for (const auto &p : products) {
    SCOPED_TRACE(testing::Message() << p.a << " * " << p.b);
    EXPECT_EQ(MultiplyWide(p.a, p.b), p.product);
    // The swapped order must agree too, since the digits of the two operands then change places in
    // the partial products.
    EXPECT_EQ(MultiplyWide(p.b, p.a), p.product);
  }

  std::uint32_t rest = 0;
  EXPECT_EQ(DivideWide({kMax - 1, 1}, 0xFFFFFFFFu, rest), (tUint128{0x100000000u, 0xFFFFFFFEFFFFFFFFu}));
  EXPECT_EQ(
      rest,
      0u);  // (2^64 - 1)^2 / (2^32 - 1) = (2^64 - 1)(2^32 + 1) = 2^96 + 2^64 - 2^32 - 1, a borrow into the high half
  EXPECT_EQ(DivideWide({1, 0}, 10000, rest), (tUint128{0, 1844674407370955u}));
  EXPECT_EQ(rest, 1616u);  // 2^64 = 18446744073709551616
  // A dividend below the divisor gives quotient 0 and comes back whole as the remainder.
  EXPECT_EQ(DivideWide({0, 9999}, 10000, rest), (tUint128{}));
  EXPECT_EQ(rest, 9999u);
  // The carry out of a full low half goes into the high half; with both halves full the value
  // wraps to zero.
  EXPECT_EQ(pp::rtl::Increment({0, kMax}), (tUint128{1, 0}));
  EXPECT_EQ(pp::rtl::Increment({kMax, kMax}), (tUint128{}));
}

#ifdef __SIZEOF_INT128__
// Where the compiler has a 128-bit type, it is the reference for edge and random operands alike.
TEST(Uint128, AgreesWithTheCompilersOwnType) {
  __extension__ typedef unsigned __int128 tReference;
  const auto wide = [](tReference v) {
    // The second cast drops the upper 64 bits, which the shift has already put into the high half.
    return tUint128{static_cast<std::uint64_t>(v >> 64), static_cast<std::uint64_t>(v)};
  };
  std::vector<std::uint64_t> operands = EdgeOperands();
  // The fixed seed makes the operands the same on each run, so a failure can be repeated.
  std::mt19937_64 random(20260115);
  // Shifting by 0 to 63 bits spreads the operands over short and long values; unshifted, nearly
  // all of them would fill the top digits.
  for (int i = 0; i < 200; ++i) operands.push_back(random() >> (random() % 64));
  for (const std::uint32_t divisor : {1u, 3u, 10000u, 0xFFFFFFFFu}) {
    for (const auto a : operands) {
      // Pairing all 214 operands with each other would be many more cases; two partners picked
      // from the value of a, the maximum and the square give 214 · 4 · 4 = 3424 checks over the
      // four divisors.
      for (const auto b : {operands[a % operands.size()], operands[(a >> 7) % operands.size()], kMax, a}) {
        const tReference product = static_cast<tReference>(a) * b;
        ASSERT_EQ(MultiplyWide(a, b), wide(product)) << a << " * " << b;
        std::uint32_t rest = 0;
        ASSERT_EQ(DivideWide(wide(product), divisor, rest), wide(product / divisor))
            << a << " * " << b << " / " << divisor;
        ASSERT_EQ(rest, static_cast<std::uint32_t>(product % divisor));
      }
    }
  }
}
#endif

}  // namespace
