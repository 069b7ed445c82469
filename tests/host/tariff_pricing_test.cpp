// Prices of talks: whole tariff steps, the connection charge, bands by time of day, one rounding.
#include "host/model/tariff_pricing.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/rtl/errors.h"

namespace {

using namespace pp::host;
using pp::rtl::Currency;
namespace rtl = pp::rtl;

// The whole part of the value is the day and the fraction the time of day, so the two are simply
// added.
rtl::tDateTime At(int hour, int minute, int second) {
  return rtl::EncodeDate(2024, 1, 15) + rtl::EncodeTime(hour, minute, second, 0);
}

// Raw amounts are ten-thousandths: 10000 is 1.00.
Currency Money(std::int64_t raw) { return Currency::FromRaw(raw); }

// Day 08:00 to 22:00 at 2.00 a minute, night at 1.00.
tTariff DayNight(std::int32_t step, std::int64_t connection = 0) {
  // No band starts at midnight: before 08:00 the 22:00 band still holds, so a talk at 03:00 is
  // priced at 1.00 a minute.
  return {"8", step, Money(connection), {{8 * 3600, Money(20000)}, {22 * 3600, Money(10000)}}};
}

// One band from second 0 covers the whole day, so the start of the talk does not affect the price.
tTariff Flat(std::int32_t step, std::int64_t perMinute, std::int64_t connection = 0) {
  return {"8", step, Money(connection), {{0, Money(perMinute)}}};
}

struct tPriceCase {
  const char *what;
  tTariff tariff;
  rtl::tDateTime moment;
  std::int32_t duration;
  std::int64_t price;  // ten-thousandths
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const tPriceCase &c, std::ostream *out) { *out << c.what; }

class TalkPriceCases : public ::testing::TestWithParam<tPriceCase> {};

TEST_P(TalkPriceCases, PriceOfTheTalk) {
  const auto &c = GetParam();
  EXPECT_EQ(TalkPrice(c.tariff, c.moment, c.duration).Raw(), c.price) << c.what;
}

// Six-second steps: 61 s is 11 steps, 66 s at 1.20 a minute, which is 1.32. A step takes the band
// in force when it begins: 90 s from 21:59:30 is two steps, begun at 21:59:30 (2.00) and 22:00:30
// (1.00), 3.00 in all. The whole-day row has hour steps: 8 and then 2 night hours at 60.00 each,
// with 14 day hours at 120.00 between them.
INSTANTIATE_TEST_SUITE_P(
    Tariff, TalkPriceCases,
    ::testing::Values(
        tPriceCase{"a whole step", Flat(60, 10000), At(12, 0, 0), 60, 10000},
        tPriceCase{"one second into the next step pays it whole", Flat(60, 10000), At(12, 0, 0), 61, 20000},
        tPriceCase{"a talk that did not last costs nothing, connection included", Flat(60, 10000, 5000), At(12, 0, 0),
                   0, 0},
        tPriceCase{"a negative duration is no talk", Flat(60, 10000, 5000), At(12, 0, 0), -5, 0},
        tPriceCase{"connection charge once", Flat(60, 10000, 5000), At(12, 0, 0), 1, 15000},
        tPriceCase{"six-second steps", Flat(6, 12000), At(12, 0, 0), 61, 13200},
        tPriceCase{"one second rounded to the ten-thousandth", Flat(1, 10000), At(12, 0, 0), 1, 167},
        tPriceCase{"a step below one second counts as one", Flat(0, 60000), At(12, 0, 0), 2, 2000},
        tPriceCase{"day band", DayNight(60), At(12, 0, 30), 120, 40000},
        tPriceCase{"night band before the first band of the day", DayNight(60), At(3, 0, 0), 120, 20000},
        tPriceCase{"night band after the last band", DayNight(60), At(23, 59, 30), 120, 20000},
        tPriceCase{"steps priced by the band they begin in", DayNight(60), At(21, 59, 0), 180, 40000},
        tPriceCase{"a step begun before the change keeps its band", DayNight(60), At(21, 59, 30), 90, 30000},
        tPriceCase{"from night into day", DayNight(60), At(7, 59, 0), 120, 30000},
        tPriceCase{"a talk over a whole day", DayNight(3600), At(0, 0, 0), 24 * 3600,
                   8 * 600000 + 14 * 1200000 + 2 * 600000},
        tPriceCase{"no bands: the connection only", tTariff{"8", 60, Money(3000), {}}, At(12, 0, 0), 300, 3000}));

// A step once begun is billed whole, and a step length of -3 is taken as one second, so 7 s stays
// 7.
TEST(TalkPrice, BilledSecondsAreWholeSteps) {
  EXPECT_EQ(BilledSeconds(60, 61), 120);
  EXPECT_EQ(BilledSeconds(60, 60), 60);
  EXPECT_EQ(BilledSeconds(60, 0), 0);
  EXPECT_EQ(BilledSeconds(-3, 7), 7);
}

TEST(TalkPrice, LongestTalkWithinTheMoney) {
  const tTariff tariff = Flat(60, 30000);
  // Tariff and start are fixed here, which leaves the duration as the one thing LongestWithin can
  // vary.
  const auto price = [&](std::int32_t d) { return TalkPrice(tariff, At(12, 0, 0), d); };
  // 33 steps cost 99.00 and a 34th would make 102.00. A result of 0 means the money covers only a
  // talk of no length; -1 means it is below even that price of 0. In the last check the cap ends
  // the talk before the money does.
  EXPECT_EQ(LongestWithin(price, Money(1'000'000), kLongestTalk), 33 * 60);  // 100.00: 33 whole steps of 3.00
  EXPECT_EQ(LongestWithin(price, Money(29999), kLongestTalk), 0);            // not a whole step
  EXPECT_EQ(LongestWithin(price, Money(-1), kLongestTalk), -1);              // not even nothing is paid for
  EXPECT_EQ(LongestWithin(price, Money(1'000'000'000), kLongestTalk), kLongestTalk);
}

TEST(TalkPrice, AnAbsurdPriceRaisesInsteadOfWrapping) {
  // 2^62 fits a signed 64-bit amount, and so does one step at that price; the 60 steps of an hour
  // do not.
  const tTariff tariff = Flat(60, std::int64_t{1} << 62);
  EXPECT_THROW(TalkPrice(tariff, At(12, 0, 0), 3600), rtl::tConvertError);
}

}  // namespace
