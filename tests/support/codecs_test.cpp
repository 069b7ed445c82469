/*
 * Checks the conversions between values and their stored text: date stamps, decimal numbers, comma
 * lists, and numbers that carry a tag in their high byte. Apart from the tag test, each test runs
 * a table of inputs through one function and compares the results. The readers are given a
 * default, and bad input must return exactly that instead of failing. The tests share only a
 * constant, so their order does not matter.
 */
#include "support/codecs.h"

#include <gtest/gtest.h>

#include "platform/rtl/date_time.h"
#include "platform/rtl/settings.h"

namespace {

using namespace pp::support;
using pp::rtl::EncodeDate;
using pp::rtl::EncodeTime;

// Equals none of the valid results in the table, so a fallback cannot be mistaken for a date that
// was read.
const double kDefault = 12345.5;

// Values count days, with the time as the fraction; 0 is 30 December 1899. Milliseconds are cut,
// not rounded: 9:30:05.999 gives 05, not 06.
TEST(DateTimeStamp, WritesFourteenDigitsWithoutMilliseconds) {
  struct tCase {
    double value;
    std::string_view stamp;
  };
  const tCase cases[] = {
      {0, "18991230000000"},
      {EncodeDate(2026, 12, 14) + EncodeTime(9, 30, 5, 999), "20261214093005"},
      {EncodeDate(2024, 1, 15) + EncodeTime(10, 37, 42, 0), "20240115103742"},
      {EncodeDate(1, 1, 1), "00010101000000"},
  };
  for (const auto &c : cases) EXPECT_EQ(DateTimeToStamp(c.value), c.stamp);
}

// Outer blanks go first, then the parts are cut at fixed places, the second being characters 13
// and 14. One digit there is enough, so 13 characters ending in 5 give second 5, but 12 characters
// leave it empty and give the default.
TEST(DateTimeStamp, ReadsByPositionAndFallsBackToTheDefault) {
  const double valid = EncodeDate(2026, 12, 14) + EncodeTime(9, 30, 5, 0);
  struct tCase {
    std::string_view text;
    double expected;
  };
  const tCase cases[] = {
      {"20261214093005", valid},
      {" 20261214093005 ", valid},
      {"\t20261214093005\r\n", valid},
      {"20261214093005999", valid},                                             // characters after the 14th are ignored
      {"2026121409300 5", EncodeDate(2026, 12, 14) + EncodeTime(9, 30, 0, 0)},  // 13th alone, then blank
      {"2026121409305", EncodeDate(2026, 12, 14) + EncodeTime(9, 30, 5, 0)},    // 13 characters
      {"20260230120000", kDefault},                                             // 30 February
      {"202612140930", kDefault},                                               // the second is missing
      {"2024011510", kDefault},
      {"", kDefault},
      {"   ", kDefault},
      {"20261314093005", kDefault},  // month 13
      {"20261131093005", kDefault},  // 31 November
      {"20261214243005", kDefault},  // hour 24
      {"20261214096005", kDefault},  // minute 60
      {"2026-1-1093005", kDefault},  // "-1" counts like 65535
      {"2026ab14093005", kDefault},  // a part that does not read
      {"00001214093005", kDefault},  // year 0
      {"18991229060000", -1.25},     // before 1900 the time still decodes back
  };
  for (const auto &c : cases) EXPECT_EQ(StampToDateTime(c.text, kDefault), c.expected) << c.text;
  // Below zero the fraction still counts forward from midnight: day -1 at 06:00 is -1.25, not
  // -0.75. Both directions must agree on this.
  EXPECT_EQ(DateTimeToStamp(StampToDateTime("18991229060000", 0)), "18991229060000");
}

// A value that rounds to zero loses its sign: -0.000001 becomes "0.00000".
TEST(FloatText, FiveDecimalsWithAPointWhateverTheSettings) {
  struct tCase {
    double value;
    std::string_view text;
  };
  const tCase cases[] = {
      {12.5, "12.50000"},
      {-3, "-3.00000"},
      {0, "0.00000"},
      {-0.000001, "0.00000"},
      {0.125, "0.12500"},
      {1234567.891, "1234567.89100"},
      {12345678901.23456, "12345678901.23456"},
  };
  for (const auto &c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
  // The workstation's separator is a comma; the stored form does not follow it.
  EXPECT_EQ(pp::rtl::Settings().DecimalSeparator, ',');
}

// The whole text has to read as a number, otherwise the 7 comes back: "1,5" does not give 1, nor
// "1.5x" 1.5. Outer blanks, tabs and line ends are allowed.
TEST(FloatText, ReadsWholeNumbersWithAPoint) {
  struct tCase {
    std::string_view text;
    double expected;
  };
  const tCase cases[] = {
      {"1,5", 7}, {"1.5E2", 150}, {"12.50000", 12.5}, {" -3 ", -3}, {"1e-2", 0.01}, {"+4", 4},        {"", 7},
      {"  ", 7},  {"abc", 7},     {"1.5x", 7},        {"1 5", 7},   {"0x10", 7},    {"\t2.5\r", 2.5},
  };
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(TextToFloat(c.text, 7), c.expected) << c.text;
}

// Each item of b removes at most one match from a, ignoring case: "1,1,2" less "1" leaves "1,2",
// and surplus items of b do nothing. An unquoted blank also separates items, so "123 456,789"
// holds three.
TEST(CommaListDifference, RemovesMatchingItemsOneForOne) {
  struct tCase {
    std::string_view a, b, expected;
  };
  const tCase cases[] = {
      {"A,b,C", "B,x", "A,C"},       {"1,1,2", "1", "1,2"}, {"123 456,789", "456", "123,789"},
      {"\"a b\",c", "C", "\"a b\""}, {"a,b", "", "a,b"},    {"", "a", ""},
      {"a,A", "a,a,a", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(CommaListDifference(c.a, c.b), c.expected) << c.a << " - " << c.b;
}

// Here one match removes every copy: "1,1,2,3" against "1" leaves "2,3", where CommaListDifference
// would keep a 1. Duplicates that are not matched stay, as with 5555.
TEST(CommaListItemsNotIn, KeepsTheItemsTheOtherListDoesNotHoldAtAll) {
  struct tCase {
    std::string_view a, b, expected;
  };
  const tCase cases[] = {
      {"5551,5551", "5551", ""},
      {"1,1,2,3", "1", "2,3"},
      {"A,b,C", "B,x", "A,C"},
      {"a,b", "", "a,b"},
      {"", "a", ""},
      {"\"a b\",c", "C", "\"a b\""},
      {"5554,5555,5555", "5554", "5555,5555"},
  };
  for (const auto &c : cases) EXPECT_EQ(CommaListItemsNotIn(c.a, c.b), c.expected) << c.a << " - " << c.b;
}

// The tag stays in its high position instead of being shifted down. JoinTag masks both sides:
// 0x12345678 loses its 0x12, and 0x03ABCDEF gives only its 0x03.
TEST(Tags, SplitAndJoinTheHighByte) {
  std::uint32_t tag = 0;
  EXPECT_EQ(SplitTag(0x03000015, tag), 0x15u);
  EXPECT_EQ(tag, 0x03000000u);
  EXPECT_EQ(JoinTag(0xFF000000, 0x12345678), 0xFF345678u);
  EXPECT_EQ(JoinTag(0x03ABCDEF, 0x15), 0x03000015u);
}

}  // namespace
