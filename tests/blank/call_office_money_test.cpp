// Stories of the call-office blank through the real pt_PP.so and the host model: opening, annulling
// with and without a talk, a sum or a deposit, the receipt confirmed, refused or left alone, a repeated
// or re-entered closing, postponing, and the documents the host prints.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/model/operator_input.h"
#include "pt_pp/tar_records.h"
#include "tests/blank/call_office_host.h"

namespace pp::test {
namespace {

// Drives the call-office blank by messages and checks what each way of closing it does to status,
// history, printed documents, host notices and the account. A test opens a blank from stored key
// text, registers a responder for the modal receipt or deposit dialog, and then sends the
// operation; that order matters, because the operation does not return until the dialog is
// answered. It yields 1 when done and 0 when refused or cancelled. Blank and host meet in the host
// blank record and the account balance. Stored text holds decimal amounts, while raw currency
// counts ten-thousandths, so 2'000'000 is 200.00.
class CallOfficeMoney : public CallOfficeHost {
 protected:
  void SetUp() override {
    CallOfficeHost::SetUp();
    // The host pads a value with spaces to the width of its placeholder, and the expected texts
    // below depend on that: {\NORDER} is 9 characters wide, so 345 gets 6 spaces, and
    // {\PP_PAYDIFF} is 13 wide, so 74.50 gets 8. Renaming a macro or changing its arguments here
    // shifts those texts.
    host.Data().SetPrintTemplate(1401, Cp("Взнос {\\PP_LASTPAY} всего {\\PP_AVANCE}"));
    host.Data().SetPrintTemplate(1402, Cp("Доплата {\\PP_LASTPAY} всего {\\PP_AVANCE}"));
    host.Data().SetPrintTemplate(1403, Cp("Заказ {\\NORDER}: внесено {\\PP_AVANCE}, стоимость {\\ALLSUMM,\"\"}"
                                          ", возврат {\\PP_PAYDIFF}"));
    host.Data().SetPrintTemplate(1404, Cp("Заказ {\\NORDER} аннулирован: внесено {\\PP_AVANCE}, возврат "
                                          "{\\PP_PAYDIFF}"));
  }
  // Searches for a substring, so one argument may span several history lines with their \r\n and
  // indentation, which also proves that they are adjacent. A short fragment is enough to show that
  // an entry is absent.
  bool HistoryHas(pt_handle blank, std::string_view line) {
    return Macro(blank, "HISTORY").find(line) != std::string::npos;
  }
};

TEST_F(CallOfficeMoney, ANewBlankIsInServiceWithTheLineOfItsCreator) {
  const pt_handle blank = Create();
  ASSERT_NE(blank, 0u);
  EXPECT_EQ(Macro(blank, "STATUS"), "На обслуживании");
  // The day is a heading of its own with the entries indented beneath it. Comparing the whole text
  // also shows that opening writes nothing else.
  EXPECT_EQ(Macro(blank, "HISTORY"), "15 Январь 2024\r\n  11:20:00 Создан оператором 12\r\n");
}

TEST_F(CallOfficeMoney, ABlankTakenFromTheQueueIsInServiceAgainWithTheLineOfTheOperatorWhoTookIt) {
  // H.0 carries the day and hour (2024-01-15, 10) and H.1 the minute and second (37:42) before its
  // text, so the stored entry reads 10:37:42. Taking the blank adds a line after it and leaves it
  // unchanged.
  const pt_handle blank = Stored("99.-1=1\r\nH.Count=2\r\nH.0=H2024011510\r\nH.1=I3742Отложен\r\n");
  EXPECT_EQ(Macro(blank, "STATUS"), "На обслуживании");
  EXPECT_TRUE(HistoryHas(blank, "10:37:42 Отложен\r\n  11:20:00 Взят оператором 12\r\n"));
}

TEST_F(CallOfficeMoney, AnnulWithADepositShowsTheReceiptPrints1404AndClosesTheBlank) {
  const pt_handle blank = Stored("PP.UserAvance=200.00000\r\n");
  tResponder receipt("TMessageForm", PressEnter);
  EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), 1);
  EXPECT_EQ(receipt.Count(), 1);
  EXPECT_EQ(Printed(), std::vector<std::int32_t>{1404});
  EXPECT_EQ(PrintedText(0), "Заказ 345       аннулирован: внесено 200.00      , возврат 200.00       ");
  EXPECT_EQ(Macro(blank, "STATUS"), "Аннулирован");
  EXPECT_TRUE(HistoryHas(blank, "11:20:00 Аннулирован\r\n"));
  EXPECT_EQ(CountEvents(PTH_BLANK_ANNUL), 1u);
}

TEST_F(CallOfficeMoney, NothingDepositedAndNothingDueIsAnnulledWithoutAReceipt) {
  const pt_handle blank = Stored("");
  // Escape would refuse a receipt and turn the result into 0, so a receipt shown by mistake fails
  // the result as well as the count.
  tResponder receipt("TMessageForm", PressEscape);
  EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), 1);
  EXPECT_EQ(receipt.Count(), 0);
  EXPECT_EQ(Printed(), std::vector<std::int32_t>{1404});
  EXPECT_EQ(Macro(blank, "STATUS"), "Аннулирован");
}

TEST_F(CallOfficeMoney, ATalkOrASumForbidsTheAnnulment) {
  const std::string_view cases[] = {
      "22=1\r\nPP.UserAvance=50.00000\r\n",  // a talk of one second
      "25=0.50000\r\n",                      // a sum booked on side B
      "24=-1.00000\r\n22=0\r\n",             // a negative sum on side A is no sum
  };
  // Each value serves twice below: as the result of the operation and as the number of printed
  // documents, since a blank annulled here prints exactly one.
  const int expected[] = {0, 0, 1};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The cases share one host blank record, so its prints are emptied first. Without this, a case
    // placed after an annulled one would count that one's document too.
    host.Data().PutBlank([&] {
      auto b = HostBlank();
      b.prints.clear();
      b.printed.clear();
      return b;
    }());
    const pt_handle blank = Stored(cases[i]);
    tResponder receipt("TMessageForm", PressEnter);
    EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), expected[i]) << cases[i];
    EXPECT_EQ(Printed().size(), static_cast<std::size_t>(expected[i])) << cases[i];
    EXPECT_EQ(Macro(blank, "STATUS"), expected[i] == 1 ? "Аннулирован" : "На обслуживании") << cases[i];
  }
}

// The host annuls a blank nobody is looking at. A refusal of the checks stays with the host; any
// other failure brings the blank back to the operator with the reason.
TEST_F(CallOfficeMoney, AnAnnulmentThatFailsShowsTheBlankAndWhyUnlessTheChecksRefused) {
  SetUpTarification(0);
  host.Data().AddTarService({4, 16, "S1", "", 0, 0, {}});
  // The tarification can neither price the order's service nor start charging it.
  constexpr std::uint32_t kRefused = 0x0100'0042;
  host.Data().SetErrorText(0, static_cast<std::int32_t>(kRefused), Cp("Услуга недоступна"));
  host.FailRequest(PT_TAR_SERVICE_COST, kRefused);
  host.FailRequest(PT_TAR_SIDE_OPEN, kRefused);
  // Both cases return 0 and stay in service, so only the window and the message tell them apart:
  // they are expected when carrying out the annulment fails, and not when the checks refuse, here
  // because of a talk of one second (22=1).
  const struct {
    const char *what;
    const char *keys;
    bool shown;
  } cases[] = {
      {"the service cannot be charged", "99.1=ЦЕНТР\r\n16=S1\r\n", true},
      {"a talk was held", "99.1=ЦЕНТР\r\n22=1\r\n", false},
  };
  for (const auto &c : cases) {
    const pt_handle blank = Stored(c.keys);
    // Requests and messages pile up on the host from case to case, so each case is judged by the
    // difference from the counts taken before its operation.
    const auto shownBefore = host.RequestsWithCode(PTH_WINDOW_SHOWN).size();
    const auto messagesBefore = HostBlank().messages.size();
    EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), 0) << c.what;
    EXPECT_EQ(Macro(blank, "STATUS"), "На обслуживании") << c.what;
    EXPECT_EQ(host.RequestsWithCode(PTH_WINDOW_SHOWN).size() - shownBefore, c.shown ? 1u : 0u) << c.what;
    const auto messages = HostBlank().messages;
    // Stops the test on a mismatch, because messages.back() below needs a message to be there.
    ASSERT_EQ(messages.size() - messagesBefore, c.shown ? 1u : 0u) << c.what;
    if (c.shown) {
      EXPECT_EQ(Utf8(messages.back()), "Услуга недоступна") << c.what;
    }
  }
}

TEST_F(CallOfficeMoney, AReceiptRefusedOrLeftAloneKeepsTheBlankOpen) {
  const pt_handle blank = Stored("PP.UserAvance=200.00000\r\n");
  {
    tResponder receipt("TMessageForm", PressEscape);
    EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), 0);
  }
  {
    // The receipt waits almost three hours before it answers "Отмена" by itself.
    tResponder receipt("TMessageForm", [] { os::QueueInput(os::AdvanceBy(10'000'000)); });
    const auto before = os::NowMs();
    EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), 0);
    // The elapsed time is exactly the step queued above, 10,000,000 ms or 2 h 46 min 40 s, so the
    // receipt gave up within that step without needing further time.
    EXPECT_EQ(os::NowMs() - before, 10'000'000);
  }
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(Macro(blank, "STATUS"), "На обслуживании");
  EXPECT_EQ(CountEvents(PTH_BLANK_ANNUL), 0u);
}

TEST_F(CallOfficeMoney, AnAnnulmentRepeatedOrRequestedAgainWhileTheReceiptWaitsClosesTheBlankOnce) {
  const pt_handle blank = Stored("PP.UserAvance=200.00000\r\n");
  // Starts as neither 0 nor 1, so the 0 expected later proves that the nested request ran and was
  // refused, not that it was skipped.
  int nested = -2;
  // The nested request is queued ahead of Enter, so the receipt's own loop runs it while the
  // receipt is still open. In the other order Enter could close the receipt first.
  tResponder receipt("TMessageForm", [&] {
    // The host asks again while the operator still looks at the receipt.
    os::QueueInput(os::Call([&] { nested = Operation(blank, PTM_BLANK_ANNUL); }));
    PressEnter();
  });
  EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), 1);
  EXPECT_EQ(nested, 0);
  // The host repeats the message after the blank was annulled.
  EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), 1);
  // Once annulled, the blank refuses the other closing, and the zero archive notices below show
  // that the host is not even told of the attempt.
  EXPECT_EQ(Operation(blank, PTM_BLANK_ARCHIVE), 0);
  EXPECT_EQ(receipt.Count(), 1);
  EXPECT_EQ(Printed(), std::vector<std::int32_t>{1404});
  EXPECT_EQ(CountEvents(PTH_BLANK_ANNUL), 1u);
  EXPECT_EQ(CountEvents(PTH_BLANK_ARCHIVE), 0u);
}

TEST_F(CallOfficeMoney, AHostThatDeclinedTheNoticeIsAskedAgainWithoutAnotherReceiptOrDocument) {
  const pt_handle blank = Stored("PP.UserAvance=200.00000\r\n");
  auto record = HostBlank();
  record.closeAnswer = false;
  host.Data().PutBlank(record);
  tResponder receipt("TMessageForm", PressEnter);
  EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), 0);
  // Read afresh because the first attempt has already added document 1404 to the record. Putting
  // the older copy back would erase it and fail the check of printed documents.
  record = HostBlank();
  record.closeAnswer = true;
  host.Data().PutBlank(record);
  EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), 1);
  EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), 1);
  EXPECT_EQ(receipt.Count(), 1);
  EXPECT_EQ(Printed(), std::vector<std::int32_t>{1404});
  // Two notices for three requests: the first was declined, the second accepted, and the third was
  // answered 1 without asking the host.
  EXPECT_EQ(CountEvents(PTH_BLANK_ANNUL), 2u);
}

TEST_F(CallOfficeMoney, PostponeTakesOnlyABlankWithoutACost) {
  const pt_handle free = Stored("");
  EXPECT_EQ(Operation(free, PTM_BLANK_CAN_POSTPONE), 1);
  EXPECT_EQ(Operation(free, PTM_BLANK_POSTPONE), 1);
  EXPECT_EQ(Macro(free, "STATUS"), "Отложен");
  EXPECT_TRUE(HistoryHas(free, "11:20:00 Отложен\r\n"));
  EXPECT_EQ(Macro(free, "LASTOPER"), "");  // the operator of the closing steps is not written
  EXPECT_EQ(CountEvents(PTH_BLANK_POSTPONE), 1u);

  // Postponing is stricter than annulling: a negative sum on side A, which does not stop an
  // annulment, is enough to refuse here, even at one hundredth.
  for (const std::string_view keys : {"25=12.00000\r\n", "24=-0.01000\r\n", "22=5\r\n"}) {
    const pt_handle paid = Stored(keys);
    EXPECT_EQ(Operation(paid, PTM_BLANK_CAN_POSTPONE), 0) << keys;
    EXPECT_EQ(Operation(paid, PTM_BLANK_POSTPONE), 0) << keys;
    EXPECT_EQ(Macro(paid, "STATUS"), "На обслуживании") << keys;
  }
  EXPECT_EQ(CountEvents(PTH_BLANK_POSTPONE), 1u);
}

// A taken order of the call office: destination 8 812 5551, a talk of 60 s (125.50), 200.00 deposited
// and credited to the account earlier.
constexpr std::string_view kTalked =
    "99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=600\r\n22=60\r\nPP.UserAvance=200.00000\r\n99.4=200.00000\r\n";

TEST_F(CallOfficeMoney, ArchiveWithChangeShowsTheReceiptTakesTheRestBackAndPrints1403) {
  // The balance has to match the 200.00 of credit that key 99.4 claims, or the final zero would
  // not show that the whole credit was used up.
  SetUpTarification(2'000'000);
  const pt_handle blank = Stored(kTalked);
  tResponder receipt("TMessageForm", PressEnter);
  // Stands by only to be counted: the 200.00 deposited covers the cost of 125.50, so the blank has
  // no reason to ask for more.
  tResponder deposit("TfrmAddCash", PressEscape);
  EXPECT_EQ(Operation(blank, PTM_BLANK_ARCHIVE), 1);
  EXPECT_EQ(receipt.Count(), 1);
  EXPECT_EQ(deposit.Count(), 0);
  // The talk cost 125.50 from the account; the 74.50 held beyond it went back.
  EXPECT_EQ(Balance(), rtl::Currency());
  EXPECT_EQ(Printed(), std::vector<std::int32_t>{1403});
  EXPECT_EQ(PrintedText(0), "Заказ 345      : внесено 200.00      , стоимость 125.50       , возврат 74.50        ");
  EXPECT_EQ(Macro(blank, "STATUS"), "Архивирован");
  EXPECT_TRUE(HistoryHas(blank, "11:20:00 Архивирован\r\n"));
  EXPECT_EQ(CountEvents(PTH_BLANK_ARCHIVE), 1u);
  const std::string stored = Utf8(HostBlank().storedText);
  EXPECT_EQ(Macro(blank, "PP_PAYDIFF").size(), 8u);  // the money record: 8 bytes
}

TEST_F(CallOfficeMoney, ATalkAlreadyBookedIsNotPricedAgainByTheArchive) {
  // The minute's talk was charged to the account and booked on side B before the blank was stored:
  // the account holds what is left of the credit.
  SetUpTarification(745'000);
  // Key 25 tells the blank that the 125.50 is booked, and the account opens with the other 74.50.
  // The change takes exactly that, while a second charge of 125.50 would not fit in it.
  const pt_handle blank = Stored(std::string(kTalked) + "25=125.50000\r\n");
  tResponder receipt("TMessageForm", PressEnter);
  EXPECT_EQ(Operation(blank, PTM_BLANK_ARCHIVE), 1);
  EXPECT_EQ(PrintedText(0), "Заказ 345      : внесено 200.00      , стоимость 125.50       , возврат 74.50        ");
  EXPECT_EQ(Balance(), rtl::Currency());
}

TEST_F(CallOfficeMoney, AnOrderToANumberWithoutATariffIsMarkedAndAnnulledWithItsMoneyBack) {
  SetUpTarification(5'000'000);
  host.Data().AddTarService({4, 1000, Cp("СР"), Cp("Срочный"), 0, 0, rtl::Currency()});
  const pt_handle blank =
      Stored("99.1=ЦЕНТР\r\n6=999\r\n7=5551\r\n14=120\r\nPP.UserAvance=500.00000\r\n99.4=500.00000\r\n");
  tMessageBlock show(PTM_VALUE_BLOCK_SIZE);
  ASSERT_TRUE(Send(blank, PTM_BLANK_SHOW_WINDOW, show));
  // The note is marked by operator input, so the blank's window, whose handle the show message has
  // just returned, needs the focus first.
  os::SetFocus(show.U32(PTM_VALUE_OFFSET));
  ASSERT_TRUE(host::MarkFirstNoteThroughWindow());
  EXPECT_EQ(Macro(blank, "SERVNOTES"), "СР");
  tResponder receipt("TMessageForm", PressEnter);
  // The marked note adds neither a talk nor a sum, so the annulment is still allowed and the full
  // 500.00 leaves the account.
  EXPECT_EQ(Operation(blank, PTM_BLANK_ANNUL), 1);
  EXPECT_EQ(Macro(blank, "STATUS"), "Аннулирован");
  EXPECT_EQ(Printed(), std::vector<std::int32_t>{1404});
  EXPECT_EQ(PrintedText(0), "Заказ 345       аннулирован: внесено 500.00      , возврат 500.00       ");
  EXPECT_EQ(Balance(), rtl::Currency());
}

TEST_F(CallOfficeMoney, AClosedOrderOpenedAgainStaysClosedAndIsNeverPaidTwice) {
  struct tCase {
    const char *status;
    const char *shown;
  };
  const tCase cases[] = {{"5", "Архивирован"}, {"6", "Аннулирован"}};
  SetUpTarification(745'000);  // what another order holds on the account
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    // By its keys this order would still have 74.50 of change to give (200.00 less 125.50), and
    // the account holds just that much. A closed order that paid out again would empty the
    // account, which the balance check below would catch.
    const pt_handle blank = Stored(std::string(kTalked) + "25=125.50000\r\n99.-1=" + c.status + "\r\n");
    EXPECT_EQ(Macro(blank, "STATUS"), c.shown);
    EXPECT_FALSE(HistoryHas(blank, "Взят оператором")) << "shown or printed, not taken";
    tResponder receipt("TMessageForm", PressEnter);
    const int archived = Operation(blank, PTM_BLANK_ARCHIVE);
    const int annulled = Operation(blank, PTM_BLANK_ANNUL);
    // Asked again, a closing tells the host only; the other closing is refused.
    EXPECT_EQ(std::string(c.status) == "5" ? archived : annulled, 1);
    EXPECT_EQ(std::string(c.status) == "5" ? annulled : archived, 0);
    EXPECT_EQ(receipt.Count(), 0);
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(Balance(), rtl::Currency::FromRaw(745'000));
    // Frees the blank so that the next case starts without the closed one still alive.
    Operation(blank, PTM_FREE_OBJECT);
  }
}

TEST_F(CallOfficeMoney, ADepositShortOfTheCostIsCompletedInTheDialogBeforeTheArchive) {
  SetUpTarification(2'000'000);
  // The money handed in (PP.UserAvance) and the credit on the account (99.4) are separate. This
  // order has 200.00 of credit but no deposit, so the archive asks for the whole 125.50 despite
  // the credit.
  const pt_handle blank = Stored("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n14=600\r\n22=60\r\n99.4=200.00000\r\n");
  tResponder deposit("TfrmAddCash", PressEnter);  // the dialog suggests the whole cost
  tResponder receipt("TMessageForm", PressEnter);
  EXPECT_EQ(Operation(blank, PTM_BLANK_ARCHIVE), 1);
  EXPECT_EQ(deposit.Count(), 1);
  EXPECT_EQ(Printed(), (std::vector<std::int32_t>{1401, 1403}));
  // The last payment equals the total because nothing had been deposited before the dialog.
  EXPECT_EQ(PrintedText(0), "Взнос 125.50        всего 125.50      ");
  EXPECT_EQ(CountEvents(PTH_BLANK_SAVE), 1u);
  EXPECT_EQ(Balance(), rtl::Currency());  // 200.00 credited, 125.50 spent, 74.50 back
}

TEST_F(CallOfficeMoney, ACancelledDepositOrARefusedReceiptLeavesTheBlankOpenAndTheMoneyWhereItIs) {
  SetUpTarification(2'000'000);
  const pt_handle shortOfMoney = Stored("99.1=ЦЕНТР\r\n6=812\r\n7=5551\r\n22=60\r\n99.4=200.00000\r\n");
  {
    tResponder deposit("TfrmAddCash", PressEscape);
    EXPECT_EQ(Operation(shortOfMoney, PTM_BLANK_ARCHIVE), 0);
  }
  EXPECT_EQ(Macro(shortOfMoney, "STATUS"), "На обслуживании");
  EXPECT_EQ(Balance(), rtl::Currency::FromRaw(2'000'000));

  // Both orders claim 200.00 of credit on an account that holds only 200.00. That works because
  // the first order's cancelled archive moved nothing.
  const pt_handle paid = Stored(kTalked);
  {
    tResponder receipt("TMessageForm", PressEscape);
    EXPECT_EQ(Operation(paid, PTM_BLANK_ARCHIVE), 0);
  }
  EXPECT_EQ(Macro(paid, "STATUS"), "На обслуживании");
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(Balance(), rtl::Currency::FromRaw(2'000'000));  // side B still runs: nothing charged yet
  // Confirmed the second time, the archive completes once.
  tResponder receipt("TMessageForm", PressEnter);
  // The refused receipt left no half-finished closing behind: the same blank now charges 125.50,
  // returns 74.50 and prints its one document.
  EXPECT_EQ(Operation(paid, PTM_BLANK_ARCHIVE), 1);
  EXPECT_EQ(Balance(), rtl::Currency());
  EXPECT_EQ(Printed(), std::vector<std::int32_t>{1403});
}

TEST_F(CallOfficeMoney, AnArchiveRepeatedOrRequestedAgainWhileTheReceiptWaitsReturnsTheMoneyOnce) {
  SetUpTarification(2'000'000);
  const pt_handle blank = Stored(kTalked);
  int nested = -2;
  tResponder receipt("TMessageForm", [&] {
    os::QueueInput(os::Call([&] { nested = Operation(blank, PTM_BLANK_ARCHIVE); }));
    PressEnter();
  });
  EXPECT_EQ(Operation(blank, PTM_BLANK_ARCHIVE), 1);
  EXPECT_EQ(nested, 0);
  // The repeat answers 1 from the finished state. The counts and the balance below would reveal a
  // second receipt, payout, document or notice.
  EXPECT_EQ(Operation(blank, PTM_BLANK_ARCHIVE), 1);
  EXPECT_EQ(receipt.Count(), 1);
  // A second return of the change would need another 74.50 that the account no longer has.
  EXPECT_EQ(Balance(), rtl::Currency());
  EXPECT_EQ(host.RequestsWithCode(PTH_SEND_REQUEST).size() > 0, true);
  EXPECT_EQ(Printed(), std::vector<std::int32_t>{1403});
  EXPECT_EQ(CountEvents(PTH_BLANK_ARCHIVE), 1u);
}

}  // namespace
}  // namespace pp::test
