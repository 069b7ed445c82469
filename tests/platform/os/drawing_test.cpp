// Font metrics and device contexts of libppos.so.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/os/device_context.h"
#include "platform/os/font_metrics.h"
#include "platform/os/mul_div.h"
#include "platform/rtl/cp1251.h"

namespace {

using namespace pp::os;
using namespace pp::literals;

// The widths are those of Liberation Sans (Arial's metrics), in font units of 2048 to the em.
TEST(FontMetrics, FixedTableGivesTheSameSizesEverywhere) {
  const tFontSpec sans{"MS Sans Serif", 16, false, false};
  const tFontSpec bold{"MS Sans Serif", 16, true, false};
  const tFontSpec mono{"Courier New", 13, false, false};
  EXPECT_EQ(TextWidth(sans, "W"), 15);  // 1933 units of 16 pixels
  EXPECT_EQ(TextWidth(sans, "il"), 7);  // narrow letters stay narrow
  EXPECT_GT(TextWidth(bold, "OK"), TextWidth(sans, "OK"));
  EXPECT_EQ(TextWidth(mono, "1234567890"), 78);  // fixed pitch: 0.6 em each
  EXPECT_EQ(TextWidth(sans, "Ж"_cp), 15);        // Cyrillic letters have their own widths
  // A long text adds the exact widths before rounding: 100 "ж" of 1370 units at 16 pixels.
  EXPECT_EQ(TextWidth(sans, std::string(100, '\xE6')), 1070);
  EXPECT_EQ(TextWidth(sans, ""), 0);
  EXPECT_EQ(LineHeight(sans), 18);  // 1854 + 434 units, rounded up
  EXPECT_EQ(AverageCharWidth(sans), 9);
  EXPECT_EQ(PointsToPixels(11, 96), 15);
  EXPECT_EQ(PixelsToPoints(16, 96), 12);
}

// A page may ask for a font of any size: measures past the range of int answer the largest int, never
// a number wrapped round to a negative one.
TEST(FontMetrics, MeasuresOfAHugeFontStopAtTheLargestInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  const tFontSpec huge{"MS Sans Serif", 1'950'000'000, false, false};
  EXPECT_EQ(LineHeight(huge), kMax);
  EXPECT_EQ(TextWidth(huge, std::string(1000, 'W')), kMax);
  EXPECT_GT(FontAscent(huge), 1'000'000'000);
  EXPECT_LE(FontAscent(huge), LineHeight(huge));
  const tFontSpec max{"MS Sans Serif", kMax, false, false};
  EXPECT_EQ(TextWidth(max, std::string(100000, 'W')), kMax);
}

TEST(DeviceContext, RecordsDrawingUntilResizedAndRefusesUnknownHandles) {
  const auto dc = CreateDeviceContext(40, 20);
  EXPECT_TRUE(DcFillRect(dc, {1, 1, 5, 5}, 0xFF0000));
  EXPECT_TRUE(DcTextOut(dc, {2, 3}, "Ok", tFontSpec{}, 0x000080, tRect{0, 0, 10, 10}));
  auto ops = DeviceContextOps(dc);
  ASSERT_EQ(ops.size(), 3u);  // the white background first
  EXPECT_EQ(ops[0].colour, 0xFFFFFFu);
  EXPECT_EQ(ops[2].text, "Ok");
  EXPECT_EQ(ops[2].rect, (tRect{0, 0, 10, 10}));
  ASSERT_TRUE(ResizeDeviceContext(dc, 50, 25));
  EXPECT_EQ(DeviceContextOps(dc).size(), 1u);
  EXPECT_EQ(DeviceContextSize(dc), (tPoint{50, 25}));
  DestroyDeviceContext(dc);
  EXPECT_FALSE(DcLine(dc, {0, 0}, {1, 1}, 0));
  EXPECT_TRUE(DeviceContextOps(dc).empty());
}

}  // namespace

namespace {

TEST(MulDiv, RoundsHalfAwayFromZeroOverSixtyFourBits) {
  struct tCase {
    int value, numerator, denominator, expected;
  };
  const tCase cases[] = {
      {50, 9, 4, 113},   {10, 17, 8, 21}, {14, 17, 8, 30}, {-50, 9, 4, -113},
      {50, -9, 4, -113}, {7, 1, -2, -4},  {5, 3, 0, -1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(pp::os::MulDiv(c.value, c.numerator, c.denominator), c.expected)
        << c.value << "*" << c.numerator << "/" << c.denominator;
  }
  EXPECT_EQ(pp::os::MulDiv(1 << 30, 6, 4), 1610612736);  // the product needs 64 bits
}

}  // namespace
