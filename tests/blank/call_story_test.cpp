// Call-office orders and their calls with the plug-in in-process: the operator's steps are the
// blank's own operations (as the window runs them), the host's steps go through the plug-in's message
// entry, moved by the host model's call driver. An order from its creation with a deposit to the
// automatic archive after the money ran out; a phone added while the call is being put through is
// dialled at the next tick; the dial address lists of both sides.
#include <gtest/gtest.h>

#include <numeric>

#include "host/call_driver.h"
#include "platform/os/files.h"
#include "platform/os/modal_loop.h"
#include "platform/os/paths.h"
#include "tests/blank/call_office_calls.h"
#include "tests/blank/call_office_story.h"
#include "tests/blank/side_requests.h"
#include "tests/common/modal_responder.h"
#include "tests/common/temp_folder.h"

namespace pp::test {
namespace {

using Lines = std::vector<std::string>;

class CallStory : public CallOfficeStory {
 protected:
  void SetUp() override {
    // The log goes beside a host in a folder of the test's own.
    os::OverrideExecutablePath(folder_.Folder() + "host");
    CallOfficeStory::SetUp();
    SetUpCallOffice(host.Data(), kSession);
  }
  void TearDown() override {
    CallOfficeStory::TearDown();
    os::OverrideExecutablePath("");
  }
  // Every log file of the plug-in, concatenated.
  std::string LogContent() const {
    std::string content;
    const auto logs = folder_.Path() / "Logs";
    if (!std::filesystem::exists(logs)) return content;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(logs))
      if (entry.is_regular_file()) content += os::ReadWholeFile(entry.path().string()).value_or("");
    return content;
  }
  host::tCall HostCall(pt_handle handle) { return *host.Data().Call(handle); }
  // The money the plug-in moved into the account (out of it when negative), in all.
  Currency Transferred() const {
    Currency sum;
    for (const auto &request : host.Requests()) {
      const auto record = request.SentRecord();
      if (record.size() >= PT_TAR_TRANSFER_SIZE && rtl::LoadLE32(record.data() + PT_REQ_KIND) == PT_TAR_TRANSFER)
        sum += Currency::FromRaw(static_cast<std::int64_t>(rtl::LoadLE64(record.data() + PT_TAR_TRANSFER_AMOUNT)));
    }
    return sum;
  }

  tTempFolder folder_;
};

TEST_F(CallStory, AnOrderFromItsDepositToTheArchiveAfterTheMoneyRanOut) {
  AddCallOfficeTariffs(host.Data(), 0);
  host.Data().SetSetting(104, 1);  // the customer's hang-up after a talk archives the order
  auto &blank = Opened();
  blank.SetDestCode("812");
  blank.SetDestPhones("5551");
  // "Доплатить": the customer hands over 300.00, which is printed and credited to the account.
  os::QueueInput(os::Key(os::kVkBack));
  os::QueueText("300");
  PressEnter();
  blank.AddCashCommand();
  EXPECT_EQ(Balance(), Money(3'000'000));
  // The talk the money pays for: two started minutes at 125.50.
  blank.SetZakDur(120);
  EXPECT_EQ(blank.GetZakDur(), 120);
  ASSERT_TRUE(blank.Execute()) << Utf8(blank.LastError());
  EXPECT_EQ(Host().events.back(), PTH_BLANK_EXECUTE);
  const Currency credit = blank.GetAccountCredit();
  host.ClearRequests();

  host::tCallDriver calls(host, kHostBlank, blank.RegistryKey());
  ASSERT_TRUE(BeginTalk(calls));
  EXPECT_EQ(calls.TalkUntilStopped(600), 120);
  EXPECT_EQ(calls.WarnedAt(), 91);
  calls.EndTalk(1, 0);
  EXPECT_EQ(HostCall(kBooth).value1C, 9) << "the money ran out";
  EXPECT_EQ(HostCall(kCalled).value1C, 4);
  EXPECT_TRUE(host.Data().Connection(kConnection)->talkWarning);

  std::string receipt;
  tResponder receiptBox("TMessageForm", [&] {
    receipt = Utf8(blank.ReceiptText(blank.GetCurrencyName()));
    PressEnter();
  });
  calls.HangUp('B', host::kCallHungUp);
  calls.HangUp('A', host::kCallHungUp);
  calls.TalkStopped();
  EXPECT_EQ(receiptBox.Count(), 1);
  EXPECT_EQ(receipt,
            "          Внесено: 300.00 (РУБ)         \r\n"
            "         К оплате: 251.00 (РУБ)         \r\n"
            "          Возврат:  49.00 (РУБ)         ");
  EXPECT_EQ(blank.GetStatus(), blank::stArchived);
  ASSERT_EQ(Host().prints.size(), 2u);
  EXPECT_EQ(Host().prints[1].second, 1403);
  EXPECT_EQ(Utf8(Host().printed[1]), "Внесено 300.00       стоимость 251.00     возврат 49.00        ");
  EXPECT_EQ(SideRequests(host),
            (Lines{"open B", "open A", "start B", "start A", "update B 1", "update A 1", "update B 61", "update A 61",
                   "update B 120", "update A 120", "close A 120", "close B 120", "transfer -49,00"}));
  // The account kept exactly the talk's cost of what was put on it, and holds what it held before.
  EXPECT_EQ(credit + Transferred(), Money(2'510'000));
  EXPECT_EQ(blank.GetOrderCost(), Money(2'510'000));
  EXPECT_EQ(Balance(), Currency());
}

}  // namespace
}  // namespace pp::test
