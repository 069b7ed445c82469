// Calls of a call-office order through the real pt_PP.so, the host model moving them a step at a time:
// a talk from attachment to the automatic archive with the tarification it sends in order, a talk the
// money runs out on, the history lines of attachment and detachment, and the release of ended calls
// by channel kind and settings.
#include "tests/blank/call_office_calls.h"

#include <gtest/gtest.h>

#include "host/call_driver.h"
#include "tests/blank/call_office_host.h"
#include "tests/blank/side_requests.h"

namespace pp::test {
namespace {

using rtl::Currency;
using Lines = std::vector<std::string>;

// An order of the call office: 8 812 5551, ten minutes ordered, 300.00 deposited and credited.
constexpr std::string_view kOrder =
    "99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=600\r\nPP.UserAvance=300.00000\r\n99.4=300.00000\r\n";

class CallOfficeCalls : public CallOfficeHost {
 protected:
  void SetUp() override {
    CallOfficeHost::SetUp();
    SetUpTarification(3'000'000);  // the credit of the order
    host.Data().SetPrintTemplate(1403, Cp("Внесено {\\PP_AVANCE} стоимость {\\ALLSUMM} возврат {\\PP_PAYDIFF}"));
    SetUpCallOffice(host.Data(), kSession);
  }
  host::tCall HostCall(pt_handle handle) { return *host.Data().Call(handle); }
};

TEST_F(CallOfficeCalls, ATalkFromAttachmentToTheAutomaticArchive) {
  host.Data().SetSetting(104, 1);  // the customer's hang-up after a talk archives the order
  const pt_handle blank = Stored(kOrder);
  host.ClearRequests();
  host::tCallDriver calls(host, kHostBlank, blank);
  ASSERT_TRUE(BeginTalk(calls));
  EXPECT_EQ(calls.TalkUntilStopped(75), 75);
  EXPECT_EQ(calls.WarnedAt(), -1);
  calls.EndTalk(1, 0);
  // An ordinary end: both calls are told to finish.
  EXPECT_EQ(HostCall(kBooth).value1C, 4);
  EXPECT_EQ(HostCall(kCalled).value1C, 4);

  tResponder receipt("TMessageForm", PressEnter);
  calls.HangUp('A', host::kCallHungUp);
  EXPECT_EQ(receipt.Count(), 1);
  EXPECT_EQ(Macro(blank, "STATUS"), "Архивирован");
  EXPECT_EQ(CountEvents(PTH_BLANK_ARCHIVE), 1u);
  EXPECT_EQ(Printed(), std::vector<std::int32_t>{1403});
  EXPECT_EQ(PrintedText(0), "Внесено 300.00       стоимость 251.00     возврат 49.00        ");
  // The called side was still on the line and is finished; the booth's line is let go.
  EXPECT_TRUE(HostCall(kCalled).finished);
  EXPECT_TRUE(HostCall(kBooth).released);
  calls.HangUp('B', host::kCallHungUp);
  calls.TalkStopped();

  EXPECT_EQ(SideRequests(host),
            (Lines{"open B", "open A", "start B", "start A", "update B 1", "update A 1", "update B 61", "update A 61",
                   "update B 75", "update A 75", "close A 75", "close B 75", "transfer -49,00"}));
  // Two started minutes at 125.50 stayed on the account's books; the rest of the credit went back.
  EXPECT_EQ(Balance(), Currency());
}

TEST_F(CallOfficeCalls, TheMoneyRunsOutWarnsBreaksTheTalkAndTellsTheCallsSo) {
  const pt_handle blank = Stored(kOrder);
  host::tCallDriver calls(host, kHostBlank, blank);
  ASSERT_TRUE(BeginTalk(calls));
  // 300.00 pays for two started minutes: the talk may not go beyond 120 s, and from 91 s on (30 s
  // before) the connection carries the warning.
  EXPECT_EQ(calls.TalkUntilStopped(600), 120);
  EXPECT_EQ(calls.WarnedAt(), 91);
  EXPECT_EQ(host.Data().Connection(kConnection)->talkWarning, 1);
  calls.EndTalk(1, 0);
  // The end the host reports as ordinary is the end of the money: the customer's call gets 9, the
  // called side 4.
  EXPECT_EQ(HostCall(kBooth).value1C, 9);
  EXPECT_EQ(HostCall(kCalled).value1C, 4);

  tResponder receipt("TMessageForm", PressEnter);
  calls.HangUp('B', host::kCallHungUp);
  calls.HangUp('A', host::kCallHungUp);
  calls.TalkStopped();
  EXPECT_EQ(receipt.Count(), 0) << "without setting 104 the order stays open";
  EXPECT_EQ(Macro(blank, "STATUS"), "На обслуживании");
  EXPECT_EQ(Operation(blank, PTM_BLANK_ARCHIVE), 1);
  EXPECT_EQ(PrintedText(0), "Внесено 300.00       стоимость 251.00     возврат 49.00        ");
  EXPECT_EQ(Balance(), Currency());
}

TEST_F(CallOfficeCalls, AttachAndDetachWriteTheirHistoryLines) {
  const pt_handle blank = Stored(kOrder);
  host::tCallDriver calls(host, kHostBlank, blank);
  auto booth = BoothCall();
  booth.channel = kBoothChannel;
  booth.infoText = Cp("таксофон 3");
  calls.Arrive(booth);
  calls.Attach('A', kBooth);
  os::AdvanceClock(10'000);
  calls.Arrive(CalledCall());  // no channel, no calling number, no information
  calls.Attach('B', kCalled);
  os::AdvanceClock(60'000);
  calls.Detach('B');
  os::AdvanceClock(10'000);
  calls.Detach('A');
  EXPECT_TRUE(Macro(blank, "HISTORY")
                  .ends_with("  11:20:00 Присоединен вызов [Канал=3,АОН=2123456,Инф.=таксофон 3]\r\n"
                             "  11:20:10 Присоединен вызов [Канал=-1,АОН=]\r\n"
                             "  11:21:10 Отсоединен вызов [Канал=-1,АОН=]\r\n"
                             "  11:21:20 Отсоединен вызов [Канал=3,АОН=2123456]\r\n"))
      << Macro(blank, "HISTORY");
}

TEST_F(CallOfficeCalls, AnEndedCallIsReleasedByItsChannelKindDirectionAndTheSettings) {
  struct tCase {
    char side;
    std::string_view kind;
    std::string_view direction;
    std::int32_t state;
    std::int32_t setting;  // 108 for side A, 109 for side B
    std::int32_t flag19;
    bool released;
  };
  const tCase cases[] = {
      {'B', "СЛ", "вход", 11, 0, 0, true},   {'B', "МГЛ", "вход", 11, 0, 0, false},  // a trunk stays
      {'B', "ПА", "вход", 0, 0, 0, false},   {'B', "АДАСЭ(д)", "вход", 0, 0, 0, false},
      {'B', "СЛМ", "вход", 11, 0, 0, false}, {'B', "СЛМ", "вход", 11, 1, 0, true},
      {'B', "СЛ", "исход", 0, 0, 0, false},  {'B', "СЛ", "вход", 0, 0, 0, true},
      {'B', "СЛ", "вход", 5, 0, 0, false},   {'B', "СЛ", "вход", 11, 0, 1, true},
      {'A', "СЛ", "вход", 11, 0, 0, true},   {'A', "МГЛ", "вход", 11, 0, 0, false},
      {'A', "СЛМ", "вход", 11, 0, 0, false}, {'A', "СЛМ", "вход", 11, 1, 0, true},
      {'A', "СЛ", "исход", 0, 0, 0, false},  {'A', "СЛ", "вход", 0, 0, 0, true},
      {'A', "СЛ", "вход", 12, 0, 0, false},  {'A', "СЛ", "вход", 11, 0, 1, false},  // own data: kept
  };
  const pt_handle blank = Stored(kOrder);
  host::tCallDriver calls(host, kHostBlank, blank);
  pt_handle handle = 0x2100;
  std::int32_t channel = 40;
  for (const auto &c : cases) {
    SetChannel(host.Data(), ++channel, c.kind, c.direction);
    host.Data().SetSetting(108, c.side == 'A' ? c.setting : 0);
    host.Data().SetSetting(109, c.side == 'B' ? c.setting : 0);
    host::tCall call;
    call.handle = ++handle;
    call.channel = channel;
    call.flag04 = 1;
    call.flag19 = c.flag19;
    calls.Arrive(call);
    calls.Attach(c.side, handle);
    calls.HangUp(c.side, c.state);
    EXPECT_EQ(HostCall(handle).released, c.released)
        << c.side << " " << Utf8(Cp(c.kind)) << " " << Utf8(Cp(c.direction)) << " " << c.state << " setting "
        << c.setting << " flag19 " << c.flag19;
  }
}

}  // namespace
}  // namespace pp::test
