// Call-office orders and their calls with the plug-in in-process: the operator's steps are the
// blank's own operations (as the window runs them), the host's steps go through the plug-in's message
// entry, moved by the host model's call driver. An order from its creation with a deposit to the
// automatic archive after the money ran out; a phone added while the call is being put through is
// dialled at the next tick; the dial address lists of both sides.
#include <gtest/gtest.h>

#include <numeric>

#include "blank/tar_service.h"
#include "host/model/call_driver.h"
#include "platform/os/files.h"
#include "platform/os/modal_loop.h"
#include "platform/os/paths.h"
#include "tests/blank/call_office_calls.h"
#include "tests/blank/call_office_story.h"
#include "tests/blank/side_requests.h"
#include "tests/common/modal_responder.h"
#include "tests/common/record_fields.h"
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

  // How many tarification records of `kind` the plug-in sent.
  std::size_t CountTarRequests(std::int32_t kind) const {
    std::size_t count = 0;
    for (const auto &request : host.Requests()) {
      const auto record = request.SentRecord();
      if (record.size() >= PT_REQ_HEADER_SIZE && Int32At(record, PT_REQ_KIND) == kind) ++count;
    }
    return count;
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

TEST_F(CallStory, APhoneAddedWhileTheCallIsPutThroughIsDialledAtTheNextTick) {
  AddCallOfficeTariffs(host.Data(), 3'000'000);
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=120\r\n99.4=300.00000\r\n", true);
  host::tCallDriver calls(host, kHostBlank, blank.RegistryKey());
  ASSERT_TRUE(AttachCalls(calls));
  ASSERT_TRUE(DialCalls(calls));
  ASSERT_TRUE(calls.Connect(kConnection));
  EXPECT_EQ(HostCall(kCalled).number, "88125551");
  EXPECT_EQ(blank.ConnectMoment(), os::Now()) << "tariffs are asked for the moment of the connection";

  // The called party does not answer; the operator adds another phone of the same subscriber.
  blank.SetDestPhones("5551,5552");
  EXPECT_EQ(blank.PendingSideBNumber(), "5552");
  calls.Second();
  EXPECT_EQ(blank.PendingSideBNumber(), "");
  EXPECT_TRUE(HostCall(kCalled).released);
  EXPECT_EQ(HostCall(kCalled).value18, 0);
  EXPECT_TRUE(blank.ForcedDial('B'));
  EXPECT_EQ(LogContent().find("Forced AutoDial B"), std::string::npos) << "dialled at the next tick";
  calls.Second();
  EXPECT_FALSE(blank.ForcedDial('B'));
  EXPECT_EQ(HostCall(kCalled).value1D, 0);
  EXPECT_NE(LogContent().find("Forced AutoDial B"), std::string::npos);
  // The host dials the call on the address it was given: the new phone.
  const std::size_t mark = host.Requests().size();
  ASSERT_TRUE(calls.Dial('B', kTrunkChannel));
  EXPECT_EQ(HostCall(kCalled).number, "88125552");
  EXPECT_EQ(SideRequests(host, mark), (Lines{"close B 0", "open B"}));
  EXPECT_EQ(TextAt(LastSentRecord(host, PT_TAR_SIDE_OPEN), PT_TAR_SIDE_OPEN_NUMBER), "88125552");
  std::string used;
  blank.GetDestExtra(used);
  EXPECT_EQ(used, "88125552");

  // Once the talk has begun, a phone added later waits: the side may not be dialled any more.
  ASSERT_TRUE(calls.Answer());
  EXPECT_EQ(blank.ConnectMoment(), 0);
  EXPECT_EQ(blank.AnswerMoment(), os::Now());
  calls.Second();
  blank.SetDestPhones("5551,5552,5553");
  calls.Second();
  EXPECT_EQ(blank.PendingSideBNumber(), "5553");
  EXPECT_FALSE(HostCall(kCalled).released);
  EXPECT_FALSE(blank.ForcedDial('B'));
}

TEST_F(CallStory, TheDialAddressListsOfferThePhonesAndTheDestinationsSpecialNumbers) {
  AddCallOfficeTariffs(host.Data(), 3'000'000);
  auto account = *host.Data().Account(kCallOfficeAccount);
  account.phones = "2123456,2123457";
  host.Data().PutAccount(account);
  host::tPlace place;
  place.code = "8812";
  place.names = Cp("Санкт-Петербург");
  place.details = {"100", "109,119", "", "0"};
  host.Data().AddPlace(place);
  host.Data().SetNumberCheck(Cp("Д5"), 0);  // a number of the station's own
  auto &blank = Opened(
      "99.1=ЦЕНТР\r\n5=Санкт-Петербург\r\n6=812\r\n7=5551,Д5,Ж7\r\n8=Петров\r\n"
      "13=Иванов\r\n14=120\r\n",
      true);
  ASSERT_TRUE(blank.Execute());  // handing the order over loads the special numbers
  host::tCallDriver calls(host, kHostBlank, blank.RegistryKey());

  const auto a = calls.DialAddresses('A');
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[1].number, "2123457");
  EXPECT_EQ(a[1].display, "2123457");
  EXPECT_EQ(a[1].shortText, "2123457");
  EXPECT_EQ(Utf8(a[1].name), "Иванов");
  EXPECT_EQ(a[1].channel, -1);
  EXPECT_EQ(a[1].value1, -2);
  EXPECT_EQ(a[1].place, "");

  const auto b = calls.DialAddresses('B');
  ASSERT_EQ(b.size(), 7u);
  // Digits, and a number the station does not know, go through the trunk with the place code.
  const std::vector<std::array<std::string, 3>> expected = {
      {"88125551", "5551", "5551"},
      {"Д5", "Д5", "Д5"},
      {"8812Ж7", "Ж7", "Ж7"},
      {"100", "(ВРМ1) 100", "(ВРМ1) 5551,Д5,Ж7"},
      {"109", "(СПР1) 109", "(СПР1) 5551,Д5,Ж7"},
      {"119", "(СПР2) 119", "(СПР2) 5551,Д5,Ж7"},
      {"0", "(НАЧ1) 0", "(НАЧ1) 5551,Д5,Ж7"},
  };
  for (std::size_t k = 0; k < b.size(); ++k) {
    EXPECT_EQ((std::array<std::string, 3>{Utf8(b[k].number), Utf8(b[k].display), Utf8(b[k].shortText)}), expected[k])
        << k;
    EXPECT_EQ(b[k].special, k >= 3) << k;
    EXPECT_EQ(Utf8(b[k].place), "Санкт-Петербург") << k;
    EXPECT_EQ(Utf8(b[k].name), "Петров") << k;
    EXPECT_EQ(b[k].value1, -2) << k;
  }

  // A customer's call with its own data lends the called side its two values; at most ten entries.
  auto booth = BoothCall();
  booth.flag19 = 1;
  booth.value0F = 15;
  booth.value10 = 16;
  calls.Arrive(booth);
  calls.Attach('A', kBooth);
  blank.SetDestPhones("1,2,3,4,5,6,7,8,9");
  const auto full = calls.DialAddresses('B');
  ASSERT_EQ(full.size(), 10u);
  EXPECT_EQ(full[8].number, "88129");
  EXPECT_EQ(Utf8(full[9].display), "(ВРМ1) 100");
  EXPECT_EQ(full[9].value1, 15);
  EXPECT_EQ(full[9].value2, 16);
}

TEST_F(CallStory, CanConnectWantsBothCallsWithTarificationsInStep) {
  AddCallOfficeTariffs(host.Data(), 3'000'000);
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=120\r\n99.4=300.00000\r\n", true);
  host::tCallDriver calls(host, kHostBlank, blank.RegistryKey());
  const auto canConnect = [&] { return calls.Send(PTM_BLANK_CAN_CONNECT).value_or(-1); };
  EXPECT_EQ(canConnect(), 0) << "no calls";
  ASSERT_TRUE(AttachCalls(calls));
  EXPECT_EQ(canConnect(), 0) << "no tarification yet";
  ASSERT_TRUE(calls.Dial('B', kTrunkChannel));
  EXPECT_EQ(canConnect(), 0) << "side A has none";
  auto booth = HostCall(kBooth);
  booth.flag19 = 1;  // a call that brings its own data needs none
  host.Data().PutCall(booth);
  EXPECT_EQ(canConnect(), 1);
  booth.flag19 = 0;
  host.Data().PutCall(booth);
  ASSERT_TRUE(calls.Dial('A', kBoothChannel));
  EXPECT_EQ(canConnect(), 1) << "both opened";
  ASSERT_TRUE(calls.Connect(kConnection));
  ASSERT_TRUE(calls.Answer());
  EXPECT_EQ(canConnect(), 1) << "both running";
  calls.Second();
  // Side B has had its final update, side A not: after a talk they are out of step.
  ASSERT_TRUE(blank.SideBService()->Update(1, true, true, 0, {}));
  EXPECT_EQ(canConnect(), 0);
}

TEST_F(CallStory, AfterATalkWithoutCostTheAccountGoesBackToViewing) {
  AddCallOfficeTariffs(host.Data(), 3'000'000);
  struct tCase {
    std::string_view what;
    std::uint8_t held;  // the customer's call still held by the host
    std::string_view keys;
    std::int32_t status;
    std::int32_t mode;  // the account mode afterwards
  };
  const tCase cases[] = {
      {"nothing charged, the customer gone", 0, "", blank::stInService, 1},
      {"nothing charged, the customer still on the line", 1, "", blank::stInService, 2},
      {"a cost booked", 0, "25=12.00000\r\n", blank::stInService, 2},
      {"archived", 0, "", blank::stArchived, 2},
  };
  for (const auto &c : cases) {
    auto &blank = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n" + std::string(c.keys), true);
    ASSERT_TRUE(blank.Authorize(true));
    blank.SetStatus(c.status);
    host::tCallDriver calls(host, kHostBlank, blank.RegistryKey());
    auto booth = BoothCall();
    booth.flag04 = c.held;
    calls.Arrive(booth);
    calls.Attach('A', kBooth);
    calls.TalkStopped();
    EXPECT_EQ(blank.GetAccountMode(), c.mode) << c.what;
    calls.Detach('A');
  }
}

TEST_F(CallStory, TheEndOfTheTalkMarksTheRunningSidesAndTellsTheCallsByItsKind) {
  AddCallOfficeTariffs(host.Data(), 3'000'000);
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=120\r\n99.4=300.00000\r\n", true);
  host::tCallDriver calls(host, kHostBlank, blank.RegistryKey());
  ASSERT_TRUE(BeginTalk(calls));
  calls.TalkUntilStopped(10);
  // Kind 2 leaves the tarifications alone and tells the calls nothing.
  std::size_t mark = host.Requests().size();
  calls.EndTalk(2, 0);
  EXPECT_TRUE(SideRequests(host, mark).empty());
  EXPECT_EQ(blank.CloseReasonB(), 8);
  EXPECT_EQ(blank.CloseReasonA(), 8);
  EXPECT_EQ(blank.GetTalkEndTime(), os::Now());
  EXPECT_EQ(HostCall(kBooth).value1C, -1);
  EXPECT_EQ(HostCall(kCalled).value1C, -1);
  // An ordinary end with money left updates both sides and finishes both calls.
  mark = host.Requests().size();
  calls.EndTalk(1, 0);
  EXPECT_EQ(SideRequests(host, mark), (Lines{"update B 10", "update A 10"}));
  EXPECT_EQ(HostCall(kBooth).value1C, 4);
  EXPECT_EQ(HostCall(kCalled).value1C, 4);
  // A called side that brings its own data is left to the host when the money ran out.
  auto called = HostCall(kCalled);
  called.flag19 = 1;
  called.value1C = -1;
  host.Data().PutCall(called);
  calls.EndTalk(3, 0);
  EXPECT_EQ(HostCall(kBooth).value1C, 9);
  EXPECT_EQ(HostCall(kCalled).value1C, -1);
}

TEST_F(CallStory, ACustomersCallFromAnotherZoneHasThePricesAskedAgain) {
  AddCallOfficeTariffs(host.Data(), 3'000'000);
  host.Data().AddZone({"3", 5, "8495"});
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n", true);
  const auto costQuestions = [&] { return CountTarRequests(PT_TAR_COST); };
  const auto ask = [&] { return blank.QueryCost(60, "88125551", nullptr, false, {}, os::Now()); };
  EXPECT_EQ(ask(), Money(1'255'000));
  const std::size_t asked = costQuestions();
  ask();
  EXPECT_EQ(costQuestions(), asked) << "answered from the cache";
  host::tCallDriver calls(host, kHostBlank, blank.RegistryKey());
  auto booth = BoothCall();
  booth.flag19 = 1;  // the call brings its own data: a caller of zone 5
  booth.callerNumber = "3222222";
  calls.Arrive(booth);
  calls.Attach('A', kBooth);
  ask();
  EXPECT_EQ(costQuestions(), asked + 1);
}

}  // namespace
}  // namespace pp::test
