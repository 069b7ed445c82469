/*
 * Checks dates held as a double: the whole part counts days from 30 December 1899 and the fraction
 * is the time of day. Below zero the fraction still counts forward from midnight, so -1.25 is
 * 06:00 on 29 December 1899, not 18:00 on the 28th. Encoding, decoding, rounding and arithmetic
 * all have to follow this rule.
 */
#include "platform/rtl/date_time.h"

#include <gtest/gtest.h>

#include "platform/rtl/errors.h"

namespace {

using namespace pp::rtl;

TEST(DateEncoding, DayNumbersAndValidity) {
  struct tCase {
    int y, m, d;
    double day;
  };
  const tCase valid[] = {
      {1899, 12, 30, 0},    {1899, 12, 31, 1},  {1899, 12, 29, -1},   {1970, 1, 1, 25569},
      {2024, 1, 15, 45306}, {1, 1, 1, -693593}, {2000, 2, 29, 36585}, {9999, 12, 31, 2958465},
  };
  for (const auto &c : valid) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.day) << c.y << '-' << c.m << '-' << c.d;
    int y = 0, m = 0, d = 0;
    DecodeDate(c.day, y, m, d);
    // Packs the three parts into one number, 20240115 for 15 January 2024, so one check covers
    // them all.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
  }
  // 1900 is no leap year, unlike 2000 in the table above, and years run from 1 to 9999.
  const int invalid[][3] = {{1900, 2, 29}, {2026, 2, 30}, {2026, 4, 31}, {2026, 13, 1},
                            {2026, 0, 1},  {0, 1, 1},     {10000, 1, 1}, {2026, 1, 0}};
  for (const auto &c : invalid) {
    double v = 0;
    EXPECT_FALSE(TryEncodeDate(c[0], c[1], c[2], v));
    EXPECT_THROW(EncodeDate(c[0], c[1], c[2]), tConvertError);
  }
}

TEST(TimeEncoding, MillisecondsOfTheDay) {
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  EXPECT_EQ(EncodeTime(23, 59, 59, 999), 86399999.0 / 86400000.0);
  double v = 0;
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, v));
  EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, v));
  EXPECT_FALSE(TryEncodeTime(0, 0, 60, 0, v));
  EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, v));
  EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0, v));
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), tConvertError);
}

TEST(DateDecoding, RoundsToTheMillisecondAndKeepsNegativeTimesPositive) {
  struct tCase {
    double value;
    tDateTimeParts parts;
  };
  // -0.25 and 0.25 are the same moment, as day 0 has no sign. Rounding to the millisecond can
  // carry into the next day, as with 0.99999999999. -693594 lies one day before 1 January of year
  // 1 and decodes to zeros. Days of the week run from 1 for Sunday to 7 for Saturday.
  const tCase cases[] = {
      {-1.25, {1899, 12, 29, 6, 0, 0, 0, 6}},
      {-0.25, {1899, 12, 30, 6, 0, 0, 0, 7}},
      {0.25, {1899, 12, 30, 6, 0, 0, 0, 7}},
      {0.99999999999, {1899, 12, 31, 0, 0, 0, 0, 1}},
      {45306 + (9 * 3600000 + 5 * 60000 + 7045) / 86400000.0, {2024, 1, 15, 9, 5, 7, 45, 2}},
      {-693594, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    const tDateTimeParts p = DecodeDateTime(c.value);
    EXPECT_EQ(p.year, c.parts.year) << c.value;
    EXPECT_EQ(p.month, c.parts.month) << c.value;
    EXPECT_EQ(p.day, c.parts.day) << c.value;
    EXPECT_EQ(p.hour, c.parts.hour) << c.value;
    EXPECT_EQ(p.minute, c.parts.minute) << c.value;
    EXPECT_EQ(p.second, c.parts.second) << c.value;
    EXPECT_EQ(p.msec, c.parts.msec) << c.value;
    EXPECT_EQ(p.dayOfWeek, c.parts.dayOfWeek) << c.value;
  }
  EXPECT_EQ(DayOfWeek(1), 1);  // 31 Dec 1899, a Sunday
}

TEST(DateDecoding, EncodeAndDecodeRoundTripEveryMinuteOfADay) {
  for (int minute = 0; minute < 1440; ++minute) {
    double v = 0;
    ASSERT_TRUE(TryEncodeDateTime(2023, 3, 15, minute / 60, minute % 60, 0, 0, v));
    int h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(v, h, n, s, ms);
    ASSERT_EQ(h * 60 + n, minute);
    ASSERT_EQ(s * 1000 + ms, 0);
    // A boundary stored just below stays in its own minute and hour.
    ASSERT_EQ(StartOfMinute(v), v);
    ASSERT_EQ(StartOfHour(v), EncodeDate(2023, 3, 15) + EncodeTime(minute / 60, 0, 0, 0));
  }
  double before = 0;
  ASSERT_TRUE(TryEncodeDateTime(1899, 12, 29, 6, 0, 0, 0, before));
  EXPECT_EQ(before, -1.25);
  // The day is cut towards zero; rounding down would give -2, the day before.
  EXPECT_EQ(DateOf(-1.25), -1);
}

TEST(DateArithmetic, MillisecondsAlongTheTimeLine) {
  struct tCase {
    double value;
    std::int64_t ms;
    double expected;
  };
  // Adding 18 hours to -1.25, which is 06:00 on the 29th, reaches midnight of day 0. Going 12
  // hours back from 0.25 gives 18:00 on the 29th, stored as -1.75.
  const tCase cases[] = {
      {45306.5, 3600000, 45306.5 + 1 / 24.0},
      {45306.5, -43200001, 45305 + 86399999 / 86400000.0},
      // Before 30 Dec 1899 the time of day is a positive fraction below the day: later is further from it.
      {-1.25, 3600000, -1.25 - 1 / 24.0},
      {-1.25, 18 * 3600000, 0},
      {-1.25, 30 * 3600000, 0.5},
      {0.25, -12 * 3600000, -1.75},
      {-693592.5, 60000, -693592.5 - 60000 / 86400000.0},
  };
  // Both sides are compared in whole milliseconds, since the doubles may differ in their last
  // bits.
  for (const auto &c : cases)
    EXPECT_EQ(DateTimeToMs(IncMilliSecond(c.value, c.ms)), DateTimeToMs(c.expected)) << c.value;
}

TEST(Rounding, TruncFracRound) {
  EXPECT_EQ(Trunc(-1.75), -1);
  EXPECT_EQ(Frac(-1.25), -0.25);
  // Halves go to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(3.5), 4);
  EXPECT_EQ(Round(-2.5), -2);
  EXPECT_EQ(DateTimeToMs(1.5), 129600000);
}

}  // namespace
