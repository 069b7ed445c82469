// What every dialog test starts from and leaves behind: virtual time at a fixed day, the default
// screen and string table, and no input, message or focus left over for the next test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/os/clock.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/os/screen.h"
#include "support/string_table.h"

namespace pp::windows {

class DialogTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kStart = 45'000LL * 86'400'000LL;

  void SetUp() override {
    os::UseVirtualClock(kStart);
    os::ResetScreen();
    support::LoadTableDefaults();
  }
  void TearDown() override {
    os::ClearInput();
    while (os::DispatchNextMessage()) {
    }
    os::SetFocus(0);
    os::ResetScreen();
    os::UseRealClock();
  }
};

}  // namespace pp::windows
