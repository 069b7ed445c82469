// The host model's tarification over 0x50001: each request record built as the plug-in builds it,
// sent through tHostModel::Callback, and the answered fields read byte by byte.
#include <gtest/gtest.h>

#include "host/model/host_model.h"
#include "host/model/tariff_pricing.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_time.h"
#include "tests/host/tar_record.h"

namespace {

using namespace pp::host;
using namespace pp::literals;
using pp::rtl::Currency;
using pp::test::SendTarRecord;
using pp::test::tMessageBlock;
using pp::test::tTarAnswer;

// Checks the model's prices, accounts and per-side billing against a small fixed set of tariffs
// whose sums can be worked out by hand. SetUp activates a model and loads its data; the helpers
// fill one request record, send it and hand back the answer or the field a test reads. Between
// requests the model remembers state by context, whose low half tells one blank from another:
// OpenAccount picks the account that later transfers, durations and sides draw on. A side runs
// through Open, Start, Update and Close, tied together by the id that Open stores in tSide.
// Amounts are raw units of 1/10000, so 30000 is 3.00.
constexpr std::int32_t kRuble = 643;
constexpr const char *kMoscow = "84951234567";   // 3.00 a minute by day, 1.50 by night
// Matches the tariff prefix "8" but not "8495", while kMoscow matches both and is priced by the
// longer one.
constexpr const char *kFarAway = "83512345678";  // 5.00 a minute
constexpr const char *kOwnPhone = "2123456";     // local: free

Currency Money(std::int64_t raw) { return Currency::FromRaw(raw); }

// A moment is a double counted in days, with the time of day as its fraction, which is why the
// side helpers add a duration as seconds / 86400.0. The date is fixed, so expected prices depend
// on the time of day alone.
double At(int hour, int minute, int second) {
  return pp::rtl::EncodeDate(2024, 1, 15) + pp::rtl::EncodeTime(hour, minute, second, 0);
}

// A refusal's status word is its class ORed with its code, so the same code under another class is
// a different word. It is built unsigned because words such as 0xFF000123 do not fit a signed
// 32-bit value; the tests cast the answered status to match.
std::uint32_t Refused(std::uint32_t statusClass, tTarCode code) { return statusClass | code; }

class TariffRequests : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture object, so balances changed by one test never reach the
  // next.
  void SetUp() override {
    // Callback is called without an object, so this model has to be made the active one before a
    // record is sent.
    model_.Activate();
    auto &data = model_.Data();
    // A tariff holds a number prefix, a step in seconds and price bands, each starting at a second
    // of the day. Here the one band starts at 0, so 5.00 a minute holds all day.
    data.AddTariff({"8", 60, Money(0), {{0, Money(50000)}}});
    // The bands start at 8 * 3600 = 28800 and 22 * 3600 = 79200 seconds: 12:00:30 falls in the
    // first at 3.00, 23:00:30 in the second at 1.50.
    data.AddTariff({"8495", 60, Money(0), {{8 * 3600, Money(30000)}, {22 * 3600, Money(15000)}}});
    data.AddTariff({"2", 60, Money(0), {{0, Money(0)}}});
    // The third value replaces the matched prefix in the answered number: "2123456" loses its "2",
    // gains "4952" and becomes "4952123456" in zone 1.
    data.AddZone({"2", 1, "4952"});
    data.AddZone({"7", 7, ""});
    // Payment type 4, group 16, priority 5, no flags, 10.00. The priority shows up as "!5 " in
    // front of the listed name.
    data.AddTarService({4, 16, "SRV", "Срочный"_cp.data(), 5, 0, Money(100000)});
    data.AddTarService(
        {4, 17, "NOTIFYNOTIFY", "Уведомление"_cp.data(), 0, PT_TAR_FLAG_AT | PT_TAR_FLAG_CARET, Money(25000)});
    // Group 1000 needs two bytes, which makes the list test check the high byte as well; the price
    // of 0 lets the service be ordered without changing a sum.
    data.AddTarService({4, 1000, "N1", "Отметка"_cp.data(), 0, 0, Money(0)});
    // Belongs to payment type 5, so it must be missing from the list for type 4, and ordering it
    // in the cost tests must fail.
    data.AddTarService({5, 16, "OTHER", "Чужая"_cp.data(), 0, 0, Money(10000)});
    // The debit account most tests spend from: 100.00 and no credit, with the phones and two texts
    // that opening it must answer.
    data.PutAccount({1,
                     "Переговорный пункт"_cp.data(),
                     PT_TAR_ACCOUNT_DEBIT,
                     kRuble,
                     Money(1'000'000),
                     {},
                     "2123456,2123457",
                     {std::string("Первый"_cp), std::string("Второй"_cp)},
                     false});
    // 10.00 of balance plus 50.00 of credit, so 60.00 can be spent before the account refuses.
    data.PutAccount(
        {2, "Кредит"_cp.data(), PT_TAR_ACCOUNT_CREDIT, kRuble, Money(100'000), Money(500'000), "", {}, false});
    data.PutAccount({3, "Безлимит"_cp.data(), PT_TAR_ACCOUNT_UNLIMITED, kRuble, Money(0), {}, "", {}, false});
    // The last value marks the account blocked: it still appears in the account list but cannot be
    // opened.
    data.PutAccount({4, "Закрыт"_cp.data(), PT_TAR_ACCOUNT_DEBIT, kRuble, Money(0), {}, "", {}, true});
  }

  // Reads the model's data directly rather than through a request, so a test can compare the
  // stored balance with the answered one. The result of Account is dereferenced unchecked: pass
  // only ids that SetUp has put in.
  Currency Balance(std::int32_t id) { return model_.Data().Account(id)->balance; }

  // Makes the account the current one for the blank named by low; a second successful call for the
  // same blank replaces the first. Passing another low opens the same account for a second blank.
  tTarAnswer OpenAccount(std::int32_t id, std::int32_t mode = 0, std::int32_t low = pp::test::kTarLow) {
    tMessageBlock record(PT_TAR_ACCOUNT_OPEN_SIZE);
    record.SetDouble(PT_TAR_ACCOUNT_OPEN_MOMENT, At(12, 0, 0));
    record.SetI32(PT_TAR_ACCOUNT_OPEN_MODE, mode);
    record.SetI32(PT_TAR_ACCOUNT_OPEN_PAYMENT_TYPE, 4);
    record.SetI32(PT_TAR_ACCOUNT_OPEN_VALUE_109, 3);
    // The record tells the host where its account block lies and how large it is; the id goes in
    // inside that block, and the phones and texts come back in it.
    record.SetI32(PT_TAR_ACCOUNT_OPEN_BLOCK_SIZE_AT, PT_TAR_ACCOUNT_BLOCK_SIZE);
    record.SetI32(PT_TAR_ACCOUNT_OPEN_BLOCK_AT, PT_TAR_ACCOUNT_OPEN_BLOCK);
    record.SetI32(PT_TAR_ACCOUNT_OPEN_BLOCK + PT_TAR_ACCOUNT_BLOCK_ID, id);
    const auto answer = SendTarRecord(record, PT_TAR_ACCOUNT_OPEN, low);
    // Copied after sending, so lastOpen_ holds what the host wrote, not just the question. It is
    // overwritten on failed openings too, which lets tests check that the block was left empty.
    lastOpen_ = record;
    return answer;
  }

  // The account record of request 21: answer, balance, currency, type.
  tTarAnswer ReadAccount(tMessageBlock &record) { return SendTarRecord(record, PT_TAR_ACCOUNT); }

  // A positive amount pays in and a negative one takes out. The record names no account: the money
  // moves on the one the blank has opened.
  tTarAnswer Transfer(std::int64_t amount, std::int32_t currency = kRuble) {
    tMessageBlock record(PT_TAR_TRANSFER_SIZE);
    record.SetI64(PT_TAR_TRANSFER_AMOUNT, amount);
    record.SetI32(PT_TAR_TRANSFER_CURRENCY, currency);
    record.SetDouble(PT_TAR_TRANSFER_MOMENT, At(12, 0, 0));
    return SendTarRecord(record, PT_TAR_TRANSFER);
  }

  // Request 72 as the session sends it; the cost answered, or the record's -1.00 when unanswered.
  std::int64_t Cost(const char *number, const char *codes, double moment, std::int32_t duration,
                    tTarAnswer *answer = nullptr) {
    tMessageBlock record(PT_TAR_COST_SIZE);
    record.SetI32(PT_TAR_COST_SERVICE_TYPE, PT_TAR_SERVICE_ORDERED);
    record.SetI32(PT_TAR_COST_SIDE_KIND, PT_TAR_SIDE_B);
    record.SetText(PT_TAR_COST_NUMBER, number);
    record.SetText(PT_TAR_COST_CODES, codes);
    record.SetI32(PT_TAR_COST_VALUE_1162, 1);
    record.SetI32(PT_TAR_COST_VALUE_1166, 1);
    record.SetI32(PT_TAR_COST_CHANNEL, -1);
    // The moment, duration and result are reached through offsets stored in the record, so these
    // three fields must point at the places filled below.
    record.SetI32(PT_TAR_COST_MOMENT_AT, PT_TAR_COST_MOMENT);
    record.SetI32(PT_TAR_COST_DURATION_AT, PT_TAR_COST_DURATION);
    record.SetI32(PT_TAR_COST_RESULT_AT, PT_TAR_COST_RESULT);
    record.SetDouble(PT_TAR_COST_MOMENT, moment);
    record.SetI32(PT_TAR_COST_DURATION, duration);
    // Preset so that a cost the host never writes reads as unknown and not as 0, which is a real
    // price for a talk of no length.
    record.SetI64(PT_TAR_COST_RESULT, PT_TAR_UNKNOWN_COST);
    const auto sent = SendTarRecord(record, PT_TAR_COST);
    if (answer != nullptr) *answer = sent;
    return record.I64(PT_TAR_COST_RESULT);
  }

  // Request 80 with a side B item and, when given, a side A item; the maximum duration answered.
  std::int32_t MaxDuration(const char *numberB, const char *codesB, const char *numberA, tTarAnswer *answer = nullptr) {
    tMessageBlock record(PT_TAR_DURATION_SIZE);
    record.SetI32(PT_TAR_DURATION_CONTEXT_LOW, pp::test::kTarLow);
    record.SetI32(PT_TAR_DURATION_SERVICE_TYPE, PT_TAR_SERVICE_ORDERED);
    record.SetDouble(PT_TAR_DURATION_MOMENT, At(12, 0, 30));
    std::int32_t count = 0;
    const auto item = [&](const char *number, const char *codes, std::int32_t sideKind) {
      // Post-increment places the first item at PT_TAR_DURATION_ITEMS and the second one item size
      // further, and leaves count at the number written. The count must therefore go into the
      // record after the items.
      const std::size_t at = PT_TAR_DURATION_ITEMS + count++ * PT_TAR_DURATION_ITEM_SIZE;
      record.SetU32(at, PT_TAR_DURATION_ITEM_SIZE);
      record.SetText(at + PT_TAR_DURATION_ITEM_NUMBER, number);
      record.SetText(at + PT_TAR_DURATION_ITEM_CODES, codes);
      record.SetI32(at + PT_TAR_DURATION_ITEM_SIDE_KIND, sideKind);
      record.SetI32(at + PT_TAR_DURATION_ITEM_CHANNEL, -1);
    };
    item(numberB, codesB, PT_TAR_SIDE_B);
    if (numberA != nullptr) item(numberA, "", PT_TAR_SIDE_A);
    record.SetI32(PT_TAR_DURATION_COUNT, count);
    record.SetI32(PT_TAR_DURATION_FIRST, PT_TAR_DURATION_ITEMS);
    const auto sent = SendTarRecord(record, PT_TAR_DURATION);
    if (answer != nullptr) *answer = sent;
    // 0 comes back both when there is no money and when the request is refused; pass answer to
    // tell the two apart.
    return record.I32(PT_TAR_DURATION_ANSWER);
  }

  tHostModel model_;
  // The record of the latest OpenAccount call, whether it succeeded or not.
  tMessageBlock lastOpen_{PT_TAR_ACCOUNT_OPEN_SIZE};
};

TEST_F(TariffRequests, SessionAnswersTheZoneAndTheNumberAsTheTarificationKnowsIt) {
  tMessageBlock record(PT_TAR_SESSION_SIZE);
  record.SetDouble(PT_TAR_SESSION_MOMENT, At(12, 0, 0));
  record.SetI32(PT_TAR_SESSION_CALL_VALUE_23, -1);
  record.SetI32(PT_TAR_SESSION_CHANNEL, -1);
  record.SetText(PT_TAR_SESSION_NUMBER, kOwnPhone);
  record.SetI32(PT_TAR_SESSION_CALL_VALUE_0B, -1);
  const auto answer = SendTarRecord(record, PT_TAR_SESSION);
  ASSERT_TRUE(answer.answered);
  EXPECT_EQ(answer.result, 0);
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(record.I32(PT_TAR_SESSION_ZONE), 1);
  EXPECT_EQ(record.ZText(PT_TAR_SESSION_ANSWER_NUMBER, PT_TAR_NUMBER_MAX), "4952123456");
  // The answer is also remembered by the model under the context the record was sent with, so the
  // lookup has to be built from the same two halves.
  const auto session = model_.Tariffs().SessionOf(MakeTarContext(pp::test::kTarLow, pp::test::kTarHigh));
  ASSERT_TRUE(session.has_value());  // kept for the blank's context
  EXPECT_EQ(session->zone, 1);
  // Eight bytes are the seven digits and the closing zero, so a converted number written over the
  // question would show.
  EXPECT_EQ(record.Text(PT_TAR_SESSION_NUMBER, 8), std::string(kOwnPhone) + '\0');  // the question is left as sent

  tMessageBlock unknown(PT_TAR_SESSION_SIZE);
  // Starts with neither "2" nor "7", the two zone prefixes, so no zone can be found. The request
  // is still answered, as a refusal, and the zone stays 0.
  unknown.SetText(PT_TAR_SESSION_NUMBER, "5550000");
  const auto refused = SendTarRecord(unknown, PT_TAR_SESSION);
  EXPECT_TRUE(refused.answered);
  EXPECT_EQ(refused.result, kTarRefused);
  EXPECT_EQ(static_cast<std::uint32_t>(refused.status), Refused(PT_TAR_CLASS_REQUEST, kTarUnknownNumber));
  EXPECT_EQ(unknown.I32(PT_TAR_SESSION_ZONE), 0);
}

TEST_F(TariffRequests, ServiceListCarriesGroupCodeAndTheNameWithPriorityOrFlags) {
  tMessageBlock record(PT_TAR_SERVICES_SIZE);
  record.SetI32(PT_TAR_SERVICES_PAYMENT_TYPE, 4);
  // The capacity field works both ways: it goes in as the number of entries there is room for and
  // comes back as the number filled, here 3.
  record.SetI32(PT_TAR_SERVICES_CAPACITY, PT_TAR_SERVICES_MAX);
  record.SetI32(PT_TAR_SERVICES_FIRST, PT_TAR_SERVICES_ENTRIES);
  pp::test::InitEntries(record, PT_TAR_SERVICES_ENTRIES, PT_TAR_SERVICES_MAX, PT_TAR_SERVICE_ENTRY_SIZE);
  ASSERT_EQ(SendTarRecord(record, PT_TAR_SERVICES).result, 0);
  ASSERT_EQ(record.I32(PT_TAR_SERVICES_CAPACITY), 3);  // the other payment type's service is not offered

  struct tExpected {
    std::int32_t group;
    std::string code;  // the whole 12-byte field
    std::string name;
  };
  // A priority is put before the name as "!5 ", the two flags as "@^", and a service with neither
  // keeps its bare name. Codes are padded with zeros to the full twelve bytes: "SRV" takes nine of
  // them, "N1" ten.
  const tExpected expected[] = {
      {16, std::string("SRV") + std::string(9, '\0'), "!5 "_cp.data() + std::string("Срочный"_cp)},
      {17, "NOTIFYNOTIFY", "@^" + std::string("Уведомление"_cp)},  // a code that fills its field has no zero
      {1000, std::string("N1") + std::string(10, '\0'), std::string("Отметка"_cp)},
  };
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    const std::size_t entry = PT_TAR_SERVICES_ENTRIES + k * PT_TAR_SERVICE_ENTRY_SIZE;
    SCOPED_TRACE(k);
    EXPECT_EQ(record.U32(entry), PT_TAR_SERVICE_ENTRY_SIZE);
    // The group is two bytes, low byte first: 1000 is 0xE8 followed by 0x03. Reading one byte
    // would give 232.
    EXPECT_EQ(record.Byte(entry + PT_TAR_SERVICE_ENTRY_GROUP) | record.Byte(entry + PT_TAR_SERVICE_ENTRY_GROUP + 1)
                                                                    << 8,
              expected[k].group);
    // Text compares the whole field, zeros included, because a twelve-letter code has no
    // terminator to stop at.
    EXPECT_EQ(record.Text(entry + PT_TAR_SERVICE_ENTRY_CODE, PT_TAR_SERVICE_ENTRY_CODE_LENGTH), expected[k].code);
    EXPECT_EQ(record.ZText(entry + PT_TAR_SERVICE_ENTRY_NAME, PT_TAR_SERVICE_ENTRY_NAME_LENGTH - 1), expected[k].name);
  }

  // A capacity below the list's length is respected.
  tMessageBlock small(PT_TAR_SERVICES_SIZE);
  small.SetI32(PT_TAR_SERVICES_PAYMENT_TYPE, 4);
  small.SetI32(PT_TAR_SERVICES_CAPACITY, 1);
  small.SetI32(PT_TAR_SERVICES_FIRST, PT_TAR_SERVICES_ENTRIES);
  ASSERT_EQ(SendTarRecord(small, PT_TAR_SERVICES).result, 0);
  EXPECT_EQ(small.I32(PT_TAR_SERVICES_CAPACITY), 1);
  // The second entry's code would begin with the "N" of NOTIFYNOTIFY if the host had written past
  // the capacity of 1.
  EXPECT_EQ(small.Byte(PT_TAR_SERVICES_ENTRIES + PT_TAR_SERVICE_ENTRY_SIZE + PT_TAR_SERVICE_ENTRY_CODE), 0);
}

TEST_F(TariffRequests, AccountListAndOpeningAnAccount) {
  tMessageBlock list(PT_TAR_ACCOUNTS_SIZE);
  list.SetI32(PT_TAR_ACCOUNTS_VALUE_48, 3);
  list.SetI32(PT_TAR_ACCOUNTS_CAPACITY, PT_TAR_ACCOUNTS_MAX);
  list.SetI32(PT_TAR_ACCOUNTS_FIRST, PT_TAR_ACCOUNTS_ENTRIES);
  ASSERT_EQ(SendTarRecord(list, PT_TAR_ACCOUNTS).result, 0);
  // Blocked account 4 is counted too; being blocked matters only when it is opened.
  ASSERT_EQ(list.I32(PT_TAR_ACCOUNTS_CAPACITY), 4);
  const std::size_t second = PT_TAR_ACCOUNTS_ENTRIES + PT_TAR_ACCOUNTS_ENTRY_SIZE;
  EXPECT_EQ(list.I32(second + PT_TAR_ACCOUNTS_ENTRY_ID), 2);
  EXPECT_EQ(list.ZText(second + PT_TAR_ACCOUNTS_ENTRY_NAME, PT_TAR_ACCOUNT_NAME_MAX), "Кредит"_cp);

  ASSERT_EQ(OpenAccount(1).result, 0);
  const std::size_t block = PT_TAR_ACCOUNT_OPEN_BLOCK;
  EXPECT_EQ(lastOpen_.ZText(block + PT_TAR_ACCOUNT_BLOCK_TEXT1, PT_TAR_ACCOUNT_TEXT_MAX), "Первый"_cp);
  EXPECT_EQ(lastOpen_.ZText(block + PT_TAR_ACCOUNT_BLOCK_TEXT2, PT_TAR_ACCOUNT_TEXT_MAX), "Второй"_cp);
  EXPECT_EQ(lastOpen_.ZText(block + PT_TAR_ACCOUNT_BLOCK_PHONES, PT_TAR_ACCOUNT_PHONES_MAX), "2123456,2123457");

  tMessageBlock account(PT_TAR_ACCOUNT_SIZE);
  // The question carries no account id: the answer describes whichever account the blank has open.
  ASSERT_EQ(ReadAccount(account).result, 0);
  EXPECT_EQ(account.I64(PT_TAR_ACCOUNT_BALANCE), 1'000'000);
  EXPECT_EQ(account.I32(PT_TAR_ACCOUNT_CURRENCY), kRuble);
  EXPECT_EQ(account.I32(PT_TAR_ACCOUNT_TYPE), PT_TAR_ACCOUNT_DEBIT);
}

// Each way an opening fails answers its status word, and the account the blank had open stays open.
TEST_F(TariffRequests, AccountOpeningFailuresByClass) {
  tMessageBlock account(PT_TAR_ACCOUNT_SIZE);
  // Nothing has been opened for this blank yet, so there is no account to describe.
  const auto noAccount = ReadAccount(account);
  EXPECT_EQ(static_cast<std::uint32_t>(noAccount.status), Refused(PT_TAR_CLASS_ACCOUNT, kTarNoAccount));
  EXPECT_EQ(noAccount.result, kTarRefused);

  // Account 2 is the only credit account in the data, so reading the type after a failed opening
  // is enough to show that it is still the open one.
  ASSERT_EQ(OpenAccount(2).result, 0);
  struct tCase {
    const char *what;
    std::int32_t id;
    std::uint32_t status;
  };
  const tCase cases[] = {
      {"unknown account", 99, Refused(PT_TAR_CLASS_REQUEST, kTarUnknownAccount)},
      {"blocked account", 4, Refused(PT_TAR_CLASS_ACCOUNT, kTarAccountBlocked)},
      {"the name is not in the list", -1, Refused(PT_TAR_CLASS_REQUEST, kTarUnknownAccount)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const auto answer = OpenAccount(c.id);
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(static_cast<std::uint32_t>(answer.status), c.status);
    EXPECT_EQ(answer.result, kTarRefused);
    EXPECT_EQ(lastOpen_.Byte(PT_TAR_ACCOUNT_OPEN_BLOCK + PT_TAR_ACCOUNT_BLOCK_PHONES), 0);
    ASSERT_EQ(ReadAccount(account).result, 0);
    EXPECT_EQ(account.I32(PT_TAR_ACCOUNT_TYPE), PT_TAR_ACCOUNT_CREDIT);  // still account 2
  }

  // The seam: a chosen status word and result code, nothing else answered; the blank with the
  // context keeps the word as its last tarification error, and the host has its text.
  tHostBlank blank;
  blank.handle = 0x7001;
  blank.tarLow = pp::test::kTarLow;
  blank.tarHigh = pp::test::kTarHigh;
  model_.Data().PutBlank(blank);
  model_.Data().SetErrorText(1, static_cast<std::int32_t>(0xFF000123u), "Сбой тарификации"_cp.data());
  // Makes the opening of account 1, which would otherwise succeed, answer this status word and
  // result 7, so both values can be followed through to the caller.
  model_.FailRequest(PT_TAR_ACCOUNT_OPEN, 0xFF000123u, 7);
  const auto failed = OpenAccount(1);
  EXPECT_TRUE(failed.answered);
  EXPECT_EQ(static_cast<std::uint32_t>(failed.status), 0xFF000123u);
  EXPECT_EQ(failed.result, 7);
  // Account 1 has phones, so a zero first byte shows that the account block was not filled in.
  EXPECT_EQ(lastOpen_.Byte(PT_TAR_ACCOUNT_OPEN_BLOCK + PT_TAR_ACCOUNT_BLOCK_PHONES), 0);
  // The blank is found by its context halves, set above to the ones OpenAccount sends with. The
  // word is stored signed, hence the cast.
  EXPECT_EQ(model_.Data().Blank(0x7001)->tarErrorCode, static_cast<std::int32_t>(0xFF000123u));
  // The fault has to be cleared before the same request is expected to succeed again.
  model_.ClearFaults();
  ASSERT_EQ(OpenAccount(1).result, 0);
}

TEST_F(TariffRequests, ErrorTextsOfTheEnginesRefusals) {
  // Sends the error text request straight through Callback and returns the text, or "-" when the
  // host has none; the marker keeps a missing text apart from an empty one.
  const auto text = [&](std::int32_t kind, std::uint32_t code) {
    tMessageBlock block(PTH_ERROR_TEXT_BLOCK_SIZE);
    block.SetI32(PTH_VALUE_OFFSET, kind);
    block.SetI32(PTH_ERROR_TEXT_CODE_OFFSET, static_cast<std::int32_t>(code));
    std::int32_t status = -1;
    // Only the low byte of the returned value says whether the request was answered, so the rest
    // is masked off.
    if ((tHostModel::Callback(4, 0, PTH_ERROR_TEXT, block.Get(), &status) & 0xFF) == 0) return std::string("-");
    return block.ZText(PTH_ERROR_TEXT_OFFSET, 1024);
  };
  EXPECT_EQ(text(1, Refused(PT_TAR_CLASS_ACCOUNT, kTarAccountBlocked)), "Счет заблокирован"_cp);
  EXPECT_EQ(text(1, Refused(PT_TAR_CLASS_ACCOUNT, kTarNotEnoughMoney)), "Недостаточно средств на счете"_cp);
  EXPECT_EQ(text(1, Refused(PT_TAR_CLASS_REQUEST, kTarAccountBlocked)), "-");  // not a word the engine answers
  // A text set by hand takes the place of the built-in one for the same kind and status word, as
  // the same question asked before and after shows.
  model_.Data().SetErrorText(1, static_cast<std::int32_t>(Refused(PT_TAR_CLASS_ACCOUNT, kTarAccountBlocked)),
                             "Свой текст"_cp.data());
  EXPECT_EQ(text(1, Refused(PT_TAR_CLASS_ACCOUNT, kTarAccountBlocked)), "Свой текст"_cp);
}

TEST_F(TariffRequests, TransferMovesMoneyIntoAndOutOfTheActiveAccount) {
  EXPECT_EQ(static_cast<std::uint32_t>(Transfer(10000).status), Refused(PT_TAR_CLASS_ACCOUNT, kTarNoAccount));
  // View-only mode opens the account, so the refusal changes from no account to account not
  // active, and the balance must not move.
  ASSERT_EQ(OpenAccount(1, PT_TAR_ACCOUNT_VIEW_ONLY).result, 0);
  EXPECT_EQ(static_cast<std::uint32_t>(Transfer(10000).status), Refused(PT_TAR_CLASS_ACCOUNT, kTarAccountNotActive));
  EXPECT_EQ(Balance(1), Money(1'000'000));

  ASSERT_EQ(OpenAccount(1).result, 0);
  const auto deposit = Transfer(500'000);
  EXPECT_EQ(deposit.result, 0);
  EXPECT_EQ(deposit.status, 0);
  EXPECT_EQ(Balance(1), Money(1'500'000));
  tMessageBlock account(PT_TAR_ACCOUNT_SIZE);
  // The account is not opened again: the record follows the balance as it changes rather than the
  // one it had at opening.
  ASSERT_EQ(ReadAccount(account).result, 0);
  EXPECT_EQ(account.I64(PT_TAR_ACCOUNT_BALANCE), 1'500'000);

  // 150.00 out of 150.00: reaching exactly zero is allowed, and one raw unit more, 0.0001, is
  // refused because a debit account has no credit.
  EXPECT_EQ(Transfer(-1'500'000).result, 0);  // down to nothing
  EXPECT_EQ(Balance(1), Money(0));
  EXPECT_EQ(static_cast<std::uint32_t>(Transfer(-1).status), Refused(PT_TAR_CLASS_ACCOUNT, kTarNotEnoughMoney));
  // The currency has to be the account's own; a deposit in another one is refused, not converted.
  EXPECT_EQ(static_cast<std::uint32_t>(Transfer(10000, 840).status), Refused(PT_TAR_CLASS_REQUEST, kTarWrongCurrency));
  EXPECT_EQ(Balance(1), Money(0));

  ASSERT_EQ(OpenAccount(2).result, 0);  // a credit account lends down to its limit
  // 10.00 - 60.00 = -50.00, exactly the credit limit, so the next raw unit is refused.
  EXPECT_EQ(Transfer(-600'000).result, 0);
  EXPECT_EQ(Balance(2), Money(-500'000));
  EXPECT_EQ(Transfer(-1).result, kTarRefused);
}

TEST_F(TariffRequests, CostOfATalk) {
  struct tCase {
    const char *what;
    const char *number;
    const char *codes;
    double moment;
    std::int32_t duration;
    std::int64_t cost;
  };
  // A started step is paid in full: 61 s are two steps of 60, 2 * 30000 = 60000 by day and 2 *
  // 15000 = 30000 by night. Services are added once whatever the length: 3.00 + 10.00 + 2.50 =
  // 15.50. Their codes match in either case, as "notifynotify" shows. No account is opened here,
  // since a price does not depend on one.
  const tCase cases[] = {
      {"61 s pay two steps by day", kMoscow, "", At(12, 0, 30), 61, 60000},
      {"by night", kMoscow, "", At(23, 0, 30), 61, 30000},
      {"the longest prefix wins", kFarAway, "", At(12, 0, 30), 60, 50000},
      {"with services", kMoscow, "SRV,notifynotify", At(12, 0, 30), 60, 30000 + 100000 + 25000},
      {"services alone", "", "SRV", At(12, 0, 30), 0, 100000},
      {"no talk, no services", kMoscow, "", At(12, 0, 30), 0, 0},
      {"a number without a tariff", "5550000", "", At(12, 0, 30), 60, PT_TAR_UNKNOWN_COST},
      {"a service not offered", kMoscow, "OTHER", At(12, 0, 30), 60, PT_TAR_UNKNOWN_COST},
  };
  for (const auto &c : cases) {
    tTarAnswer answer;
    EXPECT_EQ(Cost(c.number, c.codes, c.moment, c.duration, &answer), c.cost) << c.what;
    // The result is 0 even where no price is found: this request reports that through the unknown
    // cost, while the service cost and maximum duration requests refuse with a status.
    EXPECT_EQ(answer.result, 0) << c.what;
  }
}

TEST_F(TariffRequests, ServiceCost) {
  const auto cost = [&](const char *codes, tTarAnswer &answer) {
    tMessageBlock record(PT_TAR_SERVICE_COST_SIZE);
    record.SetI32(PT_TAR_SERVICE_COST_CONTEXT_LOW, pp::test::kTarLow);
    record.SetI32(PT_TAR_SERVICE_COST_SERVICE_TYPE, PT_TAR_SERVICE_ORDERED);
    record.SetDouble(PT_TAR_SERVICE_COST_MOMENT, At(12, 0, 30));
    record.SetText(PT_TAR_SERVICE_COST_NUMBER, kMoscow);
    record.SetText(PT_TAR_SERVICE_COST_CODES, codes);
    record.SetI32(PT_TAR_SERVICE_COST_VALUE_1166, -1);
    answer = SendTarRecord(record, PT_TAR_SERVICE_COST);
    return record.I64(PT_TAR_SERVICE_COST_COST);
  };
  tTarAnswer answer;
  // 10.00 for SRV and nothing for N1. The number is sent as well, but no talk is priced into the
  // sum.
  EXPECT_EQ(cost("SRV,N1", answer), 100000);
  EXPECT_EQ(answer.result, 0);
  // One code that is not offered refuses the whole request; the 10.00 of SRV is not answered as a
  // partial sum.
  EXPECT_EQ(cost("SRV,OTHER", answer), 0);  // refused, nothing answered
  EXPECT_EQ(static_cast<std::uint32_t>(answer.status), Refused(PT_TAR_CLASS_REQUEST, kTarUnknownService));
}

TEST_F(TariffRequests, MaximumDurationFollowsTheOpenAccountAndThePrice) {
  EXPECT_EQ(MaxDuration(kMoscow, "", kOwnPhone), 0);  // no account, no money
  // 100.00 / 3.00 is 33.3, rounded down because a started minute must be paid in full. The own
  // phone on side A is free and changes nothing.
  ASSERT_EQ(OpenAccount(1).result, 0);                // 100.00 at 3.00 a minute: 33 whole minutes
  EXPECT_EQ(MaxDuration(kMoscow, "", kOwnPhone), 33 * 60);
  // (100.00 - 10.00) / 3.00 = 30 minutes.
  EXPECT_EQ(MaxDuration(kMoscow, "SRV", nullptr), 30 * 60);  // 10.00 of services first
  // 3.00 + 5.00 = 8.00 a minute, and 100.00 / 8.00 = 12.5 gives 12 whole minutes.
  EXPECT_EQ(MaxDuration(kMoscow, "", kFarAway), 12 * 60);    // both sides together: 8.00 a minute
  ASSERT_EQ(OpenAccount(2).result, 0);                       // 10.00 and 50.00 of credit
  // The credit counts as money to spend: 60.00 / 3.00 = 20 minutes.
  EXPECT_EQ(MaxDuration(kMoscow, "", nullptr), 20 * 60);
  ASSERT_EQ(OpenAccount(3).result, 0);
  // The balance is 0, but an unlimited account is not measured against the price, so the model's
  // upper bound is answered.
  EXPECT_EQ(MaxDuration(kMoscow, "SRV", kOwnPhone), kLongestTalk);

  tTarAnswer answer;
  // The unlimited account is still open, so the 0 comes from the missing tariff and not from a
  // lack of money.
  EXPECT_EQ(MaxDuration("5550000", "", nullptr, &answer), 0);
  EXPECT_EQ(static_cast<std::uint32_t>(answer.status), Refused(PT_TAR_CLASS_REQUEST, kTarNoTariff));
}

// One side's tarification from opening to closing, with a second blank on the same account.
class SideTarification : public TariffRequests {
 protected:
  // Ties a side to the blank that opened it: low selects the context and id the side within it.
  // Both are sent with later requests, and a right id with another blank's low is not found.
  struct tSide {
    std::int32_t low;
    std::int32_t id = 0;
  };

  // Stores the answered service id in side, so it has to run before Start, Update or Close can
  // name the side. The record is returned for its other answers.
  tMessageBlock Open(tSide &side, const char *number, const char *codes, tTarAnswer &answer,
                     std::int32_t kind = PT_TAR_SIDE_B) {
    tMessageBlock record(PT_TAR_SIDE_OPEN_SIZE);
    record.SetI32(PT_TAR_SIDE_OPEN_SIDE_KIND, kind);
    record.SetI32(PT_TAR_SIDE_OPEN_SERVICE_TYPE, PT_TAR_SERVICE_ORDERED);
    record.SetDouble(PT_TAR_SIDE_OPEN_MOMENT, At(12, 0, 0));
    record.SetText(PT_TAR_SIDE_OPEN_NUMBER, number);
    record.SetText(PT_TAR_SIDE_OPEN_CODES, codes);
    record.SetI32(PT_TAR_SIDE_OPEN_CHANNEL, 5);
    record.SetText(PT_TAR_SIDE_OPEN_CALL_NUMBER, number);
    answer = SendTarRecord(record, PT_TAR_SIDE_OPEN, side.low);
    side.id = record.I32(PT_TAR_SIDE_OPEN_SERVICE_ID);
    return record;
  }

  // The talk begins ten seconds after the opening, at the same moment from which Update and Close
  // count their durations.
  tMessageBlock Start(const tSide &side, const char *number, const char *codes, tTarAnswer &answer) {
    tMessageBlock record(PT_TAR_SIDE_START_SIZE);
    record.SetI32(PT_TAR_SIDE_START_SERVICE_ID, side.id);
    record.SetDouble(PT_TAR_SIDE_START_MOMENT, At(12, 0, 10));
    record.SetI32(PT_TAR_SIDE_START_CHANNEL, 5);
    record.SetDouble(PT_TAR_SIDE_START_TARIFF_MOMENT, At(12, 0, 10));
    record.SetText(PT_TAR_SIDE_START_NUMBER, number);
    record.SetText(PT_TAR_SIDE_START_CODES, codes);
    answer = SendTarRecord(record, PT_TAR_SIDE_START, side.low);
    return record;
  }

  // Duration is the whole talk so far, not the time since the last update, and the moment is
  // worked out from it so that the two agree. The codes are sent anew each time and default to
  // none.
  tMessageBlock Update(const tSide &side, std::int32_t duration, bool final, tTarAnswer &answer,
                       const char *codes = "") {
    tMessageBlock record(PT_TAR_SIDE_UPDATE_SIZE);
    record.SetI32(PT_TAR_SIDE_UPDATE_SERVICE_ID, side.id);
    record.SetI32(PT_TAR_SIDE_UPDATE_DURATION, duration);
    record.SetDouble(PT_TAR_SIDE_UPDATE_MOMENT, At(12, 0, 10) + duration / 86400.0);
    record.SetByte(PT_TAR_SIDE_UPDATE_FINAL, final ? 1 : 0);
    record.SetDouble(PT_TAR_SIDE_UPDATE_PREVIOUS, At(12, 0, 0));
    record.SetText(PT_TAR_SIDE_UPDATE_CODES, codes);
    answer = SendTarRecord(record, PT_TAR_SIDE_UPDATE, side.low);
    return record;
  }

  // Like Update, takes the total duration and the codes again; the call's start and end are set to
  // span exactly that duration.
  tMessageBlock Close(const tSide &side, std::int32_t duration, tTarAnswer &answer, const char *codes = "") {
    tMessageBlock record(PT_TAR_SIDE_CLOSE_SIZE);
    record.SetI32(PT_TAR_SIDE_CLOSE_SERVICE_ID, side.id);
    record.SetI32(PT_TAR_SIDE_CLOSE_DURATION, duration);
    record.SetDouble(PT_TAR_SIDE_CLOSE_MOMENT, At(12, 0, 10) + duration / 86400.0);
    record.SetI32(PT_TAR_SIDE_CLOSE_REASON, 8);
    record.SetText(PT_TAR_SIDE_CLOSE_CODES, codes);
    record.SetDouble(PT_TAR_SIDE_CLOSE_CALL_START, At(12, 0, 10));
    record.SetDouble(PT_TAR_SIDE_CLOSE_CALL_END, At(12, 0, 10) + duration / 86400.0);
    answer = SendTarRecord(record, PT_TAR_SIDE_CLOSE, side.low);
    return record;
  }
};

TEST_F(SideTarification, ARunningSideAccumulatesItsCostAndOtherSidesSpendTheRest) {
  ASSERT_EQ(OpenAccount(1).result, 0);  // 100.00; 3.00 a minute by day
  tSide side{pp::test::kTarLow};
  tTarAnswer answer;
  auto opened = Open(side, kMoscow, "", answer);
  ASSERT_EQ(answer.result, 0);
  EXPECT_GT(side.id, 0);
  EXPECT_EQ(opened.I32(PT_TAR_SIDE_OPEN_STEP), 60);
  EXPECT_EQ(opened.I32(PT_TAR_SIDE_OPEN_KEPT1), PT_TAR_SIDE_B);
  EXPECT_EQ(opened.I32(PT_TAR_SIDE_OPEN_KEPT2), 1);
  EXPECT_EQ(opened.I32(PT_TAR_SIDE_OPEN_ALLOWED), 33 * 60);

  Update(side, 10, false, answer);  // not yet started
  EXPECT_EQ(static_cast<std::uint32_t>(answer.status), Refused(PT_TAR_CLASS_REQUEST, kTarSideState));

  auto started = Start(side, kMoscow, "", answer);
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(started.I32(PT_TAR_SIDE_START_ALLOWED), 33 * 60);
  Start(side, kMoscow, "", answer);
  EXPECT_EQ(static_cast<std::uint32_t>(answer.status), Refused(PT_TAR_CLASS_REQUEST, kTarSideState));

  // The cost runs with the talk, step by step.
  const struct {
    std::int32_t duration;
    std::int64_t cost;
    // Duration, cost and billed seconds: 61 s are billed as 120 and cost 6.00, 120 s are still two
    // steps, and 125 s begin a third, billed as 180 for 9.00.
    std::int32_t billed;
  } updates[] = {{0, 0, 0}, {61, 60000, 120}, {120, 60000, 120}, {125, 90000, 180}};
  for (const auto &u : updates) {
    auto updated = Update(side, u.duration, false, answer);
    ASSERT_EQ(answer.result, 0);
    EXPECT_EQ(updated.I64(PT_TAR_SIDE_UPDATE_COST), u.cost) << u.duration;
    EXPECT_EQ(updated.I32(PT_TAR_SIDE_UPDATE_KEPT3), u.billed) << u.duration;
    // The allowance is counted from the start of the talk, so the side's own running cost does not
    // shorten it.
    EXPECT_EQ(updated.I32(PT_TAR_SIDE_UPDATE_ALLOWED), 33 * 60) << u.duration;  // its own cost is its own
  }
  EXPECT_EQ(Balance(1), Money(1'000'000));  // nothing is debited while the side runs

  // A second blank on the same account may spend only what the running side leaves: 91.00.
  ASSERT_EQ(OpenAccount(1, 0, pp::test::kTarLow + 1).result, 0);
  tSide other{pp::test::kTarLow + 1};
  auto otherOpened = Open(other, kMoscow, "", answer);
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(otherOpened.I32(PT_TAR_SIDE_OPEN_ALLOWED), 30 * 60);
  tSide stranger{pp::test::kTarLow + 1, side.id};  // another blank cannot reach the side
  Update(stranger, 10, false, answer);
  EXPECT_EQ(static_cast<std::uint32_t>(answer.status), Refused(PT_TAR_CLASS_REQUEST, kTarUnknownSide));
}

// Both sides of one talk cost by the minute: each may run only as long as the money pays for both.
TEST_F(SideTarification, TheSidesOfOneTalkAreAllowedWhatPaysForBothAsTheyRunTogether) {
  ASSERT_EQ(OpenAccount(1).result, 0);  // 100.00; 3.00 a minute by day
  tSide sideB{pp::test::kTarLow};
  tSide sideA{pp::test::kTarLow};
  tTarAnswer answer;
  Open(sideB, kMoscow, "", answer);
  ASSERT_EQ(answer.result, 0);
  Open(sideA, kMoscow, "", answer, PT_TAR_SIDE_A);
  ASSERT_EQ(answer.result, 0);
  auto startedB = Start(sideB, kMoscow, "", answer);
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(startedB.I32(PT_TAR_SIDE_START_ALLOWED), 33 * 60) << "side A only opened: it may never talk";
  auto startedA = Start(sideA, kMoscow, "", answer);
  ASSERT_EQ(answer.result, 0);
  // 16 minutes of both sides are 96.00; the 17th would make 102.00.
  EXPECT_EQ(startedA.I32(PT_TAR_SIDE_START_ALLOWED), 16 * 60);
  for (const tSide *side : {&sideB, &sideA}) {
    // Side B was allowed 33 minutes when it started alone; now that side A talks too, its update
    // answers 16. An allowance holds only until the next answer.
    auto updated = Update(*side, 61, false, answer);
    ASSERT_EQ(answer.result, 0);
    EXPECT_EQ(updated.I32(PT_TAR_SIDE_UPDATE_ALLOWED), 16 * 60);
  }
  // A later call on side B talks with side A, and the earlier side B is a call that went: it costs
  // the 6.00 of its two minutes and no more: the 94.00 left pay 15 minutes of both sides.
  tSide againB{pp::test::kTarLow};
  // The earlier side B is never closed, so its cost still weighs on the account: 61 s are two
  // minutes, 6.00. The remaining 94.00 / 6.00 is 15.7, so 15 whole minutes.
  Open(againB, kMoscow, "", answer);
  ASSERT_EQ(answer.result, 0);
  auto startedAgain = Start(againB, kMoscow, "", answer);
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(startedAgain.I32(PT_TAR_SIDE_START_ALLOWED), 15 * 60);
}

TEST_F(SideTarification, ClosingARunningSideDebitsItsFinalCost) {
  ASSERT_EQ(OpenAccount(1).result, 0);
  tSide side{pp::test::kTarLow};
  tTarAnswer answer;
  auto opened = Open(side, kMoscow, "SRV", answer);
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(opened.I32(PT_TAR_SIDE_OPEN_ALLOWED), 30 * 60);  // 90.00 left after the service
  Start(side, kMoscow, "SRV", answer);
  ASSERT_EQ(answer.result, 0);
  // Three steps of 3.00 plus 10.00 for SRV make 19.00. The final mark neither debits the account
  // nor removes the side: it still counts as open until Close.
  auto updated = Update(side, 125, true, answer, "SRV");
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(updated.I64(PT_TAR_SIDE_UPDATE_COST), 90000 + 100000);
  Update(side, 130, false, answer, "SRV,UNKNOWN");  // refused: the side keeps its figures
  EXPECT_EQ(static_cast<std::uint32_t>(answer.status), Refused(PT_TAR_CLASS_REQUEST, kTarUnknownService));
  EXPECT_EQ(model_.Tariffs().OpenSides(), 1u);

  auto closed = Close(side, 125, answer, "SRV");
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(closed.I64(PT_TAR_SIDE_CLOSE_COST), 190000);
  EXPECT_EQ(closed.I32(PT_TAR_SIDE_CLOSE_KEPT), 180);
  // 100.00 - 19.00 = 81.00. The debit happens here, once, for the total rather than for each
  // update.
  EXPECT_EQ(Balance(1), Money(1'000'000 - 190000));
  EXPECT_EQ(model_.Tariffs().OpenSides(), 0u);

  // The side is gone after the first closing, so its id is unknown and the account is not debited
  // twice.
  Close(side, 125, answer, "SRV");  // a side is closed once
  EXPECT_EQ(static_cast<std::uint32_t>(answer.status), Refused(PT_TAR_CLASS_REQUEST, kTarUnknownSide));
  EXPECT_EQ(Balance(1), Money(1'000'000 - 190000));
}

TEST_F(SideTarification, AnOnlyOpenedSideClosesAtItsServices) {
  ASSERT_EQ(OpenAccount(1).result, 0);
  tSide side{pp::test::kTarLow};
  tTarAnswer answer;
  auto opened = Open(side, "", "SRV", answer);  // services without a number: priced by them alone
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(opened.I32(PT_TAR_SIDE_OPEN_STEP), 0);
  // Without a number there is no price per minute and the step is 0, so once the services are
  // covered money sets no limit on the length.
  EXPECT_EQ(opened.I32(PT_TAR_SIDE_OPEN_ALLOWED), kLongestTalk);

  tSide poor{pp::test::kTarLow + 1};
  ASSERT_EQ(OpenAccount(2, 0, poor.low).result, 0);  // 60.00 to spend
  model_.Data().AddTarService({4, 18, "GOLD", "Дорогая"_cp.data(), 0, 0, Money(700000)});
  auto refusedByMoney = Open(poor, kMoscow, "GOLD", answer);
  ASSERT_EQ(answer.result, 0);
  // GOLD costs 70.00 against 60.00 to spend. The request itself succeeds with result 0, so the
  // caller has to look at the allowance, where -1 marks services that cannot be paid.
  EXPECT_EQ(refusedByMoney.I32(PT_TAR_SIDE_OPEN_ALLOWED), -1);  // not even the services are paid for

  // Opening with SRV debited nothing, and closing after 0 seconds without codes leaves the account
  // untouched.
  auto closed = Close(side, 0, answer);
  ASSERT_EQ(answer.result, 0);
  EXPECT_EQ(closed.I64(PT_TAR_SIDE_CLOSE_COST), 0);  // closed without codes, as the plug-in closes it
  EXPECT_EQ(Balance(1), Money(1'000'000));
}

TEST_F(TariffRequests, RecordsTheHostCannotAnswer) {
  // No tarification for the context.
  tMessageBlock cost(PT_TAR_COST_SIZE);
  // An unknown context counts as answered: the host can read the record and refuses it with a
  // status. The malformed records below are not answered at all.
  const auto none = SendTarRecord(cost, PT_TAR_COST, -1, -1);
  EXPECT_TRUE(none.answered);
  EXPECT_EQ(static_cast<std::uint32_t>(none.status), Refused(PT_TAR_CLASS_SESSION, kTarNoContext));

  // A record shorter than its layout is not answered, and nothing is written into it.
  tMessageBlock shortRecord(PT_TAR_COST_SIZE - 8);
  EXPECT_FALSE(SendTarRecord(shortRecord, PT_TAR_COST).answered);
  EXPECT_EQ(shortRecord.I32(PT_REQ_RESULT), 3);

  // An entry offset outside the record: the same.
  tMessageBlock services(PT_TAR_SERVICES_SIZE);
  services.SetI32(PT_TAR_SERVICES_PAYMENT_TYPE, 4);
  services.SetI32(PT_TAR_SERVICES_CAPACITY, PT_TAR_SERVICES_MAX);
  services.SetI32(PT_TAR_SERVICES_FIRST, PT_TAR_SERVICES_ENTRIES + PT_TAR_SERVICE_ENTRY_SIZE);
  EXPECT_FALSE(SendTarRecord(services, PT_TAR_SERVICES).answered);
  // The capacity is still the value sent, so no count was written back.
  EXPECT_EQ(services.I32(PT_TAR_SERVICES_CAPACITY), PT_TAR_SERVICES_MAX);

  // A cost whose result field lies outside the record.
  tMessageBlock outside(PT_TAR_COST_SIZE);
  // The cost takes eight bytes and only four are left from here, so the offset lies inside the
  // record while the field would run past its end.
  outside.SetI32(PT_TAR_COST_RESULT_AT, PT_TAR_COST_SIZE - 4);
  EXPECT_FALSE(SendTarRecord(outside, PT_TAR_COST).answered);
}

}  // namespace
