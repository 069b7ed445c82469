/*
 * Checks the life of a window handle: once destroyed it is no longer a window, refuses a change of
 * visibility, and the next window created gets a different number.
 */
#include "platform/os/window_handles.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowHandles, AreNeverZeroNeverReusedAndStartHidden) {
  const auto first = pp::os::CreateWindowHandle(7);
  pp::os::DestroyWindowHandle(first);
  const auto second = pp::os::CreateWindowHandle(0);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, first);
  EXPECT_FALSE(pp::os::IsWindow(first));
  EXPECT_TRUE(pp::os::IsWindow(second));
  EXPECT_FALSE(pp::os::IsWindowVisible(second));
  EXPECT_TRUE(pp::os::SetWindowVisible(second, true));
  EXPECT_TRUE(pp::os::IsWindowVisible(second));
  EXPECT_FALSE(pp::os::SetWindowVisible(first, true));
  pp::os::DestroyWindowHandle(second);
}

}  // namespace
