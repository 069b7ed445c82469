/*
 * Integer parsing is checked through its three forms, one reporting success, one taking a default
 * and one raising, which have to agree on the same text. The 32-bit rules are tabulated, then the
 * 64-bit limits are tried. Decimal and hexadecimal output follows, including the lowest values.
 */
#include "platform/rtl/integers.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/rtl/errors.h"

namespace {

using namespace pp::rtl;

// Leading blanks are accepted, but a tab or anything after the digits is not. Decimal text must
// fit the signed range, whereas hexadecimal text may fill all 32 bits and is taken as a bit
// pattern: $FFFFFFFF is -1, and $100000000 needs a 33rd bit and is refused.
TEST(IntegerParsing, FollowsThePlatformRules) {
  struct tCase {
    std::string_view text;
    std::optional<std::int32_t> value;
  };
  const tCase cases[] = {
      {"12", 12},
      {" 12", 12},
      {"12 ", std::nullopt},
      {"\t12", std::nullopt},
      {"+7", 7},
      {"-7", -7},
      {"$1F", 31},
      {"0x1f", 31},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"$100000000", std::nullopt},
      {"x1F", std::nullopt},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483648", INT32_MIN},
      {"-2147483649", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"007", 7},
  };
  for (const auto &c : cases) {
    std::int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.value.has_value()) << c.text;
    if (c.value) {
      EXPECT_EQ(v, *c.value) << c.text;
      EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
      // No row expects -99, so this result can come only from the default.
      EXPECT_EQ(StrToIntDef(c.text, -99), -99) << c.text;
    }
  }
}

TEST(IntegerParsing, InvalidTextRaisesWithTheText) {
  try {
    StrToInt("12 ");
    // Reached only when nothing was raised; without it a silent success would pass.
    FAIL();
  } catch (const tConvertError &e) {
    EXPECT_STREQ(e.what(), "'12 ' is not a valid integer value");
  }
}

TEST(IntegerParsing, SixtyFourBitsTakeTheWholeRange) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  // One past the highest value, so the default comes back rather than a wrapped number.
  EXPECT_EQ(StrToInt64Def("9223372036854775808", 5), 5);
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
}

TEST(IntegerOutput, DecimalAndHexadecimal) {
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  // The second argument is a minimum: five digits are needed and none is cut. Negative numbers
  // show the full width of their type, hence the explicit types in the next two lines.
  EXPECT_EQ(IntToHex(0x12345, 2), "12345");
  EXPECT_EQ(IntToHex(std::int32_t{-1}, 2), "FFFFFFFF");
  EXPECT_EQ(IntToHex(std::int64_t{-1}, 2), "FFFFFFFFFFFFFFFF");
}

}  // namespace
