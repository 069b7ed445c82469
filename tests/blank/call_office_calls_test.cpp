// Calls of a call-office order through the real pt_PP.so, the host model moving them a step at a time:
// a talk from attachment to the automatic archive with the tarification it sends in order, a talk the
// money runs out on, the history lines of attachment and detachment, and the release of ended calls
// by channel kind and settings.
#include "tests/blank/call_office_calls.h"

#include <gtest/gtest.h>

#include "host/model/call_driver.h"
#include "tests/blank/call_office_host.h"
#include "tests/blank/side_requests.h"
#include "tests/common/record_fields.h"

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

TEST_F(CallOfficeCalls, TheConnectionOpensTheMissingSidesOrTellsUnplacedCallsTheirSetting) {
  struct tCase {
    std::uint8_t held;                   // 0x20004 of both calls: 0 not placed yet, 1 placed
    std::int32_t flag19A;                // the customer's call brings its own data
    std::int32_t setting;                // 102 for side A and 103 for side B (+1); 0: not set (the
                                         // cases without come first)
    std::int32_t value13;                // both calls' 0x20013
    Lines sides;                         // the sides' tarification opened
    std::vector<std::int32_t> toA, toB;  // 0x20014 sent to each call
    bool dialled;                        // 0x2001D with 0 sent to both
  };
  const tCase cases[] = {
      {1, 0, 0, -1, {"open A", "open B"}, {-1}, {}, false},
      {1, 1, 0, 0, {"open B"}, {-1}, {}, true},
      {0, 0, 0, 2, {}, {-1, -1}, {-1}, true},
      {0, 0, 7, -1, {}, {-1, 7}, {8}, false},
  };
  for (const auto &c : cases) {
    host.ClearRequests();
    if (c.setting != 0) {
      host.Data().SetSetting(102, c.setting);
      host.Data().SetSetting(103, c.setting + 1);
    }
    const pt_handle blank = Stored(kOrder);
    host::tCallDriver calls(host, kHostBlank, blank);
    auto booth = BoothCall();
    booth.flag04 = c.held;
    booth.flag19 = c.flag19A;
    booth.value13 = c.value13;
    booth.channel = kBoothChannel;
    auto called = CalledCall();
    called.flag04 = c.held;
    called.value13 = c.value13;
    called.channel = kTrunkChannel;
    calls.Arrive(booth);
    calls.Attach('A', kBooth);
    calls.Arrive(called);
    calls.Attach('B', kCalled);
    auto record = HostBlank();
    record.connection = kConnection;
    host.Data().PutBlank(record);
    host.Data().PutConnection(host::tConnection{kConnection, 1, -1, false});
    calls.Send(PTM_BLANK_CONNECTION_EVENT);
    EXPECT_EQ(SideRequests(host), c.sides) << int{c.held} << c.flag19A;
    EXPECT_EQ(SentValues(host, PTH_CALL_SET_VALUE_14, kBooth), c.toA) << int{c.held} << c.flag19A;
    EXPECT_EQ(SentValues(host, PTH_CALL_SET_VALUE_14, kCalled), c.toB) << int{c.held} << c.flag19A;
    const auto dial = std::vector<std::int32_t>(c.dialled ? 1 : 0, 0);
    EXPECT_EQ(SentValues(host, PTH_CALL_SET_VALUE_1D, kBooth), dial);
    EXPECT_EQ(SentValues(host, PTH_CALL_SET_VALUE_1D, kCalled), dial);
  }
}

TEST_F(CallOfficeCalls, TheCustomersCallPricesTheOrderAndJoinsTheCallerPhones) {
  // Numbers that begin with 3 are known to the tarification with the area's code in front.
  host.Data().AddZone({"3", 5, "8495"});
  struct tCase {
    std::int32_t flag19;
    std::int32_t setting105;         // -1: not set (the cases without come first)
    std::string_view sessionNumber;  // the calling number request 5 was sent with
    Lines phones;                    // the side A dial address list afterwards
  };
  const tCase cases[] = {
      {0, -1, "3111111", {"3111111", "2123456"}},
      {1, -1, "3222222", {"8495222222", "2123456"}},
      {1, 0, "3222222", {"2123456"}},  // the tarification's number is not taken
      {0, 0, "3111111", {"3111111", "2123456"}},
  };
  for (const auto &c : cases) {
    if (c.setting105 >= 0) host.Data().SetSetting(105, c.setting105);
    const pt_handle blank = Stored(kOrder);
    host::tCallDriver calls(host, kHostBlank, blank);
    auto booth = BoothCall();
    booth.number = "3111111";        // as dialled
    booth.callerNumber = "3222222";  // as the exchange identified it
    booth.flag19 = c.flag19;
    booth.channel = kBoothChannel;
    booth.value0B = 11;
    booth.value23 = 23;
    booth.callText = "txt";
    booth.time = At(2024, 1, 15, 11, 19, 0);
    calls.Arrive(booth);
    host.ClearRequests();
    calls.Attach('A', kBooth);
    EXPECT_EQ(host.Data().Session(kSession)->call, kBooth);
    const auto session = LastSentRecord(host, PT_TAR_SESSION);
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(TextAt(session, PT_TAR_SESSION_NUMBER), c.sessionNumber) << c.flag19 << c.setting105;
    if (c.flag19 != 0) {
      // The call's own data goes with the opening.
      EXPECT_EQ(Int32At(session, PT_TAR_SESSION_CHANNEL), kBoothChannel);
      EXPECT_EQ(Int32At(session, PT_TAR_SESSION_CALL_VALUE_0B), 11);
      EXPECT_EQ(Int32At(session, PT_TAR_SESSION_CALL_VALUE_23), 23);
      EXPECT_EQ(TextAt(session, PT_TAR_SESSION_CALL_TEXT), "txt");
      EXPECT_EQ(rtl::LoadLEDouble(session.data() + PT_TAR_SESSION_MOMENT), At(2024, 1, 15, 11, 19, 0));
    } else {
      EXPECT_EQ(Int32At(session, PT_TAR_SESSION_CHANNEL), -1);
    }
    Lines phones;
    for (const auto &entry : calls.DialAddresses('A')) phones.push_back(entry.display);
    EXPECT_EQ(phones, c.phones) << c.flag19 << c.setting105;
  }
}

TEST_F(CallOfficeCalls, ACallThatChangesClosesItsSideAndACallWithANewNumberRepricesTheOrder) {
  const pt_handle blank = Stored(kOrder);
  host::tCallDriver calls(host, kHostBlank, blank);
  ASSERT_TRUE(AttachCalls(calls));
  ASSERT_TRUE(DialCalls(calls));
  const std::size_t mark = host.Requests().size();

  tMessageBlock changed(PTM_CALL_CHANGED_BLOCK_SIZE);
  changed.SetU32(PTM_VALUE_OFFSET, kCalled);
  ASSERT_TRUE(Send(blank, PTM_BLANK_CALL_CHANGED, changed));
  changed.SetU32(PTM_VALUE_OFFSET, kBooth);
  ASSERT_TRUE(Send(blank, PTM_BLANK_CALL_CHANGED, changed));
  EXPECT_EQ(SideRequests(host, mark), (Lines{"close B 0", "close A 0"}));
  // Side A is priced from the first caller phone again.
  EXPECT_EQ(TextAt(LastSentRecord(host, PT_TAR_SESSION), PT_TAR_SESSION_NUMBER), "2123456");

  auto booth = HostCall(kBooth);
  booth.number = "2999999";
  host.Data().PutCall(booth);
  calls.Send(PTM_BLANK_CALL_INFO_CHANGED, kBooth);
  EXPECT_EQ(TextAt(LastSentRecord(host, PT_TAR_SESSION), PT_TAR_SESSION_NUMBER), "2999999");
  host.ClearRequests();
  calls.Send(PTM_BLANK_CALL_INFO_CHANGED, kCalled);  // side B's number does not price the order
  EXPECT_TRUE(LastSentRecord(host, PT_TAR_SESSION).empty());
}

TEST_F(CallOfficeCalls, ACallThatComesBackDuringTheTalkResumesItsSideFromTheTalkSoFar) {
  const pt_handle blank = Stored(kOrder);
  host::tCallDriver calls(host, kHostBlank, blank);
  ASSERT_TRUE(BeginTalk(calls));
  calls.TalkUntilStopped(30);
  std::size_t mark = host.Requests().size();
  // The host puts the called side through again on another trunk while the talk goes on.
  ASSERT_TRUE(calls.Dial('B', kTrunkChannel + 1));
  EXPECT_EQ(SideRequests(host, mark),
            (Lines{"close B 30", "open B", "start B", "update B 30 final", "update A 30 final"}));
  EXPECT_EQ(Int32At(LastSentRecord(host, PT_TAR_SIDE_START), PT_TAR_SIDE_START_CHANNEL), kTrunkChannel + 1);
  mark = host.Requests().size();
  ASSERT_TRUE(calls.Dial('A', kBoothChannel));
  EXPECT_EQ(SideRequests(host, mark),
            (Lines{"close A 30", "open A", "start A", "update A 30 final", "update B 30 final"}));
  // A side that cannot be resumed answers no.
  host.FailRequest(PT_TAR_SIDE_START, 0x01000003);
  EXPECT_FALSE(calls.Dial('B', kTrunkChannel));
}

TEST_F(CallOfficeCalls, ATalkThatCannotBeTimedOrUpdatedOnSideBBreaksTheConnection) {
  struct tCase {
    std::string_view what;
    bool dialB;
    std::int32_t failing;  // a request kind the tarification refuses; 0: none
    std::uint32_t message;
    std::uint8_t value;
    bool broken;
  };
  const tCase cases[] = {
      {"timed without side B", false, 0, PTM_BLANK_TALK_FINISHED, 0, true},
      {"side B refuses to start", true, PT_TAR_SIDE_START, PTM_BLANK_TALK_FINISHED, 0, true},
      {"timed", true, 0, PTM_BLANK_TALK_FINISHED, 0, false},
      {"forced update refused", true, PT_TAR_SIDE_UPDATE, PTM_BLANK_TALK_EVENT, 1, true},
      {"forced update", true, 0, PTM_BLANK_TALK_EVENT, 1, false},
      {"another event", true, PT_TAR_SIDE_UPDATE, PTM_BLANK_TALK_EVENT, 0, false},
  };
  for (const auto &c : cases) {
    host.ClearFaults();
    const pt_handle blank = Stored(kOrder);
    host::tCallDriver calls(host, kHostBlank, blank);
    ASSERT_TRUE(AttachCalls(calls));
    ASSERT_TRUE(calls.Dial('A', kBoothChannel));
    if (c.dialB) {
      ASSERT_TRUE(calls.Dial('B', kTrunkChannel));
    }
    host.Data().PutConnection(host::tConnection{kConnection, 1, -1, false});
    auto record = HostBlank();
    record.connection = kConnection;
    host.Data().PutBlank(record);
    if (c.message == PTM_BLANK_TALK_EVENT) calls.Send(PTM_BLANK_TALK_FINISHED);
    if (c.failing != 0) host.FailRequest(c.failing, 0x01000006);
    tMessageBlock block(PTM_VALUE_BLOCK_SIZE);
    block.SetByte(PTM_VALUE_OFFSET, c.value);
    ASSERT_TRUE(Send(blank, c.message, block));
    EXPECT_EQ(host.Data().Connection(kConnection)->broken, c.broken) << c.what;
    // A talk that was timed has its start recorded.
    if (c.message == PTM_BLANK_TALK_FINISHED) {
      EXPECT_EQ(StoredText(blank).find("\n20=20240115112000\r\n") == std::string::npos, c.broken) << c.what;
    }
  }
}

TEST_F(CallOfficeCalls, ACallThatEndsBeforeTheTalkCancelsTheOpenedSides) {
  const pt_handle blank = Stored(kOrder);
  host::tCallDriver calls(host, kHostBlank, blank);
  ASSERT_TRUE(AttachCalls(calls));
  ASSERT_TRUE(DialCalls(calls));
  std::size_t mark = host.Requests().size();
  // The called party is busy: its side is cancelled, the customer's side waits for another attempt.
  calls.HangUp('B', host::kCallHungUp);
  EXPECT_EQ(SideRequests(host, mark), Lines{"close B 0"});
  EXPECT_EQ(Int32At(LastSentRecord(host, PT_TAR_SIDE_CLOSE), PT_TAR_SIDE_CLOSE_REASON), 501);
  mark = host.Requests().size();
  calls.HangUp('A', host::kCallHungUp);
  EXPECT_EQ(SideRequests(host, mark), Lines{"close A 0"});
  EXPECT_EQ(Macro(blank, "STATUS"), "На обслуживании");
}

}  // namespace
}  // namespace pp::test
