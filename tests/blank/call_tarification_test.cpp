// The sides' tarifications driven by the host's reports about the calls, through the blank
// dispatcher: a call that may go on starts its side (and answers whether money allows a talk), its
// timing report goes with the close, an ended call stops the running side, a detached call closes it
// into the side's cost, and ended calls the host no longer needs are released.
#include <gtest/gtest.h>

#include "blank/tar_service.h"
#include "platform/os/clock.h"
#include "tests/blank/tar_fixture.h"

namespace pp::test {
namespace {

using rtl::Currency;

constexpr pt_handle kCallB = 0x2002;
constexpr pt_handle kCallA = 0x2001;

class CallTarification : public TarBlank {
 protected:
  void SetUp() override {
    TarBlank::SetUp();
    Accounts({});
    fake.Answer(PT_TAR_SIDE_OPEN, [](hostlink::tBlock &r) { r.SetInt32(PT_TAR_SIDE_OPEN_SERVICE_ID, 901); });
    fake.Answer(PT_TAR_SIDE_START);
    fake.Answer(PT_TAR_SIDE_UPDATE, [](hostlink::tBlock &r) { r.SetInt64(PT_TAR_SIDE_UPDATE_COST, 30000); });
    fake.Answer(PT_TAR_SIDE_CLOSE, [](hostlink::tBlock &r) { r.SetInt64(PT_TAR_SIDE_CLOSE_COST, 31000); });
    Duration(600);
    b = CreateByMessage(Cp("6=812\r\n7=5551\r\n"));
    ASSERT_NE(b, nullptr);
  }
  // A call attached to the blank as side B on a channel.
  host::tCall &CallB(std::int32_t channel = 5) {
    call.handle = kCallB;
    call.side = 'B';
    call.channel = channel;
    call.number = "88125551";
    call.flag04 = 1;
    host.Data().PutCall(call);
    auto hostBlank = *host.Data().Blank(kHostBlank);
    hostBlank.sideB = kCallB;
    host.Data().PutBlank(hostBlank);
    return call;
  }
  void Update() { host.Data().PutCall(call); }
  // A blank message naming the call; the masked answer at 9.
  int Message(std::uint32_t code, pt_handle handle = kCallB) {
    tMessageBlock block(17);
    block.SetU32(9, handle);
    std::int32_t status = -1;
    EXPECT_TRUE(plugin::ProcessMessage(b->RegistryKey(), code, block.Get(), &status));
    EXPECT_EQ(status, PTS_OK);
    return block.Byte(9);
  }

  blank::tPPMTF *b = nullptr;
  host::tCall call;
};

TEST_F(CallTarification, CallThatMayGoOnStartsItsSide) {
  CallB();
  fake.ClearSent();
  EXPECT_EQ(Message(PTM_BLANK_CALL_QUERY), 1);
  auto open = fake.Sent(PT_TAR_SIDE_OPEN).at(0);
  EXPECT_EQ(RecordView(open).GetInt32(PT_TAR_SIDE_OPEN_SIDE_KIND), PT_TAR_SIDE_B);
  EXPECT_EQ(RecordView(open).GetInt32(PT_TAR_SIDE_OPEN_CHANNEL), 5);
  EXPECT_EQ(RecordView(open).GetZText(PT_TAR_SIDE_OPEN_CALL_NUMBER, PT_TAR_NUMBER_MAX), "88125551");
  EXPECT_EQ(RecordView(open).GetZText(PT_TAR_SIDE_OPEN_NUMBER, PT_TAR_NUMBER_MAX), "88125551");
  EXPECT_EQ(b->GetSideTarState('B'), blank::tBlankTarService::Opened);
  EXPECT_EQ(host.Data().Call(kCallB)->value18, 0);
  std::string used;
  b->GetDestExtra(used);
  EXPECT_EQ(used, "88125551") << "the number the side's tarification started with";
  // No money for a talk: the call may not go on, and its side is opened anew.
  Duration(0);
  os::AdvanceClock(60000);
  EXPECT_EQ(Message(PTM_BLANK_CALL_QUERY), 0);
  auto close = fake.Sent(PT_TAR_SIDE_CLOSE).at(0);
  EXPECT_EQ(RecordView(close).GetInt32(PT_TAR_SIDE_CLOSE_REASON), 501) << "the opened side is cancelled";
  EXPECT_EQ(fake.Count(PT_TAR_SIDE_OPEN), 2u);
}

TEST_F(CallTarification, DetachedCallClosesItsSideWithItsTiming) {
  CallB();
  ASSERT_EQ(Message(PTM_BLANK_CALL_QUERY), 1);
  call.times = {7, 8, At(2024, 1, 15, 10, 30, 0), At(2024, 1, 15, 10, 35, 0)};
  Update();
  Message(PTM_BLANK_CALL_TARIFF_DATA);
  fake.ClearSent();
  Message(PTM_BLANK_DETACH_CALL);
  auto close = fake.Sent(PT_TAR_SIDE_CLOSE).at(0);
  EXPECT_EQ(RecordView(close).GetDouble(PT_TAR_SIDE_CLOSE_CALL_START), At(2024, 1, 15, 10, 30, 0));
  EXPECT_EQ(RecordView(close).GetDouble(PT_TAR_SIDE_CLOSE_CALL_END), At(2024, 1, 15, 10, 35, 0));
  EXPECT_EQ(RecordView(close).GetInt32(PT_TAR_SIDE_CLOSE_CALL_TIMING), 7);
  EXPECT_EQ(b->GetSideTarState('B'), 0);
  EXPECT_EQ(b->GetSideBCost(), Currency::FromRaw(31000));
}

TEST_F(CallTarification, EndedCallStopsTheRunningSideWithItsState) {
  CallB();
  ASSERT_EQ(Message(PTM_BLANK_CALL_QUERY), 1);
  auto *service = b->SideBService();
  ASSERT_NE(service, nullptr);
  ASSERT_TRUE(service->Start(5, 0, true, "", "88125551", os::Now()));
  b->SetTalkDuration(42);
  call.flag04 = 0;
  call.state = 12;
  Update();
  fake.ClearSent();
  Message(PTM_BLANK_CALL_STATE_CHANGED);
  auto update = fake.Sent(PT_TAR_SIDE_UPDATE).at(0);
  EXPECT_EQ(RecordView(update).GetInt32(PT_TAR_SIDE_UPDATE_DURATION), 42);
  EXPECT_EQ(RecordView(update).GetByte(PT_TAR_SIDE_UPDATE_FINAL), 0);
  EXPECT_EQ(b->CloseReasonB(), 12);
  EXPECT_EQ(fake.Count(PT_TAR_SIDE_CLOSE), 0u) << "a running side waits for its close";
  b->CloseSideBTar(42, "", false);
  auto close = fake.Sent(PT_TAR_SIDE_CLOSE).at(0);
  EXPECT_EQ(RecordView(close).GetInt32(PT_TAR_SIDE_CLOSE_REASON), 12);
}

TEST_F(CallTarification, EndedSideBCallIsReleasedUnlessItIsATrunk) {
  struct tCase {
    const char *kind;
    std::int32_t state;
    bool released;
  };
  const tCase cases[] = {{"СЛ", 11, true}, {"МГЛ", 11, false}, {"СЛМ", 11, false}, {"СЛ", 0, true}, {"СЛ", 5, false}};
  std::int32_t channel = 10;
  for (const auto &c : cases) {
    ++channel;
    host.Data().SetChannelText(channel, 2, Cp(c.kind));
    host.Data().SetChannelText(channel, 3, Cp("вход"));
    CallB(channel);
    call.state = c.state;
    call.released = false;
    Update();
    Message(PTM_BLANK_CALL_STATE_CHANGED);
    EXPECT_EQ(host.Data().Call(kCallB)->released, c.released) << c.kind << " " << c.state;
  }
}

}  // namespace
}  // namespace pp::test
