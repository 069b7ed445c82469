// The order blank's tariff operations over a canned tarification: the cache keys and what is asked
// again, the maximum duration and its limit by the ordered duration, the cost estimate, the service
// charge, the account session with its line and its refreshes, and the offered service lists with
// the priorities of their names. The last test opens a call-office blank through module message 2.
#include <gtest/gtest.h>

#include <algorithm>

#include "blank/service_priority.h"
#include "blank/tar_service.h"
#include "platform/os/clock.h"
#include "platform/rtl/settings.h"
#include "tests/blank/tar_fixture.h"

namespace pp::test {
namespace {

using blank::tBlankTarService;
using rtl::Currency;

// Right-aligns a key field to 32 characters: "8812|5551" has 9, so 23 spaces go before it. The
// text may have at most 32 characters, because the subtraction is unsigned and a longer text would
// ask for an enormous string.
std::string Padded(std::string_view text) { return std::string(32 - text.size(), ' ') + std::string(text); }

// The helpers only plant answers in `fake`, so a test calls them before the operation that needs
// them. A planted answer serves repeated requests until another one for the same kind replaces it.
class TariffOperations : public TarBlank {
 protected:
  // Side B opened, started and updated with these answers.
  void SideAnswers(std::int32_t allowed, std::int64_t cost) {
    fake.Answer(PT_TAR_SIDE_OPEN, [](hostlink::tBlock &r) { r.SetInt32(PT_TAR_SIDE_OPEN_SERVICE_ID, 901); });
    fake.Answer(PT_TAR_SIDE_START);
    // The values are captured by copy because the handler runs on a later request, after this
    // helper has returned.
    fake.Answer(PT_TAR_SIDE_UPDATE, [=](hostlink::tBlock &r) {
      r.SetInt32(PT_TAR_SIDE_UPDATE_ALLOWED, allowed);
      r.SetInt64(PT_TAR_SIDE_UPDATE_COST, cost);
    });
    // Closing reports the same cost as the last update, so a test can tell a cost taken once from
    // one added twice.
    fake.Answer(PT_TAR_SIDE_CLOSE, [=](hostlink::tBlock &r) { r.SetInt64(PT_TAR_SIDE_CLOSE_COST, cost); });
  }
  // The call-office blank refuses services the money of the ordered talk is not known for: both
  // sides get a number and every cost question answers 0.
  void Payable(blank::tPPMTF &b) {
    b.SetCnctToPhones("4951234567");
    Cost(0);
  }
  // Converts the blank's text to UTF-8, so that it can be compared with the Russian literals of
  // this source.
  std::string Info(blank::tRMTBlank &b) {
    std::string text;
    b.GetInfoText(text);
    return Utf8(text);
  }
};

TEST_F(TariffOperations, CostKeyNamesTheQuestion) {
  const auto b = OpenBlank();
  fake.Answer(
      PT_TAR_COST, [](hostlink::tBlock &r) { r.SetInt64(PT_TAR_COST_RESULT, 45000); }, 32);
  std::int32_t status = 0;
  // The number comes with outer spaces and '=' on purpose: the key below holds it trimmed, with
  // '|' in place of '='.
  EXPECT_EQ(b->QueryCost(120, " 8812=5551 ", &status, false, "S=1", os::Now()), Currency::FromRaw(45000));
  EXPECT_EQ(status, 32);
  auto &cache = *b->TariffCache();
  ASSERT_EQ(cache.Count(), 1u);
  // The key holds the minute of the question, with 01 where the seconds would stand, then the
  // duration in hex (120 is 00000078), the padded number, the services with '=' turned into '|',
  // and a last digit for the side, 0 for B and 1 for A. Anything that changes the answer has to be
  // in here, or one question would get another's cost.
  EXPECT_EQ(cache.Key(0),
            "1_20240115103701"
            "00000078" +
                Padded("8812|5551") +
                "FFFFFFFF"
                "S|1"
                "0");
  // The status is kept beside the cost, which is how a repeat answered from the cache can still
  // report 32.
  EXPECT_EQ(cache.Value(0), "4.50000,32");

  // The same question within the minute is answered from the cache.
  os::AdvanceClock(10000);
  // The clock went from 10:37:42 to 10:37:52, so the minute in the key is the same; the missing
  // outer spaces make no difference either.
  EXPECT_EQ(b->QueryCost(120, "8812=5551", &status, false, "S=1", os::Now()), Currency::FromRaw(45000));
  EXPECT_EQ(status, 32);
  EXPECT_EQ(fake.Count(PT_TAR_COST), 1u);
  // Side A is another key, and so is the next minute.
  b->QueryCost(120, "8812=5551", &status, true, "S=1", os::Now());
  EXPECT_EQ(cache.Key(1).back(), '1');
  os::AdvanceClock(8000);  // 10:38:00
  b->QueryCost(120, "8812=5551", &status, false, "S=1", os::Now());
  EXPECT_EQ(cache.Count(), 3u);
  // The first 16 characters are the "1_" prefix and the 14 digits of the time, enough to show that
  // only the minute moved.
  EXPECT_EQ(cache.Key(2).substr(0, 16), "1_20240115103801");
  EXPECT_EQ(fake.Count(PT_TAR_COST), 3u);
  // Nothing to ask: no entry.
  EXPECT_EQ(b->QueryCost(0, "8812", &status, false, "", os::Now()), Currency());
  EXPECT_EQ(cache.Count(), 3u);
}

// The maximum duration shares the cache with the cost but has its own prefix, 3 instead of 1, so
// the two kinds of entry cannot be mistaken for each other.
TEST_F(TariffOperations, DurationKeyAndUnreadableEntries) {
  const auto b = OpenBlank();
  Duration(600);
  std::int32_t status = 0;
  EXPECT_EQ(b->QueryBothMaxDuration("88125551", &status, "4951234567", "S1,N=1", os::Now()), 600);
  auto &cache = *b->TariffCache();
  ASSERT_EQ(cache.Count(), 1u);
  // One question covers both sides, so the key carries side B's number and the services first,
  // then side A's number.
  EXPECT_EQ(cache.Key(0), "3_20240115103701" + Padded("88125551") +
                              "FFFFFFFF"
                              "S1,N|1" +
                              Padded("4951234567") + "FFFFFFFF");
  EXPECT_EQ(cache.Value(0), "600,0");
  auto sent = fake.Sent(PT_TAR_DURATION).at(0);
  EXPECT_EQ(RecordView(sent).GetInt32(PT_TAR_DURATION_COUNT), 2);
  // The second item starts one item size after the first; it is side A's, as the request lists
  // side B first.
  EXPECT_EQ(RecordView(sent).GetZText(PT_TAR_DURATION_ITEMS + PT_TAR_DURATION_ITEM_SIZE + PT_TAR_DURATION_ITEM_CODES,
                                      PT_TAR_CODES_MAX),
            "")
      << "side A is asked without the services";

  // Entries that cannot be read give a duration of 0, a cost of -1.0 and status 0.
  cache.Set(cache.Key(0), "x,y");
  // The clock has not moved, so the same question finds the overwritten entry. An unreadable entry
  // still counts as an answer and is not asked again.
  EXPECT_EQ(b->QueryBothMaxDuration("88125551", &status, "4951234567", "S1,N=1", os::Now()), 0);
  EXPECT_EQ(status, 0);
  // Built by hand for a 60-second question (3C in hex) to side B without services. It must match
  // the blank's own key exactly: with any difference the entry would be missed and the zero
  // request count below would fail.
  std::string key =
      "1_20240115103701"
      "0000003C" +
      Padded("88125551") +
      "FFFFFFFF"
      "0";
  cache.Set(key, "abc,");
  EXPECT_EQ(b->QueryCost(60, "88125551", &status, false, "", os::Now()), Currency::FromRaw(-10000));
  EXPECT_EQ(fake.Count(PT_TAR_COST), 0u);
}

TEST_F(TariffOperations, MaxDurationOfARunningSideNeedsNoQuestion) {
  const auto b = OpenBlank();
  b->SetDestCode("812");
  b->SetDestPhones("5551");
  SideAnswers(700, 0);
  // This opens side B's tarification, whose update answer allows 700 seconds; the later calls take
  // side B's limit from there.
  ASSERT_TRUE(b->StartServiceCharge());
  ASSERT_NE(b->SideBService(), nullptr);
  fake.ClearSent();
  // Starts at a value other than 0, so the check below shows that the call wrote the status.
  std::int32_t status = 5;
  EXPECT_EQ(b->GetMaxDuration(&status), 700);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fake.Count(PT_TAR_DURATION), 0u);
  // With a caller phone, side A is asked about, and the smaller answer counts.
  b->SetCnctToPhones("4951234567");
  Duration(400);
  // The running side B still allows 700 and side A answers 400, so the result is 400.
  EXPECT_EQ(b->GetMaxDuration(&status), 400);
  auto sent = fake.Sent(PT_TAR_DURATION).at(0);
  // Only side A is in the request, unlike the two items sent when neither side is running.
  EXPECT_EQ(RecordView(sent).GetInt32(PT_TAR_DURATION_COUNT), 1);
  EXPECT_EQ(RecordView(sent).GetInt32(PT_TAR_DURATION_ITEMS + PT_TAR_DURATION_ITEM_SIDE_KIND), PT_TAR_SIDE_A);
}

TEST_F(TariffOperations, LongestTalkIsLoweredToTheOrderedDuration) {
  Accounts({});
  struct tCase {
    std::int32_t ordered;
    std::int32_t money;
    std::int32_t answer;
  };
  // The answer is the smaller of the ordered duration and what the money allows: 300 of 300 and
  // 600, but 200 of 300 and 200. An ordered duration of -1 sets no limit, so 600 stays.
  const tCase cases[] = {{300, 600, 300}, {900, 600, 600}, {-1, 600, 600}, {300, 200, 200}};
  for (const auto &c : cases) {
    Duration(c.money);
    auto *b = CreateByMessage(Cp("6=812\r\n7=5551\r\n14=" + std::to_string(c.ordered) + "\r\n"));
    ASSERT_NE(b, nullptr);
    // Property 5 through the blank dispatcher.
    tMessageBlock block(25);
    // Offset 9 names the property, 13 the 4 bytes of its value and 17 the offset the value is
    // written to. Written at 21, those 4 bytes end exactly at the block's stated size of 25.
    block.SetI32(9, PTP_MAX_TALK_DURATION);
    block.SetI32(13, 4);
    block.SetI32(17, 21);
    std::int32_t status = -1;
    ASSERT_TRUE(plugin::ProcessMessage(b->RegistryKey(), PTM_BLANK_GET_PROPERTY, block.Get(), &status));
    EXPECT_EQ(block.I32(21), c.answer) << c.ordered << " " << c.money;
    // Requests pile up over the cases, so the last one belongs to this case.
    auto sent = fake.Sent(PT_TAR_DURATION).back();
    EXPECT_EQ(RecordView(sent).GetZText(PT_TAR_DURATION_ITEMS + PT_TAR_DURATION_ITEM_NUMBER, PT_TAR_NUMBER_MAX),
              "88125551");
    // The blank is released through its registry key; `b` must not be used after this.
    plugin::ProcessMessage(b->RegistryKey(), PTM_FREE_OBJECT, nullptr, nullptr);
  }
}

TEST_F(TariffOperations, EstimateAddsBothSides) {
  const auto none = Blank();
  Currency sideB, total;
  none->EstimateCost(60, sideB, total);
  EXPECT_EQ(sideB, Currency::FromRaw(-10000));
  EXPECT_EQ(total, Currency::FromRaw(-10000));
  EXPECT_EQ(fake.Count(PT_TAR_COST), 0u) << "without an account session nothing is asked";

  const auto b = OpenBlank();
  b->SetDestCode("812");
  b->SetDestPhones("5551");
  // One handler serves both sides and tells them apart by the side kind in the request, so a
  // mix-up of the sides would show in the sums.
  fake.Answer(PT_TAR_COST, [](hostlink::tBlock &r) {
    const bool sideA = r.GetInt32(PT_TAR_COST_SIDE_KIND) == PT_TAR_SIDE_A;
    r.SetInt64(PT_TAR_COST_RESULT, sideA ? 5000 : 40000);
  });
  b->EstimateCost(120, sideB, total);
  EXPECT_EQ(sideB, Currency::FromRaw(40000));
  EXPECT_EQ(total, Currency::FromRaw(-10000)) << "without a side A number there is no total";
  b->SetCnctToPhones("4951234567");
  // The total is 40000 for side B plus 5000 for side A, that is 4.50.
  b->EstimateCost(120, sideB, total);
  EXPECT_EQ(total, Currency::FromRaw(45000));
  EXPECT_EQ(b->EstimateDue(120), Currency::FromRaw(45000));
  fake.Answer(PT_TAR_COST, [](hostlink::tBlock &r) {
    const bool sideA = r.GetInt32(PT_TAR_COST_SIDE_KIND) == PT_TAR_SIDE_A;
    r.SetInt64(PT_TAR_COST_RESULT, sideA ? -10000 : 40000);
  });
  // The duration is part of the cost key, so 180 seconds cannot meet an entry left by the
  // 120-second questions, and the changed answer is seen.
  b->EstimateCost(180, sideB, total);
  EXPECT_EQ(total, Currency::FromRaw(-10000)) << "side A without a tariff: the total is its answer";
  EXPECT_EQ(b->EstimateDue(180), Currency::FromRaw(40000)) << "the due falls back on side B";
}

TEST_F(TariffOperations, ServiceChargeRunsSideBWithTheServices) {
  // The offered services have to be planted before the blank is opened, since opening the account
  // reads the lists.
  Offered({{"S1", 16, ""}});
  auto b = OpenBlank();
  b->SetDestCode("812");
  b->SetDestPhones("5551");
  SideAnswers(300, 20000);
  Payable(*b);
  b->SetServices("S1");
  // Checked before charging, because a refused service would leave the codes empty and the rest of
  // the test would prove nothing.
  ASSERT_EQ(b->GetServiceCodes(), "S1");
  fake.Answer(PT_TAR_TRANSFER);
  fake.ClearSent();
  ASSERT_TRUE(b->StartServiceCharge());
  EXPECT_EQ(b->GetAccountMode(), 2) << "charging needs the account active";
  const auto kinds = fake.Kinds();
  const std::vector<std::int32_t> sideRequests{PT_TAR_SIDE_OPEN, PT_TAR_SIDE_START, PT_TAR_SIDE_UPDATE};
  // Looks for the three requests in a row, in this order; other requests may come before or after
  // them.
  EXPECT_TRUE(std::ranges::search(kinds, sideRequests).begin() != kinds.end());
  auto update = fake.Sent(PT_TAR_SIDE_UPDATE).back();
  EXPECT_EQ(RecordView(update).GetByte(PT_TAR_SIDE_UPDATE_FINAL), 1);
  EXPECT_EQ(RecordView(update).GetZText(PT_TAR_SIDE_UPDATE_CODES, PT_TAR_CODES_MAX), "S1");
  // The current cost is the one the update answered, before anything is closed.
  EXPECT_EQ(b->GetCurrentCost(), Currency::FromRaw(20000));
  EXPECT_EQ(b->LastError(), "");

  // Again with the same codes: nothing to do.
  fake.ClearSent();
  // The side already runs with these codes, so the call succeeds without a single request.
  EXPECT_TRUE(b->StartServiceCharge());
  EXPECT_TRUE(fake.Sent().empty());

  // Closing adds the cost to side B's sum.
  b->CloseSideBTar(0, "S1", false);
  EXPECT_EQ(b->SideBService(), nullptr);
  // The sum is 20000 and not 40000: the cost of the close is added, while the equal cost of the
  // earlier update was only the current one.
  EXPECT_EQ(b->GetSideBCost(), Currency::FromRaw(20000));
}

TEST_F(TariffOperations, ServiceChargeTheMoneyDoesNotCover) {
  auto b = OpenBlank(true);
  // An allowed duration of -1 refuses the charge even though the side was opened. The error text
  // is the blank's own here, while the refused opening below reports the text the host holds.
  SideAnswers(-1, 0);
  ASSERT_FALSE(b->StartServiceCharge());
  EXPECT_EQ(Utf8(b->LastError()), "Недостаточно денег для оплаты услуг!");
  // A refused opening leaves no side and the session's error text.
  auto c = OpenBlank(true);
  fake.Fail(PT_TAR_SIDE_OPEN, 4, 0x01000001);
  host.Data().SetErrorText(2, 0, Cp("Нет тарифа"));
  ASSERT_FALSE(c->StartServiceCharge());
  EXPECT_EQ(c->SideBService(), nullptr);
  EXPECT_EQ(Utf8(c->LastError()), "Нет тарифа");
}

TEST_F(TariffOperations, OneOffServiceCharge) {
  Offered({{"S1", 16, ""}});
  auto b = OpenBlank();
  EXPECT_TRUE(b->ChargeServicesOnce()) << "no services, nothing to charge";
  EXPECT_EQ(fake.Count(PT_TAR_SERVICE_COST), 0u);
  Payable(*b);
  b->SetServices("S1");
  ASSERT_EQ(b->GetServiceCodes(), "S1");
  // A failed charge must leave side B's sum at zero and the services still open to charging, which
  // the successful retry below relies on.
  fake.Fail(PT_TAR_SERVICE_COST, 4, 0x01000001);
  host.Data().SetErrorText(2, 0, Cp("Услуга недоступна"));
  EXPECT_FALSE(b->ChargeServicesOnce());
  EXPECT_EQ(Utf8(b->LastError()), "Услуга недоступна");
  EXPECT_EQ(b->GetSideBCost(), Currency());
  fake.Answer(PT_TAR_SERVICE_COST, [](hostlink::tBlock &r) { r.SetInt64(PT_TAR_SERVICE_COST_COST, 15000); });
  EXPECT_TRUE(b->ChargeServicesOnce());
  EXPECT_EQ(b->GetSideBCost(), Currency::FromRaw(15000));
  // Asked again (an annulment whose receipt was refused, tried again), the services are not charged a
  // second time; the account never paid them.
  EXPECT_TRUE(b->ChargeServicesOnce());
  // The answer is still 15000 per request, so a second charge would have made the sum 30000.
  EXPECT_EQ(b->GetSideBCost(), Currency::FromRaw(15000));
  EXPECT_EQ(b->GetAccountCharges(), Currency());
  // With a side B tarification the services are charged there.
  SideAnswers(300, 0);
  ASSERT_TRUE(b->StartServiceCharge());
  EXPECT_FALSE(b->ChargeServicesOnce());
}

TEST_F(TariffOperations, AuthorizeOpensAndRefreshes) {
  Accounts({Cp("ПП-1")});
  OpenAnswers("4951234567");
  Account(2500000, 643, PT_TAR_ACCOUNT_DEBIT);
  Offered({{"S1", 16, ""}});
  fake.Answer(PT_TAR_SESSION);
  const auto b = Blank();
  b->SetPPName(Cp("ПП-1"));
  // Naming the account has already opened it for viewing and read the record and lists; clearing
  // here leaves only the requests of Authorize to be counted.
  fake.ClearSent();

  ASSERT_TRUE(b->Authorize(true));
  EXPECT_EQ(b->GetAccountMode(), 2);
  EXPECT_TRUE(b->GetMarkFlag());
  // The raw balance has four decimals, so 2500000 is 250,00. The brackets are empty because this
  // blank has no name for currency 643 in its list.
  EXPECT_EQ(Info(*b), "АКТИВЕН    Cчет:ДЕБЕТ    На счете:250,00()");
  EXPECT_EQ(fake.Count(PT_TAR_SERVICES), 0u) << "the same account, still a session: the lists stay";
  EXPECT_EQ(fake.Count(PT_TAR_ACCOUNT), 0u) << "the record was read when the account was opened for viewing";

  fake.Fail(PT_TAR_ACCOUNT_OPEN, 4, 0x0100000A);
  host.Data().SetErrorText(2, 0x0100000A, Cp("Счет закрыт"));
  EXPECT_FALSE(b->Authorize(false));
  EXPECT_EQ(Utf8(b->LastError()), "Счет закрыт");
  // The refused opening leaves the earlier mode in place, although the caller phones are cleared.
  EXPECT_EQ(b->GetAccountMode(), 2);
  std::string phones;
  b->GetCnctToPhones(phones);
  EXPECT_EQ(phones, "") << "a failed opening leaves no caller phones";
}

TEST_F(TariffOperations, FirstAccountOpeningReadsTheRecordAndTheLists) {
  Accounts({Cp("ПП-1")});
  OpenAnswers("4951234567");
  Account(2500000, 643, PT_TAR_ACCOUNT_DEBIT);
  Offered({});
  fake.Answer(PT_TAR_SESSION);
  const auto b = Blank();
  // Cleared before the account is named, so that the requests of the opening itself are seen.
  fake.ClearSent();
  b->SetPPName(Cp("ПП-1"));
  // The whole list is compared, so an extra request or another order fails: the account is opened
  // before its session, record and lists are asked for.
  EXPECT_EQ(fake.Kinds(),
            (std::vector<std::int32_t>{PT_TAR_ACCOUNT_OPEN, PT_TAR_SESSION, PT_TAR_ACCOUNT, PT_TAR_SERVICES}));
  std::string phones;
  b->GetCnctToPhones(phones);
  EXPECT_EQ(phones, "4951234567") << "the caller phones are the account's";
  // Mode 1 is viewing and mode 2 active, which the first word of the line below follows.
  EXPECT_EQ(b->GetAccountMode(), 1);
  EXPECT_EQ(Info(*b), "ПРОСМОТР   Cчет:ДЕБЕТ    На счете:250,00()");
}

TEST_F(TariffOperations, AccountLineByTypeAndMode) {
  struct tCase {
    std::int32_t type;
    std::int64_t balance;
    bool active;
    const char *line;
  };
  // Balances are rounded to two places: -123456 is -12.3456 and gives -12,35, while 5 gives 0,00.
  // An unknown type is shown by its number. Its literal is split because two question marks
  // followed by an opening bracket form a trigraph.
  const tCase cases[] = {
      {0, 2500000, false, "ПРОСМОТР   Cчет:ДЕБЕТ    На счете:250,00(руб)"},
      {1, -123456, true, "АКТИВЕН    Счет:КРЕДИТ   На счете:-12,35(руб)"},
      {2, 0, false, "ПРОСМОТР   Счет:БЕЗЛИМИТ На счете:0,00(руб)"},
      {7, 5, true,
       "АКТИВЕН    Счет:??"
       "?( 7) На счете:0,00(руб)"},
  };
  for (const auto &c : cases) {
    Accounts({Cp("ПП-1")});
    OpenAnswers();
    Offered({});
    Account(c.balance, 643, c.type);
    const auto b = Blank();
    // The name is given in capitals and appears in small letters in the line.
    b->CurrencyList()->push_back({Cp("РУБ"), 643});
    b->SetPPName(Cp("ПП-1"));
    if (c.active) b->Authorize(true);
    EXPECT_EQ(Utf8(b->BuildAccountInfo()), c.line);
  }
  const auto b = Blank();
  EXPECT_EQ(b->BuildAccountInfo(), "") << "no account session, no line";
}

TEST_F(TariffOperations, AccountIsReadAgainWhenItsMoneyMayHaveChanged) {
  auto b = OpenBlank();
  std::string line = b->BuildAccountInfo();
  EXPECT_EQ(fake.Count(PT_TAR_ACCOUNT), 0u) << "built from the kept record";
  // The text has one byte per character here: seven letters and four spaces come first, so index
  // 11 is the first letter of the label.
  EXPECT_EQ(line[11], 'C') << "the debit line begins with a Latin C";

  // A transfer changes the balance.
  fake.Answer(PT_TAR_TRANSFER);
  ASSERT_TRUE(b->TransferToAccount(Currency::FromRaw(10000)));
  EXPECT_EQ(b->GetAccountCredit(), Currency::FromRaw(10000));
  Account(2510000, 643, PT_TAR_ACCOUNT_DEBIT);
  EXPECT_EQ(Utf8(b->BuildAccountInfo()), "АКТИВЕН    Cчет:ДЕБЕТ    На счете:251,00()");
  EXPECT_EQ(fake.Count(PT_TAR_ACCOUNT), 1u);
  b->BuildAccountInfo();
  EXPECT_EQ(fake.Count(PT_TAR_ACCOUNT), 1u);

  // So does a side's tarification once it answers after the last read.
  SideAnswers(300, 0);
  // The side's answer has to be later than the last read of the account to make the record stale,
  // so the clock must move first.
  os::AdvanceClock(1000);
  ASSERT_TRUE(b->StartServiceCharge());
  b->BuildAccountInfo();
  EXPECT_EQ(fake.Count(PT_TAR_ACCOUNT), 2u);

  // A record that cannot be read: type 0, 0.00, no currency, and the next build asks again.
  fake.Fail(PT_TAR_TRANSFER, 4, 0x03000001);
  EXPECT_FALSE(b->TransferToAccount(Currency::FromRaw(10000)));
  fake.Fail(PT_TAR_ACCOUNT, 4, 0x03000001);
  os::AdvanceClock(1000);
  // The running side answers again a second after the last read, so the next build asks for the
  // record, and that read fails.
  b->UpdateRunningTar();
  EXPECT_EQ(Utf8(b->BuildAccountInfo()), "АКТИВЕН    Cчет:ДЕБЕТ    На счете:0,00()");
  b->BuildAccountInfo();
  // Two reads came before, and each of the two builds above added one: a failed read is not kept
  // as a record.
  EXPECT_EQ(fake.Count(PT_TAR_ACCOUNT), 4u);
}

TEST_F(TariffOperations, PriorityAndFlagsFromTheNames) {
  // Marks count only at the start of a name, after any spaces. '!' with a digit gives the priority
  // and ends the marks, so the '@' of P2 adds no flag. Otherwise '@' is 1, '^' is 2 and '~' is 4:
  // "@^" gives 3 and "~@" gives 5. A '!' without a digit gives priority 0.
  Offered({{"P5", 16, "!5 Срочный"},
           {"F3", 16, "@^Вызов"},
           {"P2", 1000, "  !2@ отметка"},
           {"F5", 16, "~@"},
           {"P0", 16, "!"},
           {"PX", 16, "!X"},
           {"N1", 1000, "Вежливо @"},
           {"G", 2000, "Прочее"}});
  const auto b = OpenBlank();
  Payable(*b);
  struct tCase {
    const char *code;
    std::int32_t priority;
    std::int32_t flags;
  };
  // ZZ is not offered at all and gets -1, which sets it apart from an offered code of priority 0.
  const tCase cases[] = {{"P5", 5, 0}, {"F3", 0, 3}, {"P2", 2, 0}, {"F5", 0, 5},
                         {"P0", 0, 0}, {"PX", 0, 0}, {"N1", 0, 0}, {"ZZ", -1, 0}};
  for (const auto &c : cases) {
    std::int32_t flags = -1;
    EXPECT_EQ(blank::CodePriority(b->TariffServiceList(), c.code, flags), c.priority) << c.code;
    EXPECT_EQ(flags, c.flags) << c.code;
  }
  rtl::tStringList list;
  // The second field of an offer decides the list: 16 is a service and 1000 a note. G, with 2000,
  // is in neither.
  EXPECT_EQ(b->GetAllowedServices(list), 5);
  EXPECT_EQ(list.CommaText(), "P5,F3,F5,P0,PX");
  EXPECT_EQ(b->GetAllowedNotes(list), 2);
  EXPECT_EQ(list.CommaText(), "P2,N1");

  b->SetServices("F3,P5");
  b->SetServNotes("P2");
  // Services and notes compete together: P5 has 5, P2 has 2 and F3 has 0, so P5 wins.
  EXPECT_EQ(b->GetPriorService(), "P5");
  EXPECT_EQ(b->GetPriorServValue(), 5);
  EXPECT_EQ(b->GetServFlagsValue(), 3);
  EXPECT_EQ(b->GetBlankFlags(), 1);
  // Codes of priority 0 only: no prior service, the value of the last one stays (P2's, once F5
  // replaced the services).
  b->SetServices("F5");
  EXPECT_EQ(b->GetPriorService(), "P2");
  b->SetServNotes("");
  EXPECT_EQ(b->GetPriorService(), "");
  EXPECT_EQ(b->GetPriorServValue(), 2);
  EXPECT_EQ(b->GetServFlagsValue(), 5);
}

TEST_F(TariffOperations, RefreshDropsWhatIsNoLongerOffered) {
  Offered({{"S1", 16, ""}, {"S2", 16, ""}, {"N1", 1000, ""}});
  const auto b = OpenBlank();
  Payable(*b);
  b->SetServices("S1,S2");
  b->SetServNotes("N1");
  ASSERT_EQ(b->GetServiceCodes(), "N1,S1,S2");
  // S1 is offered again in small letters and still counts as the chosen one, which keeps its own
  // spelling. S2 and N1 are gone, and the new N2 is not chosen by itself.
  Offered({{"s1", 16, ""}, {"N2", 1000, ""}});
  b->RefreshServiceLists();
  std::string services, notes;
  b->GetServices(services);
  b->GetServNotes(notes);
  EXPECT_EQ(services, "S1");
  EXPECT_EQ(notes, "");
}

TEST_F(TariffOperations, ServicesTheRunningTalkCannotPayForAreRefused) {
  Offered({{"S1", 16, ""}, {"S2", 16, ""}});
  auto b = OpenBlank(true);
  Payable(*b);
  b->SetServices("S1");
  SideAnswers(300, 0);
  ASSERT_TRUE(b->StartServiceCharge());
  b->SetTalkDuration(100);
  // The talk has lasted 100 seconds. With S2 the money allows only 50, so S2 must be refused;
  // without it 300 are allowed.
  fake.Answer(PT_TAR_SIDE_UPDATE, [](hostlink::tBlock &r) {
    const bool withS2 = r.GetZText(PT_TAR_SIDE_UPDATE_CODES, PT_TAR_CODES_MAX).find("S2") != std::string::npos;
    r.SetInt32(PT_TAR_SIDE_UPDATE_ALLOWED, withS2 ? 50 : 300);
  });
  fake.ClearSent();
  b->SetServices("S1,S2");
  std::string services;
  b->GetServices(services);
  EXPECT_EQ(services, "S1");
  const auto updates = fake.Sent(PT_TAR_SIDE_UPDATE);
  // The first update tries S1 and S2 together; the second puts the running side back to S1, or it
  // would go on being charged with the refused service.
  ASSERT_EQ(updates.size(), 2u);
  auto second = updates[1];
  EXPECT_EQ(RecordView(second).GetZText(PT_TAR_SIDE_UPDATE_CODES, PT_TAR_CODES_MAX), "S1");
}

TEST_F(TariffOperations, NewBlankWithOneAccountOpensItForViewing) {
  Accounts({Cp("ПП-1")});
  OpenAnswers();
  Account(2500000, 643, PT_TAR_ACCOUNT_DEBIT);
  Offered({});
  fake.Answer(PT_TAR_SESSION);
  auto *b = CreateByMessage();
  ASSERT_NE(b, nullptr);
  std::vector<std::int32_t> opening;
  // Keeps only the four kinds whose order matters here; other requests, such as the session's, are
  // left out.
  for (const auto kind : fake.Kinds())
    if (kind == PT_TAR_ACCOUNTS || kind == PT_TAR_ACCOUNT_OPEN || kind == PT_TAR_ACCOUNT || kind == PT_TAR_SERVICES)
      opening.push_back(kind);
  EXPECT_EQ(opening,
            (std::vector<std::int32_t>{PT_TAR_ACCOUNTS, PT_TAR_ACCOUNT_OPEN, PT_TAR_ACCOUNT, PT_TAR_SERVICES}));
  auto open = fake.Sent(PT_TAR_ACCOUNT_OPEN).at(0);
  EXPECT_EQ(RecordView(open).GetInt32(PT_TAR_ACCOUNT_OPEN_MODE), PT_TAR_ACCOUNT_VIEW_ONLY);
  EXPECT_EQ(b->GetAccountMode(), 1);
  EXPECT_EQ(Utf8(b->GetPPName()), "ПП-1");
  // The comparison stops at the opening bracket, so the test does not depend on the currency name.
  EXPECT_TRUE(Info(*b).starts_with("ПРОСМОТР   Cчет:ДЕБЕТ    На счете:250,00(")) << Info(*b);
}

}  // namespace
}  // namespace pp::test
