#include "platform/os/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/rtl/date_time.h"

namespace {

class VirtualClock : public ::testing::Test {
 protected:
  void TearDown() override { pp::os::UseRealClock(); }
};

TEST_F(VirtualClock, StandsStillUntilAdvancedAndCountsFromTheDateTimeEpoch) {
  // 1 January 2026 12:00 is day 46023.5 of the date-time scale.
  const std::int64_t noon = 46023LL * 86400000 + 43200000;
  pp::os::UseVirtualClock(noon);
  EXPECT_TRUE(pp::os::IsVirtualClock());
  EXPECT_EQ(pp::os::NowMs(), noon);
  EXPECT_DOUBLE_EQ(pp::os::Now(), 46023.5);
  pp::os::AdvanceClock(1500);
  EXPECT_EQ(pp::os::NowMs(), noon + 1500);
}

TEST_F(VirtualClock, ListenersSeeEveryAdvanceUntilRemoved) {
  pp::os::UseVirtualClock(1000);
  std::vector<std::int64_t> seen;
  const int id = pp::os::AddClockListener([&](std::int64_t now) { seen.push_back(now); });
  pp::os::AdvanceClock(10);
  pp::os::AdvanceClock(0);
  pp::os::RemoveClockListener(id);
  pp::os::AdvanceClock(10);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1010, 1010}));
}

TEST_F(VirtualClock, RefusesToGoBack) { EXPECT_THROW(pp::os::AdvanceClock(-1), std::invalid_argument); }

TEST(RealClock, IsNearTheSystemTime) {
  pp::os::UseRealClock();
  const double now = pp::os::Now();
  EXPECT_GT(now, 46000.0);  // after 2025
  EXPECT_LT(now, 60000.0);
}

// The real clock shows local wall-clock time, the date and time of day the C library reports for this
// zone, on the date-time scale.
TEST(RealClock, ShowsTheLocalDateAndTimeOfDay) {
  pp::os::UseRealClock();
  const std::time_t seconds = std::time(nullptr);
  const std::int64_t ms = pp::os::NowMs();
  const std::tm local = *std::localtime(&seconds);
  const double expected = pp::rtl::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                          pp::rtl::EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0);
  // The two readings lie within a second or two of each other.
  EXPECT_LT(std::llabs(ms - pp::rtl::DateTimeToMs(expected)), 3000) << ms;
}

}  // namespace
