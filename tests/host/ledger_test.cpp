// The cash ledger over an SQLite store: the report's per-order and per-account figures, the check
// naming every way a damaged store fails to hold its money (its files, its orders, its accounts), and
// the reconciliation of an order whose stored text missed its last transfer (the host stopped between
// the transfer and the next save).
#include "host/store/ledger.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "host/store/sqlite_store.h"
#include "tests/common/temp_folder.h"
#include "tests/host/store_file.h"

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
    store = tSqliteStore::Open(Path(), [](tHostStore &s) {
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
    store->AddPrinted({0, 1, kPaidDocument, "", 0});
    // Order 2, still open: 50 handed over and put into account 2.
    Save(2, tOrderState::Open, "50", "50", {{0, 2, tMoneyKind::Deposit, 0, Units(50), 0}});
    Move(2, tMoneyKind::ToAccount, 2, Units(50));
  }

  // The order's stored text with these amounts; a closing document's due and change are kept.
  void Save(std::int32_t number, tOrderState state, std::string avance, std::string credit,
            std::vector<tMoneyEvent> events) {
    const auto closed = store->Order(number).value_or(tStoredOrder{});
    store->PutOrder(
        {number, 0, 0, "1=" + std::to_string(number) + "\r\n99.4=" + credit + "\r\nPP.UserAvance=" + avance + "\r\n",
         state, 0, 0, closed.amountDue, closed.change},
        events);
  }
  // Changes the store's file behind its back, as another program or a fault would.
  void Tamper(const std::string &sql) {
    store.reset();
    test::RunSqlOnFile(Path(), sql);
    store = tSqliteStore::Open(Path());
  }
  std::filesystem::path Path() const { return folder->Path() / "pp-host.db"; }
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
  EXPECT_EQ(Check(*store), std::vector<std::string>{});
}

TEST_F(Ledger, CheckNamesEveryWayTheMoneyFailsToHold) {
  struct tCase {
    std::string_view damage;
    std::function<void(Ledger &)> spoil;
    std::vector<std::string> found;
  };
  const std::string deposit60 = "UPDATE money_journal SET amount=600000 WHERE order_number=2 AND kind=1;";
  const std::string balance49 = "UPDATE accounts SET balance=490000 WHERE id=2;";
  const tCase cases[] = {
      {"a deposit changed",
       [&](Ledger &l) { l.Tamper(deposit60); },
       {"order 2: deposits 60.00 but the stored text holds 50.00"}},
      {"a stored 99.4 changed",
       [](Ledger &l) { l.Save(2, tOrderState::Open, "50", "40", {}); },
       {"order 2: transfers to the account less those from it come to 50.00 but the stored text holds 40.00"}},
      {"a balance changed, below what the open order holds",
       [&](Ledger &l) { l.Tamper(balance49); },
       {"account 2: opening 0.00 and journal 50.00 do not make the balance 49.00",
        "account 2: its open orders hold 50.00 (order 2: 50.00) but it can give back 49.00"}},
      {"a deposit and a balance changed",
       [&](Ledger &l) { l.Tamper(deposit60 + balance49); },
       {"order 2: deposits 60.00 but the stored text holds 50.00",
        "account 2: opening 0.00 and journal 50.00 do not make the balance 49.00",
        "account 2: its open orders hold 50.00 (order 2: 50.00) but it can give back 49.00"}},
      {"a closing document whose due and change are not the deposits",
       [](Ledger &l) { l.Tamper("UPDATE orders SET amount_due=1300000 WHERE number=1;"); },
       {"order 1: deposits 200.00 but the closing document's due 130.00 and change 74.50 make 204.50",
        "order 1: the closing document's due is 130.00 but the account was charged 125.50 for its talk",
        "the cash: 250.00 taken but closed orders were paid 130.00, 74.50 went back as change and open orders hold "
        "50.00"}},
      {"the change handed back twice",
       [](Ledger &l) {
         l.store->PutOrder(*l.store->Order(1), {{0, 1, tMoneyKind::Refund, 0, Currency::FromRaw(745'000), 0}});
       },
       {"order 1: refunds 149.00 but the closing document's change is 74.50",
        "order 1: the change handed back 2 times, 149.00 in all; an order hands it back once",
        "the cash: 250.00 taken but closed orders were paid 125.50, 149.00 went back as change and open orders hold "
        "50.00"}},
      {"the closing document printed twice",
       [](Ledger &l) { l.store->AddPrinted({0, 1, kPaidDocument, "", 0}); },
       {"order 1: archived with 2 closing documents printed; a closed order prints one"}},
      {"an open order's talk charged beyond what the account had",
       [](Ledger &l) { l.Move(2, tMoneyKind::SideCharge, 2, Units(60)); },
       {"account 2: balance -10.00 below the lowest its kind allows, 0.00"}},
      {"an open order's talk running on another open order's money",
       [](Ledger &l) { l.store->PutRunningSide({7, 4, 'B', 2, 90, Units(30), 0}); },
       {"account 2: its open orders hold 80.00 (order 2: 50.00; order 4: 30.00 for its running talk, beyond its own "
        "0.00) but it can give back 50.00: a talk runs on another order's money"}},
      {"change handed back to an open order",
       [](Ledger &l) {
         l.store->PutOrder(*l.store->Order(2), {{0, 2, tMoneyKind::Refund, 0, Units(10), 0}});
       },
       {"order 2: refunds 10.00 before a closing document told the change"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.damage);
    SetUp();
    c.spoil(*this);
    EXPECT_EQ(Check(*store), c.found);
  }
}

// Order 3, archived, took 30.00 out of account 2 that order 2, still open, put there: the account
// can give order 2 its 50.00 back only on credit.
TEST_F(Ledger, CheckHoldsWhatOpenOrdersHoldAgainstWhatTheAccountCanGiveBack) {
  struct tCase {
    std::int32_t type;
    std::int64_t creditLimit;
    std::vector<std::string> found;
  };
  const tCase cases[] = {
      {0, 0, {"account 2: its open orders hold 50.00 (order 2: 50.00) but it can give back 20.00"}},
      {1, 20, {"account 2: its open orders hold 50.00 (order 2: 50.00) but it can give back 40.00"}},
      {1, 30, {}},
      {2, 0, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", credit limit " + std::to_string(c.creditLimit));
    SetUp();
    auto account = *store->Account(2);
    account.type = c.type;
    account.creditLimit = Units(c.creditLimit);
    store->PutAccount(account);
    Save(3, tOrderState::Archived, "0", "-30", {});
    Move(3, tMoneyKind::FromAccount, 2, Units(30));
    auto order = *store->Order(3);
    order.amountDue = Currency();
    order.change = Currency();
    store->PutOrder(order);
    store->AddPrinted({0, 3, kPaidDocument, "", 0});
    auto found = c.found;
    found.insert(found.begin(), "order 3: archived but holds -30.00 on the account; a closed order leaves nothing "
                                "there and takes nothing another order put there");
    EXPECT_EQ(Check(*store), found);
  }
}

// An index page of the journal with its entries cut off, as a torn write could leave it: SQLite's
// own check names it; the money itself still adds up.
TEST_F(Ledger, CheckNamesDamageInTheDatabasesPages) {
  std::int64_t page = 0;
  std::int64_t pageSize = 0;
  store.reset();
  {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(Path().string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt *query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                                 "WHERE name='money_journal_order'",
                                 -1, &query, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    page = sqlite3_column_int64(query, 0);
    pageSize = sqlite3_column_int64(query, 1);
    sqlite3_finalize(query);
    sqlite3_close(db);
  }
  {
    // The page's header counts its cells in bytes 3 and 4: none left.
    std::fstream file(Path(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((page - 1) * pageSize + 3);
    file.write("\0\0", 2);
    ASSERT_TRUE(file.good());
  }
  store = tSqliteStore::Open(Path());
  const auto found = Check(*store);
  ASSERT_FALSE(found.empty());
  for (const auto &line : found) EXPECT_TRUE(line.starts_with("the database: ")) << line;
  EXPECT_NE(std::find(found.begin(), found.end(), "the database: wrong # of entries in index money_journal_order"),
            found.end())
      << testing::PrintToString(found);
}

TEST_F(Ledger, ReconcileSetsTheCreditOfAnOpenOrderFromItsJournal) {
  // The host stopped after moving 30 more into the account for order 2 and before saving it; an
  // archived order is left as it stands.
  Move(2, tMoneyKind::ToAccount, 2, Units(30));
  Save(1, tOrderState::Archived, "200", "100", {});
  ASSERT_FALSE(Check(*store).empty());
  EXPECT_EQ(Reconcile(*store), 1);
  const auto order = store->Order(2);
  EXPECT_NE(order->storedText.find("99.4=80.00000\r\n"), std::string::npos) << order->storedText;
  EXPECT_NE(order->storedText.find("PP.UserAvance=50\r\n"), std::string::npos);
  EXPECT_EQ(Check(*store), std::vector<std::string>{"order 1: transfers to the account less those from it come to "
                                                    "125.50 but the stored text holds 100.00"});
}

TEST_F(Ledger, ReconcileMendsAnOrderStillUnderWay) {
  // Killed inside the archive: the change has left the account, the executed order's text not yet.
  for (const auto state : {tOrderState::Executed, tOrderState::Postponed}) {
    SetUp();
    Save(2, state, "50", "50", {});
    Move(2, tMoneyKind::FromAccount, 2, Units(20));
    ASSERT_FALSE(Check(*store).empty());
    EXPECT_EQ(Reconcile(*store), 1);
    EXPECT_NE(store->Order(2)->storedText.find("99.4=30.00000\r\n"), std::string::npos) << store->Order(2)->storedText;
  }
}

}  // namespace
}  // namespace pp::host
