#include "platform/os/clock.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
