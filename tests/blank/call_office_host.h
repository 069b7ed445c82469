// A host for call-office stories: the real pt_PP.so loaded with dlopen, the host model as its host and
// as its printer (it fills templates through module message 3), the clock frozen at 15 January 2024,
// 11:20:00, and the messages a host sends to move a blank: create, archive, annul, postpone, and the
// macro values it prints with. Dialogs the plug-in opens are answered by queued input (os::QueueInput)
// or left to their countdown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/model/host_model.h"
#include "host/model/print_template.h"
#include "platform/os/clock.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_time.h"
#include "pt_pp/plugin_api.h"
#include "tests/blank/call_office_tariffs.h"
#include "tests/common/message_block.h"
#include "tests/common/modal_responder.h"
#include "tests/common/plugin_library.h"

namespace pp::test {

class CallOfficeHost : public ::testing::Test {
 protected:
  static constexpr pt_handle kHostBlank = 0x7001;
  static constexpr pt_handle kSession = 0x1001;

  static std::string Cp(std::string_view utf8) { return rtl::Utf8ToCp1251(utf8); }
  static std::string Utf8(std::string_view cp) { return rtl::Cp1251ToUtf8(cp); }
  static double At(int year, int month, int day, int hour, int minute, int second) {
    double value = 0;
    EXPECT_TRUE(rtl::TryEncodeDateTime(year, month, day, hour, minute, second, 0, value));
    return value;
  }

  void SetUp() override {
    os::UseVirtualClock(rtl::DateTimeToMs(At(2024, 1, 15, 11, 20, 0)));
    host.Activate();
    host.SetPlugIn(lib.ProcessMessage);
    host.Data().SetSetting(1, 12);
    host.Data().AddCurrency({643, Cp("РУБ")});
    host::tHostBlank blank;
    blank.handle = kHostBlank;
    blank.orderNumber = 345;
    blank.orderTime = At(2024, 1, 15, 9, 0, 0);
    // The context module message 2 gives (0, 0), which the blank asks again once it has forgotten it.
    blank.tarLow = 0;
    blank.tarHigh = 0;
    host.Data().PutBlank(blank);
    ASSERT_TRUE(lib.Initialize(1, nullptr, nullptr, &host::tHostModel::Callback, nullptr));
  }
  void TearDown() override {
    os::ClearInput();
    while (os::DispatchNextMessage()) {
    }
    os::SetFocus(0);
    lib.Finalize(nullptr);
    os::UseRealClock();
  }

  bool Send(pt_handle handle, std::uint32_t code, tMessageBlock &block, std::int32_t *status = nullptr) {
    std::int32_t local = -1;
    const bool result = lib.ProcessMessage(handle, code, block.Get(), &local) != 0;
    if (status != nullptr) *status = local;
    return result;
  }

  // Module message 2: a new blank, or one taken from a stored text (UTF-8 key lines), for the host's
  // blank `hostBlank`.
  pt_handle Create(std::string_view storedTextUtf8 = {}, bool stored = false, pt_handle hostBlank = kHostBlank) {
    const std::string text = Cp(storedTextUtf8);
    tMessageBlock block(static_cast<std::uint32_t>(37 + text.size()));
    block.SetU32(9, hostBlank);
    block.SetU32(13, kSession);
    block.SetI32(17, 0);
    block.SetI32(21, 0);
    if (stored || !text.empty()) {
      block.SetI32(25, static_cast<std::int32_t>(text.size()));
      block.SetI32(29, 37);
      block.SetText(37, text);
    }
    std::int32_t status = -1;
    EXPECT_TRUE(Send(0, PTM_CREATE_BLANK, block, &status));
    EXPECT_EQ(status, PTS_OK);
    return block.U32(33);
  }

  // A blank taken from a stored text in the currency 643 with the extra key lines (UTF-8).
  pt_handle Stored(std::string_view keys) { return Create("1=345\r\n99.-5=643\r\n" + std::string(keys), true); }

  // A blank message with the 13-byte block; the masked byte answer at offset 9 (-1: refused).
  int Operation(pt_handle blank, std::uint32_t code) {
    tMessageBlock block(13);
    if (!Send(blank, code, block)) return -1;
    return block.Byte(9);
  }

  // Blank message 0x30001: the blank's stored text (UTF-8), empty when it does not fit 16 KB.
  std::string StoredText(pt_handle blank) {
    constexpr std::int32_t kCapacity = 16384;
    tMessageBlock block(PTM_STORED_TEXT + kCapacity);
    block.SetI32(PTM_STORED_TEXT_LENGTH, kCapacity);
    if (!Send(blank, PTM_BLANK_GET_STORED_TEXT, block)) return {};
    return Utf8(block.Text(PTM_STORED_TEXT, static_cast<std::size_t>(block.I32(PTM_STORED_TEXT_LENGTH))));
  }

  // Module message 3: the text of a text record, or the record's bytes for other kinds.
  std::string Macro(pt_handle blank, std::string_view name) { return Utf8(MacroRecord(blank, name)); }
  // A typed value as the host prints it: money with two decimals.
  std::string MacroPrinted(pt_handle blank, std::string_view name) {
    std::uint8_t kind = 0;
    const std::string data = MacroRecord(blank, name, &kind);
    return host::PrintTypedValue(kind, data, {});
  }
  // The record's data in code page 1251, its kind through `kind`.
  std::string MacroRecord(pt_handle blank, std::string_view name, std::uint8_t *kind = nullptr) {
    constexpr std::uint16_t kCapacity = 2000;
    tMessageBlock block(66 + 3u + kCapacity);
    block.SetU32(9, blank);
    block.SetText(13, name);
    block.SetI32(54, 3 + kCapacity);
    block.SetI32(58, 66);
    block.SetByte(67, static_cast<std::uint8_t>(kCapacity));
    block.SetByte(68, static_cast<std::uint8_t>(kCapacity >> 8));
    EXPECT_TRUE(Send(0, PTM_EXPAND_MACRO, block)) << name;
    if (kind != nullptr) *kind = block.Byte(66);
    return block.Text(69, block.Byte(67) | block.Byte(68) << 8);
  }

  static constexpr std::int32_t kAccount = kCallOfficeAccount;
  void SetUpTarification(std::int64_t balanceRaw) { AddCallOfficeTariffs(host.Data(), balanceRaw); }
  rtl::Currency Balance() { return host.Data().Account(kAccount)->balance; }

  host::tHostBlank HostBlank() { return *host.Data().Blank(kHostBlank); }
  // The template ids printed so far, in order.
  std::vector<std::int32_t> Printed() {
    std::vector<std::int32_t> ids;
    for (const auto &print : HostBlank().prints) ids.push_back(print.second);
    return ids;
  }
  std::string PrintedText(std::size_t index) { return Utf8(HostBlank().printed.at(index)); }
  std::size_t CountEvents(std::uint32_t code) {
    const auto events = HostBlank().events;
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), code));
  }

  tPluginLibrary lib;
  host::tHostModel host;
};

}  // namespace pp::test
