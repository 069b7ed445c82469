// The plug-in's host link in-process, started through pp::plugin::Initialize with the host model as
// its host, so a test calls the host-link units directly and checks in the model's record what
// reached the host.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "blank/blank_class.h"
#include "blank/rmt_blank.h"
#include "host/model/host_model.h"
#include "hostlink/object_manager.h"
#include "hostlink/plugin_window.h"
#include "platform/os/window_handles.h"
#include "plugin/descriptor.h"
#include "plugin/entry_points.h"
#include "tests/common/record_fields.h"

namespace pp::test {

class tPaymentType4 final : public blank::tRMTBlankClass {
 public:
  std::int32_t GetPaymentType() const override { return 4; }
  const char *GetShortName() const override { return "\xCF\xCF"; }
  // Yields no blank, so a test using this class gets a payment type and a short name but nothing
  // to work on.
  std::unique_ptr<blank::tRMTBlank> Create(pt_handle, pt_handle, std::int32_t, std::int32_t) const override {
    return nullptr;
  }
};

class tHiddenWindow final : public hostlink::tPlugInWindow {
 public:
  tHiddenWindow() : handle_(os::CreateWindowHandle(0)) {}
  ~tHiddenWindow() override { os::DestroyWindowHandle(handle_); }
  // The destructor destroys the handle, so a copy would destroy the same one twice.
  tHiddenWindow(const tHiddenWindow &) = delete;
  tHiddenWindow &operator=(const tHiddenWindow &) = delete;
  pt_handle Handle() const override { return handle_; }
  void Hide() override { os::SetWindowVisible(handle_, false); }
  // The text is dropped; only the handle's visibility records the call.
  void ShowBlankText(std::optional<std::string_view>) override { os::SetWindowVisible(handle_, true); }
  hostlink::tScreenPoint GetScreenOrigin() const override { return {}; }

 private:
  pt_handle handle_;
};

class tHiddenWindowClass final : public hostlink::tWindowClass {
 public:
  std::unique_ptr<hostlink::tPlugInWindow> CreateInstance() const override { return std::make_unique<tHiddenWindow>(); }
};

class HostLink : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin::RegisterPlugIn(&blankClass_, &windowClass_, nullptr, nullptr, nullptr);
    host.Activate();
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(plugin::Initialize(1, nullptr, nullptr, &host::tHostModel::Callback, nullptr));
  }
  void TearDown() override {
    plugin::Finalize(nullptr);
    // Replaces the pointers to this fixture's members with null before those members are
    // destroyed.
    plugin::RegisterPlugIn(nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  hostlink::tObjectManager &Registry() { return *hostlink::ObjectManager(); }
  // The one request recorded so far, which must have this code.
  const host::tRequest &Only(std::uint32_t code) {
    EXPECT_EQ(host.Requests().size(), 1u);
    EXPECT_EQ(host.Requests().back().code, code);
    return host.Requests().back();
  }

  host::tHostModel host;

 private:
  tPaymentType4 blankClass_;
  tHiddenWindowClass windowClass_;
};

}  // namespace pp::test
