// The call-office blank in-process with the host on its SQLite store: the operator takes a deposit,
// the talk is paid and the blank archived, and the store's journal, the order's stored text and the
// account's balance agree at each step, seen from a second connection as a host started anew would
// see them; the order reopens from its stored text with the money it held.
#include <gtest/gtest.h>

#include "host/store/ledger.h"
#include "host/model/orders.h"
#include "host/store/sqlite_store.h"
#include "platform/os/input.h"
#include "platform/os/modal_loop.h"
#include "tests/blank/call_office_story.h"
#include "tests/common/temp_folder.h"

namespace pp::test {
namespace {

// The folder outlives the host model that keeps its store in it.
struct tStoreFolder {
  tTempFolder folder;
  std::filesystem::path Path() const { return folder.Path() / "pp-host.db"; }
};

class CallOfficeJournal : private tStoreFolder, public CallOfficeStory {
 protected:
  CallOfficeJournal() : CallOfficeStory(host::tSqliteStore::Open(Path())) {}

  // The store as a host started after a kill finds it: its files as they stand now, copied (the
  // running host holds the store), opened.
  std::unique_ptr<host::tSqliteStore> Reopened() {
    copies.push_back(std::make_unique<tTempFolder>());
    const auto copy = copies.back()->Path() / "pp-host.db";
    std::filesystem::copy_file(Path(), copy);
    std::filesystem::copy_file(Path().string() + "-wal", copy.string() + "-wal");
    return host::tSqliteStore::Open(copy);
  }
  Currency Sum(const host::tHostStore &store, host::tMoneyKind kind) const {
    Currency sum;
    for (const auto &event : store.Journal())
      if (event.kind == kind && event.orderNumber == 345) sum += event.amount;
    return sum;
  }

  std::vector<std::unique_ptr<tTempFolder>> copies;
};

TEST_F(CallOfficeJournal, JournalStoredTextAndBalanceAgreeAfterADepositAndATalk) {
  AddCallOfficeTariffs(host.Data(), 0);
  auto &blank = Opened();
  Deposit(blank, "200");
  ASSERT_EQ(blank.GetUserAvance(), Money(2'000'000));
  {
    // Killed now: the blank asked to be saved when it took the money and moved it into the account
    // after that, so the stored text lags the journal by the transfer until the host takes it again.
    const auto store = Reopened();
    const auto order = store->Order(345);
    ASSERT_TRUE(order);
    EXPECT_NE(order->storedText.find("PP.UserAvance=200.00000\r\n"), std::string::npos) << order->storedText;
    EXPECT_EQ(Sum(*store, host::tMoneyKind::Deposit), Money(2'000'000));
    EXPECT_EQ(Sum(*store, host::tMoneyKind::ToAccount), Money(2'000'000));
    EXPECT_EQ(store->Account(kCallOfficeAccount)->balance, Money(2'000'000));
    EXPECT_EQ(
        host::Check(*store),
        std::vector<std::string>{
            "order 345: transfers to the account less those from it come to 200.00 but the stored text holds 0.00"});
    EXPECT_EQ(host::Reconcile(*store), 1);
    EXPECT_EQ(host::Check(*store), std::vector<std::string>{});
    EXPECT_NE(store->Order(345)->storedText.find("99.4=200.00000\r\n"), std::string::npos);
  }
  // Not killed: the host takes the blank's text after the operator's step, as it does after each.
  ASSERT_TRUE(host::TakeStoredText(host, kHostBlank));
  EXPECT_EQ(host::Check(*Reopened()), std::vector<std::string>{});

  blank.SetTalkDuration(60);  // a minute's talk: 125.50
  os::AdvanceClock(5 * 60'000);
  const int id = os::AddModalResponder("TMessageForm", [](std::uint32_t) { os::QueueInput(os::Key(os::kVkReturn)); });
  EXPECT_TRUE(blank.Archive(0));
  os::RemoveModalResponder(id);
  ASSERT_EQ(blank.GetStatus(), blank::stArchived);

  const auto store = Reopened();
  EXPECT_EQ(host::Check(*store), std::vector<std::string>{});
  const auto order = store->Order(345);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->state, host::tOrderState::Archived);
  EXPECT_EQ(order->amountDue, Money(1'255'000));
  EXPECT_EQ(order->change, Money(745'000));
  EXPECT_EQ(Sum(*store, host::tMoneyKind::Deposit), Money(2'000'000));
  EXPECT_EQ(Sum(*store, host::tMoneyKind::ToAccount) - Sum(*store, host::tMoneyKind::FromAccount), Money(1'255'000));
  EXPECT_EQ(Sum(*store, host::tMoneyKind::Refund), Money(745'000));
  const auto account = store->Account(kCallOfficeAccount);
  EXPECT_EQ(account->balance, Currency());
  const auto ledger = host::Report(*store);
  ASSERT_EQ(ledger.accounts.size(), 1u);
  EXPECT_EQ(ledger.accounts[0].opening + ledger.accounts[0].journal, account->balance);
  std::vector<std::int32_t> printed;
  for (const auto &document : store->Printed(345)) printed.push_back(document.templateId);
  EXPECT_EQ(printed, (std::vector<std::int32_t>{1401, 1403}));

  // The order reopens from the text the host kept with the money it held.
  auto &reopened = Opened(Utf8(order->storedText), true);
  EXPECT_EQ(reopened.GetUserAvance(), Money(2'000'000));
  EXPECT_EQ(reopened.GetAccountCredit(), Money(1'255'000));
}

}  // namespace
}  // namespace pp::test
