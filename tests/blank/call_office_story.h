// In-process fixture for call-office stories: the order-blank fixture with the host model printing
// through the plug-in's own message entry, the default texts, a call-office blank opened as module
// message 2 opens it (new, or from key lines), the documents' templates, and readers of what the host
// saw: the account's balance, the host's record of the blank, the last tarification record of a kind
// and the blank's history.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "blank/pp_mtf.h"
#include "hostlink/object_manager.h"
#include "platform/os/focus.h"
#include "platform/os/input.h"
#include "platform/os/messages.h"
#include "plugin/entry_points.h"
#include "pt_pp/plugin_api.h"
#include "pt_pp/tar_records.h"
#include "support/string_table.h"
#include "tests/blank/call_office_tariffs.h"
#include "tests/blank/in_process_plugin.h"
#include "tests/blank/order_blank_fixture.h"
#include "tests/common/message_block.h"

namespace pp::test {

using rtl::Currency;

inline Currency Money(std::int64_t raw) { return Currency::FromRaw(raw); }

class CallOfficeStory : public OrderBlank {
 protected:
  using OrderBlank::OrderBlank;

  void SetUp() override {
    OrderBlank::SetUp();
    support::LoadTableDefaults();
    host.SetPlugIn(&InProcessPlugIn);
    auto record = *host.Data().Blank(kHostBlank);
    record.tarLow = 0;
    record.tarHigh = 0;
    host.Data().PutBlank(record);
    host.Data().AddCurrency({643, Cp("РУБ")});
    host.Data().SetPrintTemplate(1401, Cp("Взнос {\\PP_LASTPAY}"));
    host.Data().SetPrintTemplate(1403, Cp("Внесено {\\PP_AVANCE} стоимость {\\ALLSUMM} возврат {\\PP_PAYDIFF}"));
  }
  void TearDown() override {
    os::ClearInput();
    while (os::DispatchNextMessage()) {
    }
    os::SetFocus(0);
    OrderBlank::TearDown();
  }

  // Module message 2, as the host opens a blank: new, or taken from key lines (UTF-8).
  blank::tPPMTF &Opened(std::string_view keys = {}, bool stored = false) {
    const std::string text = Cp(keys);
    tMessageBlock block(static_cast<std::uint32_t>(37 + text.size()));
    block.SetU32(9, kHostBlank);
    block.SetU32(13, kSession);
    if (stored) {
      block.SetI32(25, static_cast<std::int32_t>(text.size()));
      block.SetI32(29, 37);
      block.SetText(37, text);
    }
    std::int32_t status = -1;
    EXPECT_TRUE(plugin::ProcessMessage(0, PTM_CREATE_BLANK, block.Get(), &status));
    const auto *entry = hostlink::ObjectManager()->FindEntry(block.U32(33), hostlink::tObjectKind::Blank);
    EXPECT_NE(entry, nullptr);
    // The host keeps the plug-in's handle of its blank, to take the blank's stored text.
    auto record = *host.Data().Blank(kHostBlank);
    record.plugInBlank = block.U32(33);
    record.session = kSession;
    host.Data().PutBlank(record);
    return *static_cast<blank::tPPMTF *>(entry->object.get());
  }
  // "Доплатить" on the order's number: the customer hands over `amount`, typed over the suggested sum.
  static void Deposit(blank::tPPMTF &blank, std::string_view amount) {
    blank.SetDestCode("812");
    blank.SetDestPhones("5551");
    os::QueueInput(os::Key(os::kVkBack));
    os::QueueText(amount);
    os::QueueInput(os::Key(os::kVkReturn));
    blank.AddCashCommand();
  }
  Currency Balance() { return host.Data().Account(kCallOfficeAccount)->balance; }
  host::tHostBlank Host() { return *host.Data().Blank(kHostBlank); }
  // The last tarification record of a kind the plug-in sent.
  tMessageBlock LastRecord(std::int32_t kind) {
    for (auto r = host.Requests().rbegin(); r != host.Requests().rend(); ++r) {
      const auto bytes = r->SentRecord();
      if (bytes.size() < PT_REQ_HEADER_SIZE || (bytes[PT_REQ_KIND] | bytes[PT_REQ_KIND + 1] << 8) != kind) continue;
      tMessageBlock record(static_cast<std::uint32_t>(bytes.size()));
      for (std::size_t i = 4; i < bytes.size(); ++i) record.SetByte(i, bytes[i]);
      return record;
    }
    ADD_FAILURE() << "no record of kind " << kind;
    return tMessageBlock(4);
  }
  static std::string History(blank::tRMTBlank &blank) {
    std::string text;
    blank.ExpandMacro(0, "HISTORY", text, nullptr, {});
    return Utf8(text);
  }
};

}  // namespace pp::test
