// Orders of one call office share its one account: every order's credit lies there side by side, and
// the talks of each are debited from it. A closing takes back only what is left of its own order's
// credit, whatever the other orders hold, talk or deposit meanwhile. Through the real pt_PP.so, each
// order with its own host blank, tarification context and calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "host/model/call_driver.h"
#include "host/model/operator_input.h"
#include "host/model/tariff_engine.h"
#include "pt_pp/tar_records.h"
#include "tests/blank/call_office_calls.h"
#include "tests/blank/call_office_host.h"

namespace pp::test {
namespace {

using rtl::Currency;

Currency Units(std::int64_t units, std::int64_t cents = 0) { return Currency::FromRaw(units * 10000 + cents * 100); }

class SharedAccount : public CallOfficeHost {
 protected:
  struct tOrder {
    std::int32_t number = 0;
    pt_handle hostBlank = 0;
    pt_handle blank = 0;
    pt_handle booth = 0;
    pt_handle called = 0;
    std::unique_ptr<host::tCallDriver> calls;
  };

  void SetUp() override {
    CallOfficeHost::SetUp();
    SetUpTarification(0);
    SetUpCallOffice(host.Data(), kSession);
  }

  // Order `n` of the call office: to 8 812 5551, two minutes ordered (251.00), on the account ЦЕНТР,
  // with its own host blank, context and calls.
  tOrder Take(std::int32_t n) {
    tOrder order;
    order.number = 100 + n;
    order.hostBlank = 0x7100 + static_cast<pt_handle>(n);
    order.booth = 0x2100 + static_cast<pt_handle>(2 * n);
    order.called = order.booth + 1;
    host::tHostBlank record;
    record.handle = order.hostBlank;
    record.orderNumber = order.number;
    record.orderTime = At(2024, 1, 15, 11, 0, 0);
    record.tarLow = n;
    record.tarHigh = 0;
    host.Data().PutBlank(record);
    order.blank =
        Create("1=" + std::to_string(order.number) + "\r\n99.-5=643\r\n99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=120\r\n",
               true, order.hostBlank);
    EXPECT_NE(order.blank, 0u);
    record = *host.Data().Blank(order.hostBlank);
    record.plugInBlank = order.blank;
    record.session = kSession;
    host.Data().PutBlank(record);
    order.calls = std::make_unique<host::tCallDriver>(host, order.hostBlank, order.blank);
    return order;
  }

  // "Доплатить" in the order's window.
  void Deposit(const tOrder &order, std::string_view amount) {
    tMessageBlock block(PTM_VALUE_BLOCK_SIZE);
    ASSERT_TRUE(Send(order.blank, PTM_BLANK_SHOW_WINDOW, block));
    os::SetFocus(block.U32(PTM_VALUE_OFFSET));
    ASSERT_EQ(host::DepositThroughWindow(amount), 1) << "order " << order.number;
  }

  // The order's booth and called lines attached, dialled, connected and answered.
  void BeginTalk(const tOrder &order) {
    ConnectLines(order);
    ASSERT_TRUE(order.calls->Answer());
  }

  // The order's booth and called lines attached, dialled and connected.
  static void ConnectLines(const tOrder &order) {
    auto &calls = *order.calls;
    host::tCall booth = BoothCall();
    booth.handle = order.booth;
    calls.Arrive(booth);
    calls.Attach('A', order.booth);
    host::tCall called = CalledCall();
    called.handle = order.called;
    calls.Arrive(called);
    calls.Attach('B', order.called);
    ASSERT_TRUE(calls.TakeDialAddress('B', 0) && calls.TakeDialAddress('A', 0));
    ASSERT_TRUE(DialCalls(calls));
    ASSERT_TRUE(calls.Connect(0x4100 + static_cast<pt_handle>(order.number)));
  }

  static void EndTalk(const tOrder &order) {
    order.calls->EndTalk(1, 0);
    order.calls->HangUp('A', host::kCallHungUp);
    order.calls->HangUp('B', host::kCallHungUp);
    order.calls->TalkStopped();
  }

  // Archive or annul with the receipt confirmed; the change as the closing document prints it.
  std::string Close(const tOrder &order, std::uint32_t code) {
    tResponder receipt("TMessageForm", PressEnter);
    EXPECT_EQ(Operation(order.blank, code), 1) << "order " << order.number;
    EXPECT_EQ(receipt.Count(), 1);
    return MacroPrinted(order.blank, "PP_PAYDIFF");
  }

  // Order `n` with 300.00 paid, its talk of 90 s over (251.00).
  tOrder Talked(std::int32_t n) {
    auto order = Take(n);
    Deposit(order, "300");
    BeginTalk(order);
    EXPECT_EQ(order.calls->TalkUntilStopped(90), 90);
    EndTalk(order);
    return order;
  }

  // Archive or annul with the receipt confirmed; whether the blank closed.
  int TryClose(const tOrder &order, std::uint32_t code) {
    tResponder receipt("TMessageForm", PressEnter);
    return Operation(order.blank, code);
  }

  std::size_t ClosingDocuments(const tOrder &order) {
    const auto prints = host.Data().Blank(order.hostBlank)->prints;
    return static_cast<std::size_t>(std::ranges::count_if(prints, [](const auto &print) {
      return print.second == host::kPaidDocument || print.second == host::kAnnulledDocument;
    }));
  }

  // What the account was charged for the order's talk.
  Currency Charged(const tOrder &order) {
    Currency sum;
    for (const auto &event : host.Data().Journal())
      if (event.orderNumber == order.number && event.kind == host::tMoneyKind::SideCharge) sum += event.amount;
    return sum;
  }

  // What the order's closing took back from the account.
  Currency TakenBack(const tOrder &order) {
    Currency sum;
    for (const auto &event : host.Data().Journal())
      if (event.orderNumber == order.number && event.kind == host::tMoneyKind::FromAccount) sum += event.amount;
    return sum;
  }
};

TEST_F(SharedAccount, AClosingTakesBackItsOwnChangeAndLeavesAnOpenOrdersCreditOnTheAccount) {
  const auto waiting = Take(1);
  Deposit(waiting, "300");
  const auto talked = Take(2);
  Deposit(talked, "300");
  ASSERT_EQ(Balance(), Units(600));

  BeginTalk(talked);
  EXPECT_EQ(talked.calls->TalkUntilStopped(90), 90);
  EndTalk(talked);
  EXPECT_EQ(Close(talked, PTM_BLANK_ARCHIVE), "49.00");
  EXPECT_EQ(TakenBack(talked), Units(49));
  // The waiting customer's 300.00 is still on the account.
  EXPECT_EQ(Balance(), Units(300));

  EXPECT_EQ(Close(waiting, PTM_BLANK_ANNUL), "300.00");
  EXPECT_EQ(Macro(waiting.blank, "STATUS"), "Аннулирован");
  EXPECT_EQ(TakenBack(waiting), Units(300));
  EXPECT_EQ(Balance(), Currency());
}

TEST_F(SharedAccount, OverlappingTalksEachPayTheirOwnAndReturnTheirOwnChange) {
  const auto first = Take(1);
  const auto second = Take(2);
  Deposit(first, "300");
  Deposit(second, "300");
  BeginTalk(first);
  EXPECT_EQ(first.calls->TalkUntilStopped(30), 30);
  BeginTalk(second);
  // Both talk, second by second, for a minute; then the second order's talk goes on to 90 s, ends and
  // is archived while the first order is still talking.
  for (int both = 0; both < 60; ++both) {
    ASSERT_TRUE(first.calls->Second());
    ASSERT_TRUE(second.calls->Second());
  }
  EXPECT_EQ(second.calls->TalkUntilStopped(30), 30);
  EndTalk(second);
  EXPECT_EQ(Close(second, PTM_BLANK_ARCHIVE), "49.00");
  EXPECT_EQ(TakenBack(second), Units(49));
  EXPECT_EQ(Balance(), Units(300));  // the first order's talk is debited when its sides close

  EXPECT_EQ(first.calls->TalkUntilStopped(60), 30) << "the first order's two minutes are up at 120 s";
  EndTalk(first);
  EXPECT_EQ(Close(first, PTM_BLANK_ARCHIVE), "49.00");
  EXPECT_EQ(TakenBack(first), Units(49));
  EXPECT_EQ(Balance(), Currency());
}

TEST_F(SharedAccount, ADepositAfterATalkGoesBackWithTheChangeWhileOtherOrdersWaitAndTalk) {
  const auto waiting = Take(1);
  const auto talking = Take(2);
  const auto paying = Take(3);
  Deposit(waiting, "300");
  Deposit(talking, "300");
  Deposit(paying, "150");
  BeginTalk(paying);
  EXPECT_EQ(paying.calls->TalkUntilStopped(60), 60);  // one minute: 125.50
  EndTalk(paying);
  // The customer hands over more after the talk; it goes to the account as well. The talk is debited
  // when the order's sides close.
  Deposit(paying, "100");
  EXPECT_EQ(Balance(), Units(850));

  BeginTalk(talking);
  EXPECT_EQ(talking.calls->TalkUntilStopped(45), 45);
  EXPECT_EQ(Close(paying, PTM_BLANK_ARCHIVE), "124.50");
  EXPECT_EQ(TakenBack(paying), Units(124, 50));
  EXPECT_EQ(Balance(), Units(600));

  EXPECT_EQ(talking.calls->TalkUntilStopped(15), 15);
  EndTalk(talking);
  EXPECT_EQ(Close(talking, PTM_BLANK_ARCHIVE), "174.50");
  EXPECT_EQ(TakenBack(talking), Units(174, 50));
  EXPECT_EQ(Close(waiting, PTM_BLANK_ANNUL), "300.00");
  EXPECT_EQ(Balance(), Currency());
}

TEST_F(SharedAccount, ATalkEndsWhereItsOwnMoneyEndsThoughTheAccountHoldsAnothersMoney) {
  const auto waiting = Take(1);
  const auto short_ = Take(2);
  Deposit(waiting, "300");
  Deposit(short_, "150");
  // Two minutes are ordered (251.00), but 150.00 pays for one started minute (125.50): the waiting
  // customer's money on the account does not pay for the second.
  BeginTalk(short_);
  EXPECT_EQ(short_.calls->TalkUntilStopped(120), 60);
  EndTalk(short_);
  EXPECT_EQ(Close(short_, PTM_BLANK_ARCHIVE), "24.50");
  EXPECT_EQ(TakenBack(short_), Units(24, 50));
  // The waiting customer's money is whole.
  EXPECT_EQ(Balance(), Units(300));
  EXPECT_EQ(Close(waiting, PTM_BLANK_ANNUL), "300.00");
  EXPECT_EQ(Balance(), Currency());
}

// The account's own money (its opening balance) pays for a talk beyond the order's deposit while the
// order is alone on the account; a further deposit whose transfer failed reaches the account when the
// order is archived, so the account gets back what it lent.
TEST_F(SharedAccount, AnArchivePutsOnTheAccountWhatTheCustomerPaidButTheAccountNeverGot) {
  auto account = *host.Data().Account(kAccount);
  account.balance = Units(200);
  host.Data().PutAccount(account);
  const auto order = Take(1);
  Deposit(order, "100");
  BeginTalk(order);
  EXPECT_EQ(order.calls->TalkUntilStopped(120), 120);
  EndTalk(order);
  host.FailRequest(PT_TAR_TRANSFER, host::TarRefusal(host::kTarBadValue).status);
  Deposit(order, "160");
  host.ClearFailure(PT_TAR_TRANSFER);
  EXPECT_EQ(Close(order, PTM_BLANK_ARCHIVE), "9.00");
  EXPECT_EQ(Charged(order), Units(251));
  EXPECT_EQ(Balance(), Units(200));
}

// A credit account stands below what the waiting order holds once the other order's talk, charged
// when its lines were detached, ran into its credit; the waiting order's annulment still gives all
// its money back.
TEST_F(SharedAccount, AClosingOnACreditAccountTakesBackAllItsOrderLeftThere) {
  auto account = *host.Data().Account(kAccount);
  account.type = PT_TAR_ACCOUNT_CREDIT;
  account.creditLimit = Units(1000);
  host.Data().PutAccount(account);
  const auto talking = Take(1);
  Deposit(talking, "150");
  BeginTalk(talking);
  EXPECT_EQ(talking.calls->TalkUntilStopped(120), 120);
  EndTalk(talking);
  talking.calls->Detach('A');
  talking.calls->Detach('B');
  EXPECT_EQ(Balance(), Units(150 - 251));
  const auto waiting = Take(2);
  Deposit(waiting, "300");
  EXPECT_EQ(Close(waiting, PTM_BLANK_ANNUL), "300.00");
  EXPECT_EQ(TakenBack(waiting), Units(300));
  EXPECT_EQ(Balance(), Units(150 - 251));
  // The customer pays what the deposit lacks.
  tResponder rest("TfrmAddCash", [] {
    os::QueueInput(os::Key(os::kVkBack));
    os::QueueText("101");
    os::QueueInput(os::Key(os::kVkReturn));
  });
  EXPECT_EQ(Close(talking, PTM_BLANK_ARCHIVE), "0.00");
  EXPECT_EQ(Balance(), Currency());
}

// The tarification cannot read the account for the change to go back, or the printer refuses the
// closing document: the closing does not happen and the order keeps its money; closed again once the
// host answers, it gives the change back and prints one closing document.
TEST_F(SharedAccount, AClosingThatCannotGiveTheChangeBackOrPrintItsDocumentLeavesTheOrderOpen) {
  const struct {
    const char *what;
    std::function<void(host::tHostModel &)> fault;
    std::function<void(host::tHostModel &)> mend;
  } cases[] = {
      {"the account cannot be read",
       [](host::tHostModel &h) { h.FailRequest(PT_TAR_ACCOUNT, host::TarRefusal(host::kTarNoAccount).status); },
       [](host::tHostModel &h) { h.ClearFailure(PT_TAR_ACCOUNT); }},
      {"the printer refuses", [](host::tHostModel &h) { h.SetFault(PTH_PRINT_TEMPLATE, host::tFault::AnswerFalse); },
       [](host::tHostModel &h) { h.ClearFault(PTH_PRINT_TEMPLATE); }},
  };
  std::int32_t n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const auto order = Talked(++n);
    c.fault(host);
    EXPECT_EQ(TryClose(order, PTM_BLANK_ARCHIVE), 0);
    EXPECT_EQ(Macro(order.blank, "STATUS"), "На обслуживании");
    EXPECT_EQ(ClosingDocuments(order), 0u);
    c.mend(host);
    EXPECT_EQ(Close(order, PTM_BLANK_ARCHIVE), "49.00");
    EXPECT_EQ(TakenBack(order), Units(49));
    EXPECT_EQ(ClosingDocuments(order), 1u);
    EXPECT_EQ(Balance(), Currency());
  }
}

// The talk's sides closed when the lines were detached; the first archive cannot start the side its
// services are charged on, the second one starts it: the talk is charged once.
TEST_F(SharedAccount, AnArchiveTriedAgainChargesTheTalkOnce) {
  const auto order = Talked(1);
  order.calls->Detach('A');
  order.calls->Detach('B');
  host.FailRequest(PT_TAR_SIDE_START, host::TarRefusal(host::kTarAccountBlocked).status);
  EXPECT_EQ(TryClose(order, PTM_BLANK_ARCHIVE), 0);
  host.ClearFailure(PT_TAR_SIDE_START);
  EXPECT_EQ(Close(order, PTM_BLANK_ARCHIVE), "49.00");
  EXPECT_EQ(Charged(order), Units(251));
  EXPECT_EQ(Balance(), Currency());
}

// The tarification refuses to close the talk's side; the blank keeps the side's last cost and the
// archive goes on when tried again: the host ends the side it still runs for the closed order and
// charges it, so what the customer paid is what the account was charged.
TEST_F(SharedAccount, ASideTheTarificationStillRunsForAClosedOrderIsChargedThere) {
  const auto order = Talked(1);
  host.FailRequest(PT_TAR_SIDE_CLOSE, host::TarRefusal(host::kTarBadValue).status);
  EXPECT_EQ(TryClose(order, PTM_BLANK_ARCHIVE), 0);
  host.ClearFailure(PT_TAR_SIDE_CLOSE);
  EXPECT_EQ(Close(order, PTM_BLANK_ARCHIVE), "49.00");
  EXPECT_EQ(Charged(order), Units(251));
  EXPECT_TRUE(host.Data().RunningSides().empty());
  EXPECT_EQ(Balance(), Currency());
}

// A talk the tarification cannot start charging: the blank breaks the connection, and there is no
// talk, free or paid.
TEST_F(SharedAccount, ATalkTheTarificationCannotChargeDoesNotRun) {
  const auto order = Take(1);
  Deposit(order, "300");
  ConnectLines(order);
  host.FailRequest(PT_TAR_SIDE_START, host::TarRefusal(host::kTarAccountBlocked).status);
  EXPECT_FALSE(order.calls->Answer());
  EXPECT_FALSE(order.calls->Talking());
  host.ClearFailure(PT_TAR_SIDE_START);
}

}  // namespace
}  // namespace pp::test
