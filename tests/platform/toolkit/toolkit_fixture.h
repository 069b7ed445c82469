// A form on the window system with virtual time, for the toolkit tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/os/clock.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/toolkit/form.h"

namespace pp::toolkit::testing {

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os::UseVirtualClock(45'000LL * 86'400'000LL);
    form_ = std::make_unique<tForm>(nullptr, "fmTest");
    form_->SetBounds({100, 100, 400, 300});
  }
  void TearDown() override {
    form_.reset();
    os::ClearInput();
    while (os::DispatchNextMessage()) {
    }
    os::SetFocus(0);
    os::UseRealClock();
  }

  // Delivers a key now to whatever has the focus.
  static void Press(std::uint16_t key, std::uint32_t shift = 0) { os::DeliverInput(os::Key(key, shift)); }
  static void Type(char ch) { os::DeliverInput(os::KeyWithChar(0, ch)); }
  static void AltChar(char ch) { os::DeliverInput(os::KeyWithChar(0, ch, os::kShiftAlt)); }

  std::unique_ptr<tForm> form_;
};

}  // namespace pp::toolkit::testing
