// The wire codec: known byte images at an odd offset, both ways.
#include "platform/rtl/little_endian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace pp::rtl;

// One byte of slack before the value, so every case also starts at an unaligned offset.
constexpr std::size_t kAt = 1;

// The slack is on both sides and filled with 0xEE: four bytes become EE 78 56 34 12 EE. Comparing
// whole images therefore also catches a store that writes before or past its value.
std::vector<std::uint8_t> Image(std::initializer_list<std::uint8_t> bytes) {
  std::vector<std::uint8_t> image(bytes.size() + 2, 0xEE);
  std::copy(bytes.begin(), bytes.end(), image.begin() + kAt);
  return image;
}

TEST(LittleEndian, IntegersTravelLowByteFirst) {
  struct tCase {
    std::uint32_t value;
    std::vector<std::uint8_t> image;
  };
  // The values are picked for their top bits: 0x80 must load as 128, where a sign-extended low
  // byte would give 0xFFFFFF80.
  for (const auto &[value, image] :
       {tCase{0x12345678u, Image({0x78, 0x56, 0x34, 0x12})}, tCase{0xFFFFFFFEu, Image({0xFE, 0xFF, 0xFF, 0xFF})},
        tCase{0x80u, Image({0x80, 0x00, 0x00, 0x00})}}) {
    EXPECT_EQ(LoadLE32(image.data() + kAt), value);
    // Starts with the same filler as the image, so bytes the store leaves alone compare equal.
    std::vector<std::uint8_t> written(image.size(), 0xEE);
    StoreLE32(written.data() + kAt, value);
    EXPECT_EQ(written, image) << std::hex << value;
  }
  const auto half = Image({0x34, 0x12});
  EXPECT_EQ(LoadLE16(half.data() + kAt), 0x1234);
  std::vector<std::uint8_t> written(half.size(), 0xEE);
  StoreLE16(written.data() + kAt, 0x1234);
  EXPECT_EQ(written, half);
}

TEST(LittleEndian, WideValuesAndDoubles) {
  // 10000 is 0x2710, its 64-bit negative ends in D8F0, and the low byte F0 goes first.
  const auto money = Image({0xF0, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // -10000
  EXPECT_EQ(static_cast<std::int64_t>(LoadLE64(money.data() + kAt)), -10000);
  const auto one = Image({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // 1.0
  EXPECT_EQ(LoadLEDouble(one.data() + kAt), 1.0);
  std::vector<std::uint8_t> written(one.size(), 0xEE);
  StoreLEDouble(written.data() + kAt, 1.0);
  EXPECT_EQ(written, one);
  // The buffer still holds the image of 1.0, so the store has to replace the value's whole eight
  // bytes, leading FF bytes included.
  StoreLE64(written.data() + kAt, static_cast<std::uint64_t>(std::int64_t{-10000}));
  EXPECT_EQ(written, money);
}

}  // namespace
