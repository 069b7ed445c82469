// The behaviour of the session, the side service and the call office's account session over the
// answers of the tarification: the memory of the last cost question, the rule that decides whether an
// update is sent, the moment a side is closed at, and the classes of a failed account opening.
#include <gtest/gtest.h>

#include "blank/tar_service.h"
#include "platform/os/clock.h"
#include "tests/blank/tar_fixture.h"

namespace pp::test {
namespace {

using blank::tBlankTarService;
using rtl::Currency;

class TarSession : public TarBlank {};

TEST_F(TarSession, CostQuestionIsRememberedWithinItsMinute) {
  const auto b = Blank();
  auto &session = *b->TarSession();
  // The cost is the same for every question, so it can't show whether an answer was remembered.
  // The request count shows that, and the status 0x20 must come back with a remembered answer as
  // well.
  fake.Answer(
      PT_TAR_COST, [](hostlink::tBlock &r) { r.SetInt64(PT_TAR_COST_RESULT, 45000); }, 0x20);
  std::int32_t status = 0;
  // Passes os::Now() at each call, so moving the clock changes the minute of the question while
  // number, codes and side stay fixed. Only the duration and the time can make two questions
  // differ here.
  auto ask = [&](std::int32_t duration) {
    return session.QueryCost(12, PT_TAR_SIDE_B, "88125551", "S1", -1, duration, os::Now(), &status);
  };
  EXPECT_EQ(ask(120), Currency::FromRaw(45000));
  // The clock starts at 10:37:42, so 17 seconds later is still the same calendar minute. The step
  // of one second further down crosses into 10:38 only 18 seconds after the first question: the
  // memory ends with the minute of the clock, not 60 seconds after the answer.
  os::AdvanceClock(17000);  // 10:37:59
  EXPECT_EQ(ask(120), Currency::FromRaw(45000));
  EXPECT_EQ(status, 0x20) << "the remembered answer keeps the status of the request that gave it";
  EXPECT_EQ(fake.Count(PT_TAR_COST), 1u);
  EXPECT_EQ(ask(180), Currency::FromRaw(45000));
  EXPECT_EQ(fake.Count(PT_TAR_COST), 2u) << "another duration is another question";
  EXPECT_EQ(ask(180), Currency::FromRaw(45000));
  EXPECT_EQ(fake.Count(PT_TAR_COST), 2u);
  os::AdvanceClock(1000);  // 10:38:00, the next minute
  EXPECT_EQ(ask(180), Currency::FromRaw(45000));
  EXPECT_EQ(fake.Count(PT_TAR_COST), 3u);
}

TEST_F(TarSession, NoTariffAndFailuresAreAskedAgain) {
  const auto b = Blank();
  auto &session = *b->TarSession();
  std::int32_t status = 0;
  auto ask = [&] { return session.QueryCost(12, PT_TAR_SIDE_B, "88125551", "", -1, 60, os::Now(), &status); };
  // Raw values count ten-thousandths, so -10000 is -1.0, the answer for no tariff. The request
  // itself succeeds, yet the answer isn't kept, and two equal questions make two requests.
  fake.Answer(PT_TAR_COST, [](hostlink::tBlock &r) { r.SetInt64(PT_TAR_COST_RESULT, -10000); });
  EXPECT_EQ(ask(), Currency::FromRaw(-10000));
  EXPECT_EQ(ask(), Currency::FromRaw(-10000));
  EXPECT_EQ(fake.Count(PT_TAR_COST), 2u);
  // A failed request returns the same -1.0 as a missing tariff, so only the status tells the two
  // apart. Failures aren't kept either: the count goes from 2 to 4.
  fake.Fail(PT_TAR_COST, 5, 0x01000007);
  EXPECT_EQ(ask(), Currency::FromRaw(-10000));
  EXPECT_EQ(status, 0x01000007);
  EXPECT_EQ(ask(), Currency::FromRaw(-10000));
  EXPECT_EQ(fake.Count(PT_TAR_COST), 4u);
  // Opening the session forgets a remembered answer too.
  fake.Answer(PT_TAR_COST, [](hostlink::tBlock &r) { r.SetInt64(PT_TAR_COST_RESULT, 0); });
  EXPECT_EQ(ask(), Currency());
  EXPECT_EQ(ask(), Currency());
  EXPECT_EQ(fake.Count(PT_TAR_COST), 5u) << "a cost of 0 is remembered";
  // Neither the clock nor the question has changed since the cost of 0 was remembered, so the
  // sixth request can only come from Open having dropped it.
  session.Open(-1, "4951234567", 0, -1, 0, -1, "", 0);
  EXPECT_EQ(ask(), Currency());
  EXPECT_EQ(fake.Count(PT_TAR_COST), 6u);
}

TEST_F(TarSession, QuestionsWithNothingToAsk) {
  const auto b = Blank();
  auto &session = *b->TarSession();
  // The 9 is a marker. It must survive the calls that take the status, because a question with
  // nothing to ask returns before it writes one.
  std::int32_t status = 9;
  EXPECT_EQ(session.QueryCost(12, PT_TAR_SIDE_B, "88125551", "", -1, 0, os::Now(), &status), Currency());
  EXPECT_EQ(session.QueryCost(12, PT_TAR_SIDE_B, "", "", -1, 60, os::Now(), &status), Currency());
  EXPECT_EQ(session.QueryMaxDuration(12, {}, {}, os::Now(), &status), 0);
  EXPECT_EQ(session.QueryServiceCost(12, "", "", os::Now(), 0, -1), Currency());
  EXPECT_EQ(status, 9);
  // Service type 14 is asked without a number.
  Cost(30000);
  EXPECT_EQ(session.QueryCost(14, PT_TAR_SIDE_B, "", "", -1, 60, os::Now(), &status), Currency::FromRaw(30000));
  // One of the two requests is the account list that Blank() asks for. That leaves one for service
  // type 14, so the four questions above sent nothing.
  EXPECT_EQ(fake.Sent().size(), 2u) << "the account list and the one question";
}

TEST_F(TarSession, ServiceCostThatIsNotAnsweredIsNotFree) {
  const auto b = Blank();
  // QueryServiceCost has no status argument, so -1.0 is the caller's only sign that the cost is
  // unknown. The same question at the same clock time then gets 15000, which shows that the
  // failure wasn't remembered.
  fake.Fail(PT_TAR_SERVICE_COST, 3, 1);
  EXPECT_EQ(b->TarSession()->QueryServiceCost(12, "88125551", "S1", os::Now(), 0, -1), Currency::FromRaw(-10000));
  fake.Answer(PT_TAR_SERVICE_COST, [](hostlink::tBlock &r) { r.SetInt64(PT_TAR_SERVICE_COST_COST, 15000); });
  EXPECT_EQ(b->TarSession()->QueryServiceCost(12, "88125551", "S1", os::Now(), 0, -1), Currency::FromRaw(15000));
}

// Runs the side service against a tarification that accepts every step. The allowed durations 900,
// 800 and 700 and the costs 12500 and 13000 all differ, so a test can tell which answer a value
// was taken from.
class TarService : public TarBlank {
 protected:
  void SetUp() override {
    TarBlank::SetUp();
    fake.Answer(PT_TAR_SIDE_OPEN, [](hostlink::tBlock &r) {
      r.SetInt32(PT_TAR_SIDE_OPEN_SERVICE_ID, 901);
      r.SetInt32(PT_TAR_SIDE_OPEN_STEP, 6);
      r.SetInt32(PT_TAR_SIDE_OPEN_ALLOWED, 900);
    });
    fake.Answer(PT_TAR_SIDE_START, [](hostlink::tBlock &r) { r.SetInt32(PT_TAR_SIDE_START_ALLOWED, 800); });
    fake.Answer(PT_TAR_SIDE_UPDATE, [](hostlink::tBlock &r) {
      r.SetInt32(PT_TAR_SIDE_UPDATE_ALLOWED, 700);
      r.SetInt64(PT_TAR_SIDE_UPDATE_COST, 12500);
    });
    fake.Answer(PT_TAR_SIDE_CLOSE, [](hostlink::tBlock &r) { r.SetInt64(PT_TAR_SIDE_CLOSE_COST, 13000); });
  }
  // Built by the fixture's constructor, before SetUp sets the side answers. That order works
  // because the side requests are sent only when a test creates a service. The blank also outlives
  // the services, which are locals of the test body.
  std::unique_ptr<blank::tPPMTF> b = Blank();
};

TEST_F(TarService, LifeOfASide) {
  // The constructor itself sends the opening, so state, service id, step and allowed duration are
  // filled as soon as it returns. Answers for the opening must be in place before this line.
  tBlankTarService service(*b, 5, "S1", "", "88125551", os::Now(), 12, PT_TAR_SIDE_B);
  EXPECT_EQ(service.State(), tBlankTarService::Opened);
  EXPECT_EQ(service.ServiceId(), 901);
  EXPECT_EQ(service.TariffStep(), 6);
  EXPECT_EQ(service.AllowedDuration(), 900);
  // The third argument forces an update, and even that doesn't help before Start: the state is
  // checked first and no request goes out.
  EXPECT_FALSE(service.Update(10, false, true, 0, "S1")) << "an opened side is not updated";
  EXPECT_EQ(fake.Count(PT_TAR_SIDE_UPDATE), 0u);
  ASSERT_TRUE(service.Start(5, 0, true, "S1", "88125551", os::Now()));
  EXPECT_FALSE(service.Start(5, 0, true, "S1", "88125551", os::Now())) << "a side starts once";
  EXPECT_EQ(service.State(), tBlankTarService::Running);
  EXPECT_EQ(service.AllowedDuration(), 800);
  ASSERT_TRUE(service.Update(10, false, false, 0, "S1"));
  EXPECT_EQ(service.CurrentCost(), Currency::FromRaw(12500));
  EXPECT_EQ(service.AllowedDuration(), 700);
  // A true second argument marks the update as final and moves the side from Running to
  // RunningFinal. The side can still be closed from there, and the closing answer's 13000 replaces
  // the cost of 12500 rather than adding to it.
  ASSERT_TRUE(service.Update(20, true, false, 0, "S1"));
  EXPECT_EQ(service.State(), tBlankTarService::RunningFinal);
  ASSERT_TRUE(service.Close(20, 0, 0, "S1"));
  EXPECT_EQ(service.CurrentCost(), Currency::FromRaw(13000));
}

TEST_F(TarService, UpdateIsSentOnlyWhenSomethingChangedOrItMust) {
  tBlankTarService service(*b, 5, "S1", "", "88125551", os::Now(), 12, PT_TAR_SIDE_B);
  ASSERT_TRUE(service.Start(5, 0, true, "S1", "88125551", os::Now()));
  // The arguments of one Update call and whether it must reach the tarification. The rows form a
  // sequence on one service, each judged against the update before it, so they can't be reordered
  // or removed singly.
  struct tCase {
    std::int32_t duration;
    bool final;
    bool force;
    std::int32_t extra;
    const char *codes;
    bool sent;
  };
  const tCase cases[] = {
      {10, false, false, 0, "S1", true},                                           // the first update after the start
      {10, false, false, 0, "S1", false},                                          // nothing changed
      {10, false, true, 0, "S1", true},                                            // forced
      {11, false, false, 0, "S1", true},                                           // another duration
      {11, false, false, 0, "S1,S2", true},                                        // other codes
      {11, false, false, 3, "S1,S2", true},                                        // another extra value
      {11, false, false, 3, "S1,S2", false}, {11, true, false, 3, "S1,S2", true},  // final
      {11, false, false, 3, "S1,S2", true},                                        // after a final update
      {11, false, false, 3, "S1,S2", false},
  };
  std::size_t expected = 0;
  for (const auto &c : cases) {
    if (c.sent) ++expected;
    // Update returns true for the skipped rows too: with nothing new to send it gives the result
    // of the last update. The running count, which ends at 7, is what separates sent from skipped.
    EXPECT_TRUE(service.Update(c.duration, c.final, c.force, c.extra, c.codes));
    EXPECT_EQ(fake.Count(PT_TAR_SIDE_UPDATE), expected) << c.duration << " " << c.codes << " " << c.extra;
  }
  // A failed update is remembered as sent: the same update answers the failure without a request.
  fake.Fail(PT_TAR_SIDE_UPDATE, 2, 0x01000001);
  // Duration 12 is new, so the first call is sent and fails. The second call is equal to it and
  // returns false from memory, which leaves the count only one higher.
  EXPECT_FALSE(service.Update(12, false, false, 3, "S1,S2"));
  EXPECT_FALSE(service.Update(12, false, false, 3, "S1,S2"));
  EXPECT_EQ(fake.Count(PT_TAR_SIDE_UPDATE), expected + 1);
}

TEST_F(TarService, CloseReportsTheMomentOfTheLastUpdateForItsDuration) {
  tBlankTarService service(*b, 5, "S1", "", "88125551", os::Now(), 12, PT_TAR_SIDE_B);
  ASSERT_TRUE(service.Start(5, 0, true, "S1", "88125551", os::Now()));
  os::AdvanceClock(30000);  // 10:38:12
  ASSERT_TRUE(service.Update(30, false, false, 0, "S1"));
  os::AdvanceClock(25400);  // 10:38:37.4
  // The duration 30 is that of the last update, so the side closes at the moment of that update,
  // 10:38:12. With 31 there is no matching update and the current time is used, 10:38:37.4 cut to
  // whole seconds.
  ASSERT_TRUE(service.Close(30, 0, 0, "S1"));
  ASSERT_TRUE(service.Close(31, 0, 0, "S1"));
  auto closes = fake.Sent(PT_TAR_SIDE_CLOSE);
  EXPECT_EQ(RecordView(closes[0]).GetDouble(PT_TAR_SIDE_CLOSE_MOMENT), At(2024, 1, 15, 10, 38, 12));
  EXPECT_EQ(RecordView(closes[1]).GetDouble(PT_TAR_SIDE_CLOSE_MOMENT), At(2024, 1, 15, 10, 38, 37));
  // The end of the call: now, or the stamped end.
  EXPECT_EQ(RecordView(closes[0]).GetDouble(PT_TAR_SIDE_CLOSE_CALL_END), At(2024, 1, 15, 10, 38, 37));
  // Fixes the end of the call at 10:38:37. Five seconds later a further close still reports that
  // time, where an unstamped one would report the current time.
  service.StampEnd();
  os::AdvanceClock(5000);
  ASSERT_TRUE(service.Close(31, 0, 0, "S1"));
  closes = fake.Sent(PT_TAR_SIDE_CLOSE);
  EXPECT_EQ(RecordView(closes[2]).GetDouble(PT_TAR_SIDE_CLOSE_CALL_END), At(2024, 1, 15, 10, 38, 37));
}

TEST_F(TarService, FailedCloseKeepsTheLastCost) {
  tBlankTarService service(*b, 5, "S1", "", "88125551", os::Now(), 12, PT_TAR_SIDE_B);
  ASSERT_TRUE(service.Start(5, 0, true, "S1", "88125551", os::Now()));
  ASSERT_TRUE(service.Update(10, false, false, 0, "S1"));
  // Replaces the closing answer of SetUp. The close returns false, and the cost stays at the 12500
  // of the last update instead of dropping to 0 or to -1.0.
  fake.Fail(PT_TAR_SIDE_CLOSE, 4, 0x01000002);
  EXPECT_FALSE(service.Close(10, 0, 0, "S1"));
  EXPECT_EQ(service.CurrentCost(), Currency::FromRaw(12500));
}

TEST_F(TarService, RefusedOpeningLeavesStateZero) {
  // Has to come before the service is created, since its constructor sends the opening. Start then
  // sees the NotOpened state and returns false without a request.
  fake.Fail(PT_TAR_SIDE_OPEN, 7, 0x01000003);
  tBlankTarService service(*b, 5, "S1", "", "88125551", os::Now(), 12, PT_TAR_SIDE_B);
  EXPECT_EQ(service.State(), tBlankTarService::NotOpened);
  EXPECT_FALSE(service.Start(5, 0, true, "S1", "88125551", os::Now()));
  EXPECT_EQ(fake.Count(PT_TAR_SIDE_START), 0u);
}

class AccountSession : public TarBlank {
 protected:
  // Returns a blank with one account open: active for modeBits 0, for viewing only for 1. The
  // account list must be set before Blank(), which asks for it.
  std::unique_ptr<blank::tPPMTF> Opened(std::int32_t modeBits) {
    Accounts({Cp("ПП-1")});
    OpenAnswers();
    auto blank = Blank();
    std::int32_t status = 0;
    // EXPECT and not ASSERT, because ASSERT macros can only return from void functions. A failed
    // opening is reported, but the helper still returns the blank.
    EXPECT_TRUE(blank->AccountSession().OpenAccount(Cp("ПП-1"), modeBits, &status, 4, os::Now()));
    // Drops the requests of the set-up, so the counts and at(0) in the tests refer to what the
    // test itself caused.
    fake.ClearSent();
    return blank;
  }
};

TEST_F(AccountSession, FailedOpeningByStatusClass) {
  struct tCase {
    // Unsigned because 0xFF000020 doesn't fit a signed 32-bit value; the received status is cast
    // before it is compared.
    std::uint32_t status;  // of the failed opening
    bool accountReadable;
    std::int32_t modeAfter;
    bool readsAccount;
  };
  // The top byte decides the class. 0x03 and 0xFF make the session read the account again, and the
  // mode falls from 2 to 0 if that read fails. 0x01 reads nothing, so its row keeps mode 2
  // although the account would be unreadable.
  const tCase cases[] = {
      {0x03000011, true, 2, true},   // the account refused, its record still readable: the mode stays
      {0x03000011, false, 0, true},  // ... and no longer readable: no account session
      {0xFF000020, true, 2, true},   // the session failed while an account was open
      {0xFF000020, false, 0, true}, {0x01000005, false, 2, false},  // the request itself was refused: nothing changes
  };
  for (const auto &c : cases) {
    // Each row needs a new blank, as an earlier one may have lost its account. Opened also sets
    // the successful opening again, which the failure of the previous row had replaced.
    const auto blank = Opened(0);
    fake.Fail(PT_TAR_ACCOUNT_OPEN, 4, c.status);
    if (c.accountReadable)
      Account(100, 643, 0);
    else
      fake.Fail(PT_TAR_ACCOUNT, 4, 0x03000001);
    std::int32_t status = 0;
    EXPECT_FALSE(blank->AccountSession().OpenAccount(Cp("ПП-1"), 1, &status, 4, os::Now()));
    EXPECT_EQ(static_cast<std::uint32_t>(status), c.status);
    EXPECT_EQ(blank->GetAccountMode(), c.modeAfter) << std::hex << c.status;
    EXPECT_EQ(fake.Count(PT_TAR_ACCOUNT), c.readsAccount ? 1u : 0u) << std::hex << c.status;
    // The name is empty after every failed opening, also in the rows where the account mode stays
    // 2.
    EXPECT_EQ(blank->AccountSession().OpenAccountName(), "");
  }
}

TEST_F(AccountSession, SessionFailureWithoutAnOpenAccountReadsNothing) {
  Accounts({});
  const auto blank = Blank();
  // The same status makes the session read the account in the table above. With no account open
  // there is no record to check, so nothing is read and the mode stays 0.
  fake.Fail(PT_TAR_ACCOUNT_OPEN, 4, 0xFF000020);
  std::int32_t status = 0;
  EXPECT_FALSE(blank->AccountSession().OpenAccount("X", 1, &status, 4, os::Now()));
  EXPECT_EQ(fake.Count(PT_TAR_ACCOUNT), 0u);
  EXPECT_EQ(blank->GetAccountMode(), 0);
}

TEST_F(AccountSession, EmptyNameWithoutAnAccountIsNotAsked) {
  const auto blank = Blank();
  std::int32_t status = 0;
  // Refused before any request is made; the status 0xFFFFFF31 is set on this side and not by an
  // answer.
  EXPECT_FALSE(blank->AccountSession().OpenAccount("", 1, &status, 4, os::Now()));
  EXPECT_EQ(static_cast<std::uint32_t>(status), 0xFFFFFF31u);
  EXPECT_EQ(fake.Count(PT_TAR_ACCOUNT_OPEN), 0u);
  // With an account open, an empty name is asked about (and the name not in the list goes as -1).
  const auto opened = Opened(1);
  fake.Fail(PT_TAR_ACCOUNT_OPEN, 4, 0x01000005);
  EXPECT_FALSE(opened->AccountSession().OpenAccount("", 1, &status, 4, os::Now()));
  auto sent = fake.Sent(PT_TAR_ACCOUNT_OPEN).at(0);
  EXPECT_EQ(RecordView(sent).GetInt32(PT_TAR_ACCOUNT_OPEN_BLOCK + PT_TAR_ACCOUNT_BLOCK_ID), -1);
}

TEST_F(AccountSession, DuplicateNamesBothStayAndTheFirstInSortOrderIsTaken) {
  // The last two names differ only in case and count as duplicates in a sort that ignores case.
  // Both stay in the list, and the other name moves from first to last place.
  Accounts({Cp("Б"), Cp("А"), Cp("а")});
  OpenAnswers();
  const auto blank = Blank();
  rtl::tStringList names;
  blank->AccountSession().GetAccountNames(names);
  ASSERT_EQ(names.Count(), 3u);
  EXPECT_EQ(names[2], Cp("Б"));
  std::int32_t status = 0;
  ASSERT_TRUE(blank->AccountSession().OpenAccount(Cp("А"), 1, &status, 4, os::Now()));
  auto sent = fake.Sent(PT_TAR_ACCOUNT_OPEN).at(0);
  const std::int32_t id = RecordView(sent).GetInt32(PT_TAR_ACCOUNT_OPEN_BLOCK + PT_TAR_ACCOUNT_BLOCK_ID);
  // The list carries each account's id in its object pointer, so the pointer is turned back into a
  // number. Going through intptr_t is needed because a pointer can't be cast directly to a
  // narrower integer.
  EXPECT_EQ(id, static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(names.Object(0))));
}

TEST_F(AccountSession, TransferNeedsAnActiveAccount) {
  fake.Answer(PT_TAR_TRANSFER);
  // Viewing isn't enough for a transfer: the call returns false without a request. The active
  // account below does send one, and its result follows the answer.
  const auto viewing = Opened(1);
  EXPECT_FALSE(viewing->AccountSession().Transfer(643, Currency::FromRaw(10000)));
  EXPECT_EQ(fake.Count(PT_TAR_TRANSFER), 0u);
  const auto active = Opened(0);
  EXPECT_TRUE(active->AccountSession().Transfer(643, Currency::FromRaw(10000)));
  fake.Fail(PT_TAR_TRANSFER, 6, 0x03000040);
  EXPECT_FALSE(active->AccountSession().Transfer(643, Currency::FromRaw(10000)));
}

}  // namespace
}  // namespace pp::test
