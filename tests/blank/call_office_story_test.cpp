// The call-office blank in-process with the host's tarification: a blank opened through module
// message 2 takes the only account, the operator deposits, the talk is paid and the blank archived
// with the receipt; the duration limit follows the money and a talk already held; a transfer the
// tarification refuses leaves the credit as it was; a postponed blank cancels its tarification.
#include "tests/blank/call_office_story.h"

#include <gtest/gtest.h>

#include "blank/tar_service.h"
#include "platform/os/input.h"
#include "platform/os/modal_loop.h"
#include "pt_pp/tar_records.h"

namespace pp::test {
namespace {

// A new order opens an account only when the session knows exactly one call office, and then once;
// its account line names the currency in lower case. Without a choice nothing is asked and nothing
// is said to the operator.
TEST_F(CallOfficeStory, ANewOrderOpensTheOnlyAccountOnce) {
  constexpr std::uint32_t kClosed = 0x0300'0051;
  host.Data().SetErrorText(0, static_cast<std::int32_t>(kClosed), Cp("Счет закрыт"));
  host.Data().SetErrorText(0, static_cast<std::int32_t>(PT_TAR_STATUS_NO_ACCOUNT_NAME), Cp("Не указан счет"));
  const struct {
    const char *what;
    int accounts;
    bool refused;
    int openings;
    const char *info;
    const char *message;
  } cases[] = {
      {"no account", 0, false, 0, "", nullptr},
      {"one account", 1, false, 1, "ПРОСМОТР   Cчет:ДЕБЕТ    На счете:250,00(руб)", nullptr},
      {"one account that cannot be opened", 1, true, 1, "Счет закрыт", "Счет закрыт"},
      {"two accounts", 2, false, 0, "", nullptr},
  };
  for (const auto &c : cases) {
    host.ClearFaults();
    if (c.accounts > 0 && !host.Data().Account(kCallOfficeAccount)) AddCallOfficeTariffs(host.Data(), 2'500'000);
    if (c.accounts > 1) host.Data().PutAccount({2, Cp("СЕВЕР"), 0, 643, Currency(), {}, "", {}, false});
    if (c.refused) host.FailRequest(PT_TAR_ACCOUNT_OPEN, kClosed);
    host.ClearRequests();
    const auto messagesBefore = Host().messages.size();
    auto &blank = Opened();
    int openings = 0;
    for (const auto &request : host.Requests()) {
      const auto record = request.SentRecord();
      if (record.size() >= PT_REQ_HEADER_SIZE && record[PT_REQ_KIND] == PT_TAR_ACCOUNT_OPEN) ++openings;
    }
    EXPECT_EQ(openings, c.openings) << c.what;
    std::string info;
    blank.GetInfoText(info);
    EXPECT_EQ(Utf8(info), c.info) << c.what;
    const auto messages = Host().messages;
    ASSERT_EQ(messages.size() - messagesBefore, c.message != nullptr ? 1u : 0u) << c.what;
    if (c.message != nullptr) {
      EXPECT_EQ(Utf8(messages.back()), c.message) << c.what;
    }
  }
}

TEST_F(CallOfficeStory, DepositTalkAndArchiveWithChange) {
  AddCallOfficeTariffs(host.Data(), 0);
  auto &blank = Opened();
  EXPECT_EQ(blank.GetStatus(), blank::stInService);
  EXPECT_EQ(History(blank), "15 Январь 2024\r\n  10:37:42 Создан оператором 12\r\n");
  // The session knows one account: the blank takes it and opens it for viewing.
  EXPECT_EQ(Utf8(blank.GetPPName()), "ЦЕНТР");
  EXPECT_EQ(blank.GetAccountMode(), 1);
  std::string phones;
  blank.GetCnctToPhones(phones);
  EXPECT_EQ(phones, "2123456");

  // "Доплатить": the customer hands over 200.00; it is printed and credited to the account.
  Deposit(blank, "200");
  EXPECT_EQ(blank.GetUserAvance(), Money(2'000'000));
  EXPECT_EQ(blank.GetAccountCredit(), Money(2'000'000));
  EXPECT_EQ(Balance(), Money(2'000'000));
  ASSERT_EQ(Host().printed.size(), 1u);
  EXPECT_EQ(Utf8(Host().printed[0]), "Взнос 200.00       ");

  blank.SetTalkDuration(60);  // a minute's talk: 125.50
  os::AdvanceClock(5 * 60'000);
  std::string receipt;
  const int id = os::AddModalResponder("TMessageForm", [&](std::uint32_t) {
    receipt = Utf8(blank.ReceiptText(blank.GetCurrencyName()));
    os::QueueInput(os::Key(os::kVkReturn));
  });
  EXPECT_TRUE(blank.Archive(0));
  os::RemoveModalResponder(id);
  EXPECT_EQ(receipt,
            "          Внесено: 200.00 (РУБ)         \r\n"
            "         К оплате: 125.50 (РУБ)         \r\n"
            "          Возврат:  74.50 (РУБ)         ");
  // What the account held beyond the cost went back; the order keeps the credit it spent.
  EXPECT_EQ(Balance(), Currency());
  EXPECT_EQ(blank.GetAccountCredit(), Money(1'255'000));
  EXPECT_EQ(blank.GetOrderCost(), Money(1'255'000));
  EXPECT_EQ(blank.GetChange(), Money(745'000));
  EXPECT_EQ(blank.GetStatus(), blank::stArchived);
  EXPECT_TRUE(History(blank).ends_with("10:37:42 Создан оператором 12\r\n  10:42:42 Архивирован\r\n"))
      << History(blank);
  ASSERT_EQ(Host().printed.size(), 2u);
  EXPECT_EQ(Host().prints[1].second, 1403);
  EXPECT_EQ(Utf8(Host().printed[1]), "Внесено 200.00       стоимость 125.50     возврат 74.50        ");
}

TEST_F(CallOfficeStory, TheWindowsDepositAsksOnlyForTheShortfall) {
  AddCallOfficeTariffs(host.Data(), 0);
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=120\r\nPP.UserAvance=100.00000\r\n", true);
  double suggested = -1;
  const int id = os::AddModalResponder("TfrmAddCash", [&](std::uint32_t) { os::QueueInput(os::Key(os::kVkReturn)); });
  blank.AddCashCommand();
  os::RemoveModalResponder(id);
  (void)suggested;
  // Two minutes cost 251.00; 100.00 was there, 151.00 was asked for and taken.
  EXPECT_EQ(blank.GetLastPayment(), Money(1'510'000));
  EXPECT_EQ(blank.GetUserAvance(), Money(2'510'000));
  EXPECT_EQ(blank.GetAccountCredit(), Money(2'510'000));
  EXPECT_EQ(Host().prints.at(0).second, 1402);
}

TEST_F(CallOfficeStory, TheDurationLimitFollowsTheMoneyAndATalkAlreadyHeld) {
  // The order was credited with ten minutes (1255.00) but the account holds only five.
  AddCallOfficeTariffs(host.Data(), 6'275'000);
  auto &limited = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n99.4=1255.00000\r\n", true);
  limited.SetZakDur(600);
  EXPECT_EQ(limited.GetZakDur(), 300);
  EXPECT_EQ(limited.GetAccountCredit(), Money(12'550'000));

  // After a talk of 90 s a limit of 60 s is raised to the talk, estimated and credited for it.
  auto &talked = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n22=90\r\n", true);
  talked.SetZakDur(60);
  EXPECT_EQ(LastRecord(PT_TAR_COST).I32(PT_TAR_COST_DURATION), 90);
  EXPECT_EQ(talked.GetZakDur(), 90);
  EXPECT_EQ(talked.GetAccountCredit(), Money(2'510'000));  // two started minutes

  // Without an account session nothing is estimated: the limit stays and the reason is shown.
  auto &unknown = Opened("6=812\r\n7=5551\r\n14=45\r\n", true);
  const auto shown = Host().messages.size();
  unknown.SetZakDur(600);
  EXPECT_EQ(unknown.GetZakDur(), 45);
  EXPECT_EQ(Host().messages.size(), shown + (unknown.LastError().empty() ? 0u : 1u));
}

// The longest talk is answered for the money in the account: asked before a deposit, the answer must
// not outlive the deposit, even within the same minute.
TEST_F(CallOfficeStory, MoneyMovedIntoTheAccountLengthensTheLongestTalkAtOnce) {
  AddCallOfficeTariffs(host.Data(), 0);
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=120\r\n", true);
  EXPECT_EQ(blank.GetMaxDuration(nullptr), 0) << "an empty account pays for no talk";
  Deposit(blank, "300");
  ASSERT_EQ(Balance(), Money(3'000'000));
  EXPECT_EQ(blank.GetMaxDuration(nullptr), 120) << "300.00 pays for two minutes at 125.50";
  // Money going back out shortens it again.
  ASSERT_TRUE(blank.TransferToAccount(Money(-3'000'000)));
  EXPECT_EQ(blank.GetMaxDuration(nullptr), 0);
}

TEST_F(CallOfficeStory, ATransferTheTarificationRefusesLeavesTheCreditAsItWas) {
  AddCallOfficeTariffs(host.Data(), 0);
  constexpr std::uint32_t kRefused = 0x0200'0077;
  host.Data().SetErrorText(0, static_cast<std::int32_t>(kRefused), Cp("Перевод отклонен"));
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=60\r\n99.4=50.00000\r\n", true);
  host.FailRequest(PT_TAR_TRANSFER, kRefused);
  blank.SetZakDur(600);
  EXPECT_EQ(blank.GetAccountCredit(), Money(500'000));
  EXPECT_EQ(blank.GetZakDur(), 60);
  EXPECT_EQ(Utf8(blank.LastError()), "Перевод отклонен");
  EXPECT_EQ(Utf8(Host().messages.back()), "Перевод отклонен");

  os::QueueInput(os::Key(os::kVkReturn));
  blank.AddCashCommand();  // the deposit is taken, the credit is not
  EXPECT_EQ(blank.GetUserAvance(), Money(1'255'000));
  EXPECT_EQ(blank.GetAccountCredit(), Money(500'000));
  EXPECT_EQ(Balance(), Currency());
}

TEST_F(CallOfficeStory, APostponedBlankCancelsItsTarification) {
  AddCallOfficeTariffs(host.Data(), 1'000'000);
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n99.-11=14\r\n", true);
  // The services of the order are being charged: side B runs, nothing is booked yet.
  ASSERT_TRUE(blank.StartServiceCharge());
  ASSERT_NE(blank.SideBService(), nullptr);
  EXPECT_EQ(blank.GetCurrentCost(), Currency());
  EXPECT_TRUE(blank.Postpone());
  EXPECT_EQ(blank.SideBService(), nullptr);
  EXPECT_EQ(LastRecord(PT_TAR_SIDE_CLOSE).I32(PT_TAR_SIDE_CLOSE_REASON), 501);
  EXPECT_EQ(blank.GetStatus(), blank::stPostponed);
  EXPECT_TRUE(blank.GetMarkFlag());
  EXPECT_EQ(blank.GetLastOperator(), 14);  // as stored: postponing is no closing step
}

TEST_F(CallOfficeStory, ExecuteWantsACompleteOrderAndWarnsWhenTheMoneyDoesNotCoverATalk) {
  AddCallOfficeTariffs(host.Data(), 0);
  struct tCase {
    std::string_view keys;
    std::string_view refusal;  // empty: the order is complete
  };
  const tCase cases[] = {
      {"99.1=ЦЕНТР\r\n14=60\r\n", "Не введен код населенного пункта!"},
      // A code without phones and without special numbers leaves nothing to dial.
      {"99.1=ЦЕНТР\r\n6=812\r\n14=60\r\n", "Не введен телефон вызываемого абонента!"},
      {"99.1=ЦЕНТР\r\n6=999\r\n7=5551\r\n14=60\r\n", "Номер \"89995551\". Не настроены параметры тарификации!"},
      {"99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=60\r\n", ""},
  };
  for (const auto &c : cases) {
    auto &blank = Opened(c.keys, true);
    blank.SetLastError({});
    EXPECT_EQ(blank.CanExecute(), c.refusal.empty()) << c.keys;
    EXPECT_EQ(Utf8(blank.LastError()), c.refusal) << c.keys;
  }
  // Complete, but the account holds nothing: without a caller on the line the operator is warned and
  // the order still goes out to be dialled.
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=60\r\n", true);
  const auto shown = Host().messages.size();
  EXPECT_TRUE(blank.Execute());
  EXPECT_EQ(Host().events.back(), PTH_BLANK_EXECUTE);
  ASSERT_GT(Host().messages.size(), shown);
  EXPECT_EQ(Utf8(Host().messages[shown]), "Недостаточно денег для разговора.");
  EXPECT_TRUE(blank.GetMarkFlag());  // the account was opened for charging
}

TEST_F(CallOfficeStory, ArchiveBreaksTheConnectionFinishesTheCallsAndHandsTheCallerToTheSession) {
  AddCallOfficeTariffs(host.Data(), 2'000'000);
  host::tSession session;
  session.handle = kSession;
  host.Data().PutSession(session);
  host::tCall caller;
  caller.handle = 0x2001;
  caller.channel = 3;
  caller.flag04 = 1;  // the host still holds the call
  caller.flag05 = 1;  // and wants it handed to the session
  caller.number = "2123456";
  host.Data().PutCall(caller);
  host::tCall called = caller;
  called.handle = 0x2002;
  called.channel = -1;  // no live channel: nothing to finish
  called.flag05 = 0;
  host.Data().PutCall(called);
  host::tConnection connection;
  connection.handle = 0x4001;
  connection.state = 1;
  host.Data().PutConnection(connection);
  auto &blank = Opened("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n22=60\r\nPP.UserAvance=200.00000\r\n99.4=200.00000\r\n", true);
  auto record = Host();
  record.sideA = caller.handle;
  record.sideB = called.handle;
  record.connection = connection.handle;
  host.Data().PutBlank(record);

  os::QueueInput(os::Key(os::kVkReturn));  // the receipt
  EXPECT_TRUE(blank.Archive(0));
  EXPECT_TRUE(host.Data().Connection(connection.handle)->broken);
  EXPECT_TRUE(host.Data().Call(caller.handle)->finished);
  EXPECT_FALSE(host.Data().Call(called.handle)->finished);
  EXPECT_EQ(host.Data().Session(kSession)->call, caller.handle);
  EXPECT_EQ(Balance(), Currency());
}

}  // namespace
}  // namespace pp::test
