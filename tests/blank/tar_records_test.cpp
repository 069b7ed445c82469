// The request records of the tarification byte for byte, as the session, the side service and the
// call office's account session build them: every listed field in place, the header as the transport
// writes it, zero everywhere else; moments in whole seconds for the side requests and on the 30th
// second of their minute for the questions. And a blank without a tarification context sends nothing.
#include <gtest/gtest.h>

#include "blank/tar_service.h"
#include "platform/os/clock.h"
#include "tests/blank/tar_fixture.h"

namespace pp::test {
namespace {

using blank::tBlankTarService;
using blank::tDurationSide;
using rtl::Currency;

// Pins the layout of the tarification requests, byte for byte. Each test builds a call-office
// blank, drives its session, a side service or its account session, and takes the sent records
// from the fixture's fake. Layout checks go through SameRecord against a tExpectedRecord, which
// starts as a header followed by zeros, so a stray value in an unlisted field fails as well.
// Answers needed during construction must be set before Blank() is called, because building it
// already sends a request. Moments can be written as constants because the clock moves only where
// a test advances it.
class TarRecords : public TarBlank {};

TEST_F(TarRecords, AccountListIsAskedOnceWhenTheSessionIsBuilt) {
  // Set before the blank exists, since the session asks for the list while it is being built.
  Accounts({});
  const auto b = Blank();
  const auto sent = fake.Sent(PT_TAR_ACCOUNTS);
  ASSERT_EQ(sent.size(), 1u);
  // The field at 52 announces 3500 entries, yet 3501 carry their size dword, one more than
  // announced. They start at 60, the offset given at 56, and lie 145 bytes apart.
  EXPECT_TRUE(SameRecord(sent[0], tExpectedRecord(PT_TAR_ACCOUNTS, PT_TAR_ACCOUNTS_SIZE, kContext)
                                      .I32(48, 3)
                                      .I32(52, 3500)
                                      .I32(56, 60)
                                      .Entries(60, 3501, 145)));
  // Counts requests of all kinds, so construction may send nothing besides the account list.
  EXPECT_EQ(fake.Sent().size(), 1u);
}

TEST_F(TarRecords, SessionOpeningSendsTheNumberAndTheHostSetting) {
  const auto b = Blank();
  // The answer gives the number in another form, with a leading 7, so the checks at the end can
  // tell it from the number that was sent.
  fake.Answer(PT_TAR_SESSION, [](hostlink::tBlock &r) {
    r.SetInt32(PT_TAR_SESSION_ZONE, 77);
    r.SetZText(PT_TAR_SESSION_ANSWER_NUMBER, PT_TAR_NUMBER_MAX, "74951234567");
  });
  b->OpenTarSession("4951234567");
  const auto sent = fake.Sent(PT_TAR_SESSION);
  ASSERT_EQ(sent.size(), 1u);
  // The 7 at offset 101 is the host setting that the fixture's SetUp stores under 4. The moment at
  // 48 is the fixture's clock, and the number goes out exactly as passed in.
  EXPECT_TRUE(SameRecord(sent[0], tExpectedRecord(PT_TAR_SESSION, 263, kContext)
                                      .Double(48, At(2024, 1, 15, 10, 37, 42))
                                      .I32(56, -1)
                                      .I32(60, -1)
                                      .Text(64, "4951234567")
                                      .I32(101, 7)
                                      .I32(105, -1)
                                      .I32(178, 0)));
  // Zone and number are taken over from the answer: the session now holds 74951234567, not the
  // 4951234567 it was opened with.
  EXPECT_EQ(b->TarSession()->GetZone(), 77);
  EXPECT_EQ(b->TarSession()->GetCallingNumber(), "74951234567");
}

TEST_F(TarRecords, AccountRecordAndOfferedListAskWithTheirSizes) {
  const auto b = Blank();
  b->TarSession()->ReadAccount(nullptr);
  rtl::tStringList offered;
  b->TarSession()->ReadServiceList(4, offered);
  // The account request is a bare header in 109 bytes. In the services request the argument 4
  // stands at 48, and 100 entries of 76 bytes from offset 60 fill the record exactly: 60 + 7600 =
  // 7660.
  EXPECT_TRUE(SameRecord(fake.Sent(PT_TAR_ACCOUNT).at(0), tExpectedRecord(PT_TAR_ACCOUNT, 109, kContext)));
  EXPECT_TRUE(SameRecord(
      fake.Sent(PT_TAR_SERVICES).at(0),
      tExpectedRecord(PT_TAR_SERVICES, 7660, kContext).I32(48, 4).I32(52, 100).I32(56, 60).Entries(60, 100, 76)));
}

TEST_F(TarRecords, QuestionsAskOnTheThirtiethSecondOfTheirMinute) {
  const auto b = Blank();
  auto &session = *b->TarSession();
  // Adds 0.7 of a second, as a fraction of a day, to show that neither seconds nor fractions reach
  // the record.
  const double moment = At(2024, 1, 15, 10, 37, 42) + 0.7 / 86400;
  // The second is replaced, not rounded: 10:37:42.7 becomes 10:37:30, where rounding to the minute
  // would give 10:38.
  const double asked = At(2024, 1, 15, 10, 37, 30);
  std::int32_t status = 0;
  session.QueryCost(12, PT_TAR_SIDE_B, "88125551", "S1,N1", -1, 185, moment, &status);
  // Has a negative duration and no codes, so it must leave no record; the count of one below
  // depends on it.
  session.QueryCost(12, PT_TAR_SIDE_A, "4951234567", "", -1, -5, moment, &status);
  session.QueryMaxDuration(12, tDurationSide{"88125551", "S1", -1, PT_TAR_SIDE_B},
                           tDurationSide{"4951234567", "", -1, PT_TAR_SIDE_A}, moment, &status);
  // The first side is left empty here to see how the record closes the gap.
  session.QueryMaxDuration(12, tDurationSide{}, tDurationSide{"4951234567", "", -1, PT_TAR_SIDE_A}, moment, &status);
  session.QueryServiceCost(12, "88125551", "S1", moment, 0, -1);

  const auto costs = fake.Sent(PT_TAR_COST);
  ASSERT_EQ(costs.size(), 1u) << "a question without a positive duration or codes is not asked";
  // The fields at 1174, 1178 and 1182 hold offsets within the same record: 1186 for the moment,
  // 1194 for the duration and 1198 for the cost. The cost is sent as -10000 raw, that is -1.0000,
  // the same value an unasked question returns in the last test.
  EXPECT_TRUE(SameRecord(costs[0], tExpectedRecord(PT_TAR_COST, 1206, kContext)
                                       .I32(48, 12)
                                       .I32(52, 0)
                                       .Text(56, "88125551")
                                       .Text(125, "S1,N1")
                                       .I32(1162, 1)
                                       .I32(1166, 1)
                                       .I32(1170, -1)
                                       .I32(1174, 1186)
                                       .I32(1178, 1194)
                                       .I32(1182, 1198)
                                       .Double(1186, asked)
                                       .I32(1194, 185)
                                       .I64(1198, -10000)));
  const auto durations = fake.Sent(PT_TAR_DURATION);
  // Stops the test before the indexing below if a record is missing.
  ASSERT_EQ(durations.size(), 2u);
  // Items start at 80 and take 1110 bytes, so the second begins at 1190 and ends at 2300, the
  // record size. Within an item the number is at +4, the codes at +73 and the side at +1102: side
  // B gives 0 at 1182, side A gives 2 at 2292.
  EXPECT_TRUE(SameRecord(durations[0], tExpectedRecord(PT_TAR_DURATION, 2300, kContext)
                                           .I32(48, kContext.low)
                                           .I32(52, 12)
                                           .Double(56, asked)
                                           .I32(72, 2)
                                           .I32(76, 80)
                                           .I32(80, 1110)
                                           .Text(84, "88125551")
                                           .Text(153, "S1")
                                           .I32(1182, 0)
                                           .I32(1186, -1)
                                           .I32(1190, 1110)
                                           .Text(1194, "4951234567")
                                           .I32(2292, 2)
                                           .I32(2296, -1)));
  // Only the side A item: it is the first item.
  EXPECT_TRUE(SameRecord(durations[1], tExpectedRecord(PT_TAR_DURATION, 2300, kContext)
                                           .I32(48, kContext.low)
                                           .I32(52, 12)
                                           .Double(56, asked)
                                           .I32(72, 1)
                                           .I32(76, 80)
                                           .I32(80, 1110)
                                           .Text(84, "4951234567")
                                           .I32(1182, 2)
                                           .I32(1186, -1)));
  // The moment given to this question is likewise moved to the 30th second.
  EXPECT_TRUE(SameRecord(fake.Sent(PT_TAR_SERVICE_COST).at(0), tExpectedRecord(PT_TAR_SERVICE_COST, 1190, kContext)
                                                                   .I32(48, kContext.low)
                                                                   .I32(52, 12)
                                                                   .Double(56, asked)
                                                                   .Text(64, "88125551")
                                                                   .Text(133, "S1")
                                                                   .I32(1162, 0)
                                                                   .I32(1166, -1)));
}

TEST_F(TarRecords, SideRecordsCarryWholeSeconds) {
  const auto b = Blank();
  // The id 901 from this answer must come back at offset 48 of the start, update and close
  // records, which ties them to the opened service.
  fake.Answer(PT_TAR_SIDE_OPEN, [](hostlink::tBlock &r) { r.SetInt32(PT_TAR_SIDE_OPEN_SERVICE_ID, 901); });
  fake.Answer(PT_TAR_SIDE_START);
  fake.Answer(PT_TAR_SIDE_UPDATE);
  fake.Answer(PT_TAR_SIDE_CLOSE);
  // Puts the clock at 10:37:42.7, so that cutting to 42 can be told from rounding to 43.
  os::AdvanceClock(700);
  const double opened = At(2024, 1, 15, 10, 37, 42);
  // The constructor itself sends the opening request, so its answer has to be prepared before this
  // line.
  tBlankTarService service(*b, 5, "S1", "5551", "88125551", os::Now(), 12, PT_TAR_SIDE_B);
  ASSERT_EQ(service.State(), tBlankTarService::Opened);
  // These values are kept until the closing: 3 goes to offset 1145 and the time, without its 0.2
  // of a second, to 1129.
  service.SetCallTimes({3, 4, At(2024, 1, 15, 10, 30, 0) + 0.2 / 86400, 0});
  os::AdvanceClock(10000);
  // An explicit start time is passed here, and 10:36:00 is sent although the clock reads
  // 10:37:52.7.
  ASSERT_TRUE(service.Start(5, 0, true, "S1", "88125551", At(2024, 1, 15, 10, 36, 0) + 0.5 / 86400));
  os::AdvanceClock(65000);
  ASSERT_TRUE(service.Update(65, true, false, 0, "S1"));
  os::AdvanceClock(3000);
  // By now the clock reads 10:39:00.7. The closing record carries 10:39:00 twice, at 56 and at
  // 1137.
  ASSERT_TRUE(service.Close(66, 9, 0, "S1"));

  EXPECT_TRUE(SameRecord(fake.Sent(PT_TAR_SIDE_OPEN).at(0), tExpectedRecord(PT_TAR_SIDE_OPEN, 1328, kContext)
                                                                .I32(48, 0)
                                                                .I32(52, 12)
                                                                .Double(56, opened)
                                                                .Text(64, "88125551")
                                                                .Text(133, "S1")
                                                                .I32(1162, 5)
                                                                .Text(1190, "5551")));
  EXPECT_TRUE(SameRecord(fake.Sent(PT_TAR_SIDE_START).at(0), tExpectedRecord(PT_TAR_SIDE_START, 1194, kContext)
                                                                 .I32(48, 901)
                                                                 .Double(52, -1.0)
                                                                 .I32(60, 5)
                                                                 .Double(68, At(2024, 1, 15, 10, 36, 0))
                                                                 .Text(80, "88125551")
                                                                 .Text(149, "S1")));
  // The sum of the steps so far: 42.7 + 10 + 65 = 117.7 seconds after 10:37:00, cut to 10:38:57.
  const double updated = At(2024, 1, 15, 10, 38, 57);
  EXPECT_TRUE(SameRecord(fake.Sent(PT_TAR_SIDE_UPDATE).at(0), tExpectedRecord(PT_TAR_SIDE_UPDATE, 1146, kContext)
                                                                  .I32(48, 901)
                                                                  .I32(52, 65)
                                                                  .Double(56, updated)
                                                                  .Byte(64, 1)
                                                                  .Double(65, opened)
                                                                  .Text(73, "S1")
                                                                  .I32(1102, 0)));
  EXPECT_TRUE(SameRecord(fake.Sent(PT_TAR_SIDE_CLOSE).at(0), tExpectedRecord(PT_TAR_SIDE_CLOSE, 1270, kContext)
                                                                 .I32(48, 901)
                                                                 .I32(52, 66)
                                                                 .Double(56, At(2024, 1, 15, 10, 39, 0))
                                                                 .I32(64, 9)
                                                                 .I32(68, 0)
                                                                 .Text(72, "S1")
                                                                 .Double(1129, At(2024, 1, 15, 10, 30, 0))
                                                                 .Double(1137, At(2024, 1, 15, 10, 39, 0))
                                                                 .I32(1145, 3)));
}

TEST_F(TarRecords, TimedStartSendsNow) {
  const auto b = Blank();
  fake.Answer(PT_TAR_SIDE_OPEN);
  fake.Answer(PT_TAR_SIDE_START);
  tBlankTarService service(*b, -1, "", "", "4951234567", os::Now(), 12, PT_TAR_SIDE_A);
  // Half a second past 10:37:44, so the service's opening time and the start time differ and the
  // expected 44 can only come from the later one.
  os::AdvanceClock(2500);
  ASSERT_TRUE(service.Start(-1, 0, false, "", "4951234567", os::Now()));
  // Copied into a variable because RecordView takes a non-const reference.
  auto start = fake.Sent(PT_TAR_SIDE_START).at(0);
  EXPECT_EQ(RecordView(start).GetDouble(PT_TAR_SIDE_START_MOMENT), At(2024, 1, 15, 10, 37, 44));
}

TEST_F(TarRecords, AccountOpeningAndTransfer) {
  Accounts({Cp("ПП-1"), Cp("ПП-2")});
  OpenAnswers("4951234567");
  fake.Answer(PT_TAR_TRANSFER);
  const auto b = Blank();
  auto &session = b->AccountSession();
  std::int32_t status = 0;
  const double moment = At(2024, 1, 15, 10, 37, 42);
  // The name is given in lower case and must still find the second account, whose id 101 the
  // fixture assigned; that id is expected at offset 133.
  ASSERT_TRUE(session.OpenAccount(Cp("пп-2"), 0, &status, 4, moment));
  ASSERT_TRUE(session.Transfer(643, Currency::FromRaw(125000)));
  // The block described at 113 and 117 is 447 bytes long and starts at 133, which ends it at 580,
  // the record size.
  EXPECT_TRUE(SameRecord(fake.Sent(PT_TAR_ACCOUNT_OPEN).at(0), tExpectedRecord(PT_TAR_ACCOUNT_OPEN, 580, kContext)
                                                                   .Double(48, moment)
                                                                   .I32(56, 0)
                                                                   .I32(60, 4)
                                                                   .I32(109, 3)
                                                                   .I32(113, 447)
                                                                   .I32(117, 133)
                                                                   .I32(133, 101)));
  EXPECT_TRUE(
      SameRecord(fake.Sent(PT_TAR_TRANSFER).at(0),
                 tExpectedRecord(PT_TAR_TRANSFER, 80, kContext).I64(48, 125000).I32(56, 643).Double(72, moment)));
  EXPECT_EQ(session.AccountPhones(), "4951234567");
  // Mode 2 is the active one; an account opened just for viewing has mode 1.
  EXPECT_EQ(session.GetAccountMode(), 2);
}

TEST_F(TarRecords, NoContextNoRequest) {
  // Both halves at -1 stand for no context. Even the account list is not asked then, as the check
  // on the request kinds at the end confirms.
  const auto b = Blank({-1, -1});
  auto &session = *b->TarSession();
  // An arbitrary value the questions must leave alone. It has to be checked before OpenAccount,
  // which does write a status.
  std::int32_t status = 55;
  EXPECT_FALSE(session.Open(-1, "4951234567", 0, -1, 0, -1, "", 0));
  // The unasked cost is -1.0000, not zero, so a caller can tell it from a free call; the service
  // cost below does return zero.
  EXPECT_EQ(session.QueryCost(12, PT_TAR_SIDE_B, "88125551", "", -1, 60, os::Now(), &status),
            Currency::FromRaw(-10000));
  EXPECT_EQ(session.QueryMaxDuration(12, {"88125551", "", -1, PT_TAR_SIDE_B}, {}, os::Now(), &status), 0);
  EXPECT_EQ(session.QueryServiceCost(12, "88125551", "S1", os::Now(), 0, -1), Currency());
  EXPECT_EQ(status, 55) << "nothing asked, nothing answered";
  EXPECT_FALSE(b->AccountSession().OpenAccount("X", 1, &status, 4, os::Now()));
  // Compared as unsigned so that the status can be written in hexadecimal.
  EXPECT_EQ(static_cast<std::uint32_t>(status), 0x03000100u);
  tBlankTarService service(*b, -1, "", "", "88125551", os::Now(), 12, PT_TAR_SIDE_B);
  EXPECT_EQ(service.State(), tBlankTarService::NotOpened);
  // Closing a service that was not opened reports false and sends nothing.
  EXPECT_FALSE(service.Close(0, 0, 0, ""));
  b->OpenTarSession("4951234567");
  Currency sideB, total;
  // The two amounts are not checked; the call is here for the requests it might send.
  b->EstimateCost(60, sideB, total);
  EXPECT_EQ(b->GetMaxDuration(nullptr), 0);
  // The number's forms come from the directory, which needs no tarification context.
  auto kinds = fake.Kinds();
  std::erase(kinds, PT_DIR_NUMBER_FORMS);
  EXPECT_TRUE(kinds.empty()) << ::testing::PrintToString(kinds);
}

}  // namespace
}  // namespace pp::test
