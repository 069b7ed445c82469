// The cash ledger over an SQLite store: the report's per-order and per-account figures, the check
// finding the first mismatch of each kind, and the reconciliation of an order whose stored text
// missed its last transfer (the host stopped between the transfer and the next save).
#include "host/ledger.h"

#include <gtest/gtest.h>

#include <functional>

#include "host/sqlite_store.h"
#include "tests/common/temp_folder.h"

namespace pp::host {
namespace {

using rtl::Currency;

Currency Units(std::int64_t units) { return Currency::FromUnits(units); }

class Ledger : public ::testing::Test {
 public:  // the cases' own steps use them
  // A fresh store each time, so a case can start again from the same story.
  void SetUp() override {
    store.reset();
    folder = std::make_unique<test::tTempFolder>();
    store = tSqliteStore::Open(folder->Path() / "pp-host.db", [](tHostStore &s) {
      s.PutAccount({1, "A", 0, 643, Units(10), {}, "", {}, false});
      s.PutAccount({2, "B", 0, 643, Units(0), {}, "", {}, false});
    });
    // Order 1: 200 handed over and put into account 1, a talk of 125.50 charged, 74.50 moved back
    // and handed back as change.
    Save(1, tOrderState::Archived, "200", "125.5", {{0, 1, tMoneyKind::Deposit, 0, Units(200), 0}});
    Move(1, tMoneyKind::ToAccount, 1, Units(200));
    Move(1, tMoneyKind::SideCharge, 1, Currency::FromRaw(1'255'000));
    Move(1, tMoneyKind::FromAccount, 1, Currency::FromRaw(745'000));
    auto order = *store->Order(1);
    order.amountDue = Currency::FromRaw(1'255'000);
    order.change = Currency::FromRaw(745'000);
    store->PutOrder(order, {{0, 1, tMoneyKind::Refund, 0, Currency::FromRaw(745'000), 0}});
    // Order 2, still open: 50 handed over and put into account 2.
    Save(2, tOrderState::Open, "50", "50", {{0, 2, tMoneyKind::Deposit, 0, Units(50), 0}});
    Move(2, tMoneyKind::ToAccount, 2, Units(50));
  }

  void Save(std::int32_t number, tOrderState state, std::string avance, std::string credit,
            std::vector<tMoneyEvent> events) {
    store->PutOrder({number, 0, 0, "1=" + std::to_string(number) + "\r\n99.4=" + credit + "\r\nPP.UserAvance=" + avance + "\r\n",
                     state, 0, 0, {}, {}},
                    events);
  }
  // A journalled move of an account's money, its balance changed with it.
  void Move(std::int32_t order, tMoneyKind kind, std::int32_t accountId, Currency amount) {
    auto account = *store->Account(accountId);
    const tMoneyEvent event{0, order, kind, accountId, amount, 0};
    account.balance += AccountEffect(event);
    store->PostMoney(event, &account);
  }

  std::unique_ptr<test::tTempFolder> folder;
  std::unique_ptr<tSqliteStore> store;
};

TEST_F(Ledger, ReportsEachOrderAndAccountAndTheTotals) {
  const tLedger ledger = Report(*store);
  ASSERT_EQ(ledger.orders.size(), 2u);
  const auto &paid = ledger.orders[0];
  EXPECT_EQ(paid.number, 1);
  EXPECT_EQ(paid.deposits, Units(200));
  EXPECT_EQ(paid.amountDue, Currency::FromRaw(1'255'000));
  EXPECT_EQ(paid.change, Currency::FromRaw(745'000));
  EXPECT_EQ(paid.toAccount, Units(200));
  EXPECT_EQ(paid.fromAccount, Currency::FromRaw(745'000));
  EXPECT_EQ(paid.sideCharges, Currency::FromRaw(1'255'000));
  EXPECT_EQ(paid.refunds, Currency::FromRaw(745'000));
  EXPECT_EQ(ledger.totals.deposits, Units(250));
  EXPECT_EQ(ledger.totals.toAccount, Units(250));
  ASSERT_EQ(ledger.accounts.size(), 2u);
  EXPECT_EQ(ledger.accounts[0].opening, Units(10));
  EXPECT_EQ(ledger.accounts[0].journal, Units(0));
  EXPECT_EQ(ledger.accounts[0].balance, Units(10));
  EXPECT_EQ(ledger.accounts[1].journal, Units(50));
  EXPECT_EQ(FormatReport(ledger).find("MISMATCH"), std::string::npos);
  EXPECT_NE(FormatReport(ledger).find("order 1: deposits 200.00, due 125.50, change 74.50"), std::string::npos)
      << FormatReport(ledger);
  EXPECT_EQ(Check(*store), std::nullopt);
}

TEST_F(Ledger, CheckNamesTheFirstMismatch) {
  struct tCase {
    std::function<void(Ledger &)> spoil;
    std::string_view message;
  };
  const tCase cases[] = {
      {[](Ledger &l) { l.Save(2, tOrderState::Open, "60", "50", {}); },
       "order 2: deposits 50.00 but the stored text holds 60.00"},
      {[](Ledger &l) { l.Save(2, tOrderState::Open, "50", "40", {}); },
       "order 2: transfers to the account less those from it come to 50.00 but the stored text holds 40.00"},
      {[](Ledger &l) {
         auto account = *l.store->Account(2);
         account.balance = Units(49);
         l.store->PutAccount(account);
       },
       "account 2: opening 0.00 and journal 50.00 do not make the balance 49.00"},
  };
  for (const auto &c : cases) {
    SetUp();
    c.spoil(*this);
    EXPECT_EQ(Check(*store).value_or("none"), c.message);
  }
}

TEST_F(Ledger, ReconcileSetsTheCreditOfAnOpenOrderFromItsJournal) {
  // The host stopped after moving 30 more into the account for order 2 and before saving it; an
  // archived order is left as it stands.
  Move(2, tMoneyKind::ToAccount, 2, Units(30));
  Save(1, tOrderState::Archived, "200", "100", {});
  ASSERT_NE(Check(*store), std::nullopt);
  EXPECT_EQ(Reconcile(*store), 1);
  const auto order = store->Order(2);
  EXPECT_NE(order->storedText.find("99.4=80.00000\r\n"), std::string::npos) << order->storedText;
  EXPECT_NE(order->storedText.find("PP.UserAvance=50\r\n"), std::string::npos);
  EXPECT_EQ(Check(*store).value_or("none"),
            "order 1: transfers to the account less those from it come to 125.50 but the stored text holds 100.00");
}

TEST_F(Ledger, ReconcileMendsAnOrderStillUnderWay) {
  // Killed inside the archive: the change has left the account, the executed order's text not yet.
  for (const auto state : {tOrderState::Executed, tOrderState::Postponed}) {
    SetUp();
    Save(2, state, "50", "50", {});
    Move(2, tMoneyKind::FromAccount, 2, Units(20));
    ASSERT_NE(Check(*store), std::nullopt);
    EXPECT_EQ(Reconcile(*store), 1);
    EXPECT_NE(store->Order(2)->storedText.find("99.4=30.00000\r\n"), std::string::npos) << store->Order(2)->storedText;
  }
}

}  // namespace
}  // namespace pp::host
