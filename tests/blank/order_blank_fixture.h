// In-process fixture for the order blank and the call-office blank: the host link started with the
// host model as its host, the call-office blank class registered (no window), the shared category
// list created, and the clock frozen at 15 January 2024, 10:37:42. Texts in tables are written in
// UTF-8 and converted with Cp() before they reach a blank.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "blank/category_list.h"
#include "blank/pp_mtf.h"
#include "host/model/host_model.h"
#include "platform/os/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_time.h"
#include "plugin/descriptor.h"
#include "plugin/entry_points.h"

namespace pp::test {

inline constexpr pt_handle kHostBlank = 0x7001;
inline constexpr pt_handle kSession = 0x1001;

inline std::string Cp(std::string_view utf8) { return rtl::Utf8ToCp1251(utf8); }
inline std::string Utf8(std::string_view cp) { return rtl::Cp1251ToUtf8(cp); }

inline rtl::tDateTime At(int year, int month, int day, int hour, int minute, int second) {
  rtl::tDateTime value = 0;
  EXPECT_TRUE(rtl::TryEncodeDateTime(year, month, day, hour, minute, second, 0, value));
  return value;
}

class OrderBlank : public ::testing::Test {
 protected:
  // The host model on the store given, in memory without one.
  explicit OrderBlank(std::unique_ptr<host::tHostStore> store = nullptr) : host(std::move(store)) {}

  void SetUp() override {
    os::UseVirtualClock(rtl::DateTimeToMs(At(2024, 1, 15, 10, 37, 42)));
    blank::CreateCategoryList();
    plugin::RegisterPlugIn(&blank::PPMTFClass(), nullptr, nullptr, nullptr, nullptr);
    host.Activate();
    host.Data().SetSetting(1, 12);
    host::tHostBlank hostBlank;
    hostBlank.handle = kHostBlank;
    hostBlank.orderNumber = 345;
    hostBlank.orderTime = At(2024, 1, 15, 9, 0, 0);
    host.Data().PutBlank(hostBlank);
    ASSERT_TRUE(plugin::Initialize(1, nullptr, nullptr, &host::tHostModel::Callback, nullptr));
  }
  void TearDown() override {
    plugin::Finalize(nullptr);
    plugin::RegisterPlugIn(nullptr, nullptr, nullptr, nullptr, nullptr);
    blank::FreeCategoryList();
    os::UseRealClock();
  }

  // A blank as the window and the summary make it: no host handle, no identity.
  static std::unique_ptr<blank::tPPMTF> ViewBlank() {
    return std::unique_ptr<blank::tPPMTF>(
        static_cast<blank::tPPMTF *>(blank::PPMTFClass().Create(0, 0, -1, -1).release()));
  }
  // A blank as module message 2 makes it: the host's handle and a known identity.
  static std::unique_ptr<blank::tPPMTF> HostBlank() {
    return std::unique_ptr<blank::tPPMTF>(
        static_cast<blank::tPPMTF *>(blank::PPMTFClass().Create(kHostBlank, kSession, 0, 0).release()));
  }
  static std::string Saved(blank::tRMTBlank &b) {
    std::string text;
    b.SaveToText(text);
    return text;
  }

  host::tHostModel host;
};

}  // namespace pp::test
