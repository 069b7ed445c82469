// Orders of one call office share its one account: every order's credit lies there side by side, and
// the talks of each are debited from it. A closing takes back only what is left of its own order's
// credit, whatever the other orders hold, talk or deposit meanwhile. Through the real pt_PP.so, each
// order with its own host blank, tarification context and calls.
#include <gtest/gtest.h>

#include <memory>

#include "host/model/call_driver.h"
#include "host/model/operator_input.h"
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
    order.blank = Create("1=" + std::to_string(order.number) + "\r\n99.-5=643\r\n99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=120\r\n",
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
    ASSERT_TRUE(calls.Answer());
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

TEST_F(SharedAccount, ATalkBeyondItsDepositIsPaidIntoTheAccountBeforeItsClosing) {
  const auto waiting = Take(1);
  const auto short_ = Take(2);
  Deposit(waiting, "300");
  Deposit(short_, "150");
  // The account's money lets the talk run its two minutes (251.00), past the 150.00 of its own.
  BeginTalk(short_);
  EXPECT_EQ(short_.calls->TalkUntilStopped(120), 120);
  EndTalk(short_);
  tResponder rest("TfrmAddCash", [] {
    os::QueueInput(os::Key(os::kVkBack));
    os::QueueText("101");
    os::QueueInput(os::Key(os::kVkReturn));
  });
  EXPECT_EQ(Close(short_, PTM_BLANK_ARCHIVE), "0.00");
  EXPECT_EQ(rest.Count(), 1);
  EXPECT_EQ(TakenBack(short_), Currency());
  // The waiting customer's money is whole again.
  EXPECT_EQ(Balance(), Units(300));
  EXPECT_EQ(Close(waiting, PTM_BLANK_ANNUL), "300.00");
  EXPECT_EQ(Balance(), Currency());
}

}  // namespace
}  // namespace pp::test
