// The host's SQLite store in a temporary folder: it is created with its folders and seeded once (a
// reader's opening creates nothing), keeps everything across a close and a reopen, answers lookups as
// the in-memory store does, refuses a database of a newer program or a damaged file with a clear
// error, and a change that fails leaves the balance and the journal as they were.
#include "host/store/sqlite_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "host/store/memory_store.h"
#include "host/store/migrations.h"
#include "platform/rtl/cp1251.h"
#include "tests/common/temp_folder.h"
#include "tests/host/store_file.h"

namespace pp::host {
namespace {

using rtl::Currency;
using namespace pp::literals;

// Literals here are UTF-8 while the stores hold code page 1251, so seeded and expected Cyrillic
// text both pass through this; a bare literal would differ in bytes and never match.
std::string Cp(std::string_view utf8) { return rtl::Utf8ToCp1251(utf8); }

// The balance is in raw ten-thousandths: the 1'000'000 that Seed passes is 100.00, which the tests
// later expect as FromUnits(100).
tAccount OfficeAccount(std::int64_t balanceRaw) {
  return {1, Cp("ЦЕНТР"), 0, 643, Currency::FromRaw(balanceRaw), {}, "2123456", {}, false};
}

// Works through the common interface, so the in-memory and SQLite stores get identical rows.
// Several tests rely on these exact values, so a change here has to be followed through their
// expectations.
void Seed(tHostStore &store) {
  store.SetSetting(1, 12);
  store.SetPrintTemplate(1403, Cp("Внесено {\\PP_AVANCE}"));
  store.AddTariff({"8812", 60, Currency::FromRaw(5000), {{8 * 3600, Currency::FromRaw(30000)}, {0, Currency()}}});
  // The prefixes go in as 8812, 8, 88, not sorted by length. A lookup that took the first match
  // would answer 8 for the number 8813 instead of 88.
  store.AddTariff({"8", 30, Currency(), {{0, Currency::FromRaw(10000)}}});
  store.AddTariff({"88", 60, Currency(), {{0, Currency::FromRaw(20000)}}});
  store.AddTariff({"9", 60, Currency::FromRaw(7000), {}});
  // The empty prefix is the fallback: 5551234 does not begin with 212 and so gets zone 1.
  store.AddZone({"", 1, "495"});
  store.AddZone({"212", 2, "4951"});
  store.AddTarService({4, 16, Cp("срочно"), Cp("Срочный"), 5, 1, Currency::FromUnits(5)});
  store.AddTarService({4, 1000, "N1", "Note", 0, 0, Currency()});
  // The form under -1 serves callers that have none of their own. For 8812, caller 1 gets "a" from
  // here, although 88 is the longer prefix, because that form belongs to caller 2.
  store.AddNumberForm({-1, "8", {"a", "", ""}});
  store.AddNumberForm({2, "88", {"b", "", ""}});
  store.AddPlace({"8812", Cp("Санкт-Петербург,Ленинград"), {"d1", "", "", ""}, 1, 2});
  store.AddSubscriber({Cp("Иванов"), "5551", "", "", ""});
  store.PutAccount(OfficeAccount(1'000'000));
  store.PutAccount({2, "B", 1, 643, Currency(), Currency::FromUnits(10), "", {}, false});
}

class SqliteStore : public ::testing::Test {
 protected:
  std::filesystem::path Path() const { return folder.Path() / "nested" / "pp-host.db"; }
  std::unique_ptr<tSqliteStore> Open() {
    return tSqliteStore::Open(Path(), [this](tHostStore &store) {
      ++seeded;
      Seed(store);
    });
  }
  // Runs SQL on the database file directly, as another program would.
  void Poke(const char *sql) { test::RunSqlOnFile(Path(), sql); }

  test::tTempFolder folder;
  int seeded = 0;
};

TEST_F(SqliteStore, IsCreatedSeededOnceAndKeepsWhatItWasToldAcrossAReopen) {
  // The bytes C0 and FF never occur in valid UTF-8, so the text comes back equal only if it is
  // stored byte for byte, line ends included.
  const std::string text = "PP.UserAvance=200.00000\r\n\xC0\xFF=1\r\n";
  {
    // The inner block destroys this store before the second Open, which would otherwise be refused
    // because the database is in use.
    auto store = Open();
    EXPECT_EQ(seeded, 1);
    EXPECT_EQ(store->UserVersion(), tSqliteStore::SchemaVersion());
    auto account = *store->Account(1);
    account.balance = Currency::FromUnits(150);
    // The event and the changed account go in one call: 100.00 plus the 50.00 moved gives the
    // 150.00 set above.
    store->PostMoney({0, 345, tMoneyKind::ToAccount, 1, Currency::FromUnits(50), 1.5}, &account);
    // With no orders yet the next number is 1, which the event below repeats as a literal; after
    // the reopen the next is 2.
    store->PutOrder({store->NextOrderNumber(), 0x7001, 0x1001, text, tOrderState::Open, 1.0, 2.0,
                     Currency::FromUnits(3), std::nullopt},
                    {{0, 1, tMoneyKind::Deposit, 0, Currency::FromUnits(200), 2.0}});
    store->AddPrinted({0, 1, 1403, Cp("Внесено 200.00"), 3.0});
    const auto session = store->OpenOperatorSession(12, 1.0);
    store->CloseOperatorSession(session, 4.0);
  }
  auto store = Open();
  EXPECT_EQ(seeded, 1);
  EXPECT_EQ(store->Setting(1), 12);
  EXPECT_EQ(store->PrintTemplate(1403), Cp("Внесено {\\PP_AVANCE}"));
  // The account keeps the balance it was seeded with as its opening.
  const auto account = store->Account(1);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->balance, Currency::FromUnits(150));
  EXPECT_EQ(store->OpeningBalance(1), Currency::FromUnits(100));
  // No account 3 was seeded, and the answer is an absent value, not a zero balance.
  EXPECT_FALSE(store->OpeningBalance(3));
  EXPECT_EQ(account->name, Cp("ЦЕНТР"));
  ASSERT_EQ(store->Accounts().size(), 2u);
  EXPECT_EQ(store->Accounts()[1].creditLimit, Currency::FromUnits(10));

  const auto order = store->Order(1);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->storedText, text);
  EXPECT_EQ(order->hostBlank, 0x7001u);
  EXPECT_EQ(order->amountDue, Currency::FromUnits(3));
  // The order was put with nullopt, which has to come back as absent, distinct from an amount of
  // zero.
  EXPECT_FALSE(order->change);
  EXPECT_EQ(store->NextOrderNumber(), 2);
  const auto journal = store->Journal();
  // Events are read in the order they were posted: the transfer for order 345, then the deposit
  // put with order 1.
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].kind, tMoneyKind::ToAccount);
  EXPECT_EQ(journal[0].orderNumber, 345);
  EXPECT_EQ(journal[1].kind, tMoneyKind::Deposit);
  EXPECT_EQ(journal[1].amount, Currency::FromUnits(200));
  ASSERT_EQ(store->Printed(1).size(), 1u);
  EXPECT_EQ(store->Printed(1)[0].templateId, 1403);
  ASSERT_EQ(store->OperatorSessions().size(), 1u);
  EXPECT_EQ(store->OperatorSessions()[0].closed, 4.0);
}

// The lookups answer as the in-memory store does: the longest prefix, the empty prefix for any
// number, the first of equals, letter case ignored in code page 1251, searches with wildcards.
TEST_F(SqliteStore, AnswersLookupsAsTheMemoryStoreDoes) {
  tMemoryStore memory;
  Seed(memory);
  auto sqlite = Open();
  const std::array<const tHostStore *, 2> stores{&memory, sqlite.get()};
  for (const tHostStore *store : stores) {
    // Names the store in failure messages, since both run through the same checks.
    SCOPED_TRACE(store == &memory ? "memory" : "sqlite");
    struct tTariffCase {
      std::string_view number;
      std::string_view prefix;  // empty: none
    };
    for (const auto &c : {tTariffCase{"88121234567", "8812"}, tTariffCase{"8813", "88"}, tTariffCase{"8", "8"},
                          tTariffCase{"7812", ""}, tTariffCase{"", ""}}) {
      const auto tariff = store->FindTariff(c.number);
      // No seeded tariff has an empty prefix, so an empty string here can only mean that nothing
      // was found.
      EXPECT_EQ(tariff ? tariff->prefix : "", c.prefix) << c.number;
    }
    const auto tariff = store->FindTariff("88121234567");
    // ASSERT guards the dereferences below, but it ends the whole test: if the memory store fails
    // here, the SQLite store is not checked.
    ASSERT_TRUE(tariff);
    EXPECT_EQ(tariff->connection, Currency::FromRaw(5000));
    ASSERT_EQ(tariff->bands.size(), 2u);
    EXPECT_EQ(tariff->bands[0].from, 8 * 3600);
    EXPECT_EQ(tariff->bands[0].perMinute, Currency::FromRaw(30000));
    const auto bandless = store->FindTariff("912");
    ASSERT_TRUE(bandless);
    EXPECT_EQ(bandless->connection, Currency::FromRaw(7000));
    EXPECT_TRUE(bandless->bands.empty());
    EXPECT_EQ(store->FindZone("5551234")->code, 1);
    EXPECT_EQ(store->FindZone("2123456")->knownPrefix, "4951");
    // The service was seeded in lower case. SQLite's built-in NOCASE folds ASCII letters only, so
    // it would not match these Cyrillic bytes.
    EXPECT_EQ(store->FindTarService(4, Cp("СРОЧНО"))->price, Currency::FromUnits(5));
    EXPECT_FALSE(store->FindTarService(5, "N1"));
    EXPECT_EQ(store->TarServices(4).size(), 2u);
    EXPECT_EQ(store->FindNumberForm(2, "8812")->replacements[0], "b");
    EXPECT_EQ(store->FindNumberForm(1, "8812")->replacements[0], "a");
    EXPECT_FALSE(store->FindNumberForm(1, "7812"));
    // The text matches the start of the second name in the comma-separated list; the next search
    // uses a percent sign to reach inside the first name.
    EXPECT_EQ(store->FindPlacesByName(Cp("лен"), 5).size(), 1u);
    EXPECT_EQ(store->FindPlacesByName(Cp("%петер"), 5).size(), 1u);
    EXPECT_TRUE(store->FindPlacesByName(Cp("Москва"), 5).empty());
    EXPECT_EQ(store->FindPlaceByCode("8812")->value502, 2);
    // The underscore stands for one character, so the pattern fits the first four letters of the
    // seeded name.
    EXPECT_EQ(store->FindSubscribers(Cp("ив_н"), 5).size(), 1u);
  }
}

TEST_F(SqliteStore, ANewerDatabaseADamagedFileOrOneInUseIsRefusedWithAClearError) {
  {
    // Must stay alive through the try block, as it is what makes the second Open fail.
    const auto running = Open();
    try {
      Open();
      ADD_FAILURE() << "a store in use was opened again";
    } catch (const tStoreError &error) {
      EXPECT_NE(std::string(error.what()).find("another pp-host is using it"), std::string::npos) << error.what();
    }
  }
  // Runs once the first store is closed, on the file that store created.
  Poke("PRAGMA user_version=99");
  try {
    Open();
    ADD_FAILURE() << "a newer database was opened";
  } catch (const tStoreError &error) {
    EXPECT_NE(std::string(error.what()).find("schema version 99, newer than this program knows"), std::string::npos)
        << error.what();
  }
  const auto damaged = folder.Path() / "damaged.db";
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before it is opened.
  std::ofstream(damaged) << std::string(4096, 'x');
  EXPECT_THROW(tSqliteStore::Open(damaged), tStoreError);
}

// A reader's opening finds the store or fails: where none is, nothing is made, neither the file nor
// its folder; an empty file is no store and stays empty.
TEST_F(SqliteStore, AnOpeningThatRefusesAMissingStoreCreatesNothing) {
  const auto refuse = [&] { return tSqliteStore::Open(Path(), {}, tSqliteStore::tIfMissing::Refuse); };
  try {
    refuse();
    ADD_FAILURE() << "a missing store was opened";
  } catch (const tStoreError &error) {
    EXPECT_EQ(std::string(error.what()), "no store at " + Path().string());
  }
  EXPECT_FALSE(std::filesystem::exists(Path().parent_path()));
  std::filesystem::create_directories(Path().parent_path());
  std::ofstream{Path()};
  EXPECT_THROW(refuse(), tStoreError);
  EXPECT_EQ(std::filesystem::file_size(Path()), 0u);
  std::filesystem::remove(Path());
  Open();
  EXPECT_EQ(refuse()->Account(1)->balance, Currency::FromUnits(100));
  EXPECT_EQ(seeded, 1);
}

// A database of the first schema is brought up to date keeping its tariffs and their bands in order,
// and is not seeded again.
TEST_F(SqliteStore, AnOlderDatabaseIsMigratedWithItsTariffs) {
  // The file is written here without the store, so its folder has to be made by hand.
  std::filesystem::create_directories(Path().parent_path());
  // Prefixes are written as blobs: x'38383132' is 8812 in ASCII. The second band column is the
  // position, and the band from 28800 (08:00) precedes the one from 0, so sorting by time would
  // fail the checks below.
  Poke((std::string(FindMigration("001_schema")) +
        "PRAGMA user_version=1;"
        "INSERT INTO tariffs VALUES (x'38383132', 60, 5000), (x'38', 30, 0);"
        "INSERT INTO price_bands VALUES (x'38383132', 0, 28800, 30000), (x'38383132', 1, 0, 15000);")
           .c_str());
  auto store = Open();
  EXPECT_EQ(seeded, 0);
  EXPECT_EQ(store->UserVersion(), tSqliteStore::SchemaVersion());
  const auto tariff = store->FindTariff("88125551");
  ASSERT_TRUE(tariff);
  EXPECT_EQ(tariff->prefix, "8812");
  EXPECT_EQ(tariff->connection, Currency::FromRaw(5000));
  ASSERT_EQ(tariff->bands.size(), 2u);
  EXPECT_EQ(tariff->bands[0].from, 8 * 3600);
  EXPECT_EQ(tariff->bands[1].perMinute, Currency::FromRaw(15000));
  EXPECT_EQ(store->FindTariff("8555")->step, 30);
  // The tables renamed into place take new tariffs, their bands referring to them.
  store->AddTariff({"7", 60, Currency(), {{0, Currency()}}});
  EXPECT_EQ(store->FindTariff("7")->bands.size(), 1u);
}

// A change that fails is undone whole: neither the event nor the account's new balance is kept, nor
// an order without the events that go with it.
TEST_F(SqliteStore, AChangeThatFailsLeavesBalanceAndJournalAsTheyWere) {
  auto store = Open();
  auto account = *store->Account(1);
  account.balance = Currency::FromUnits(999);
  // Kind 9 is the value the store has to refuse; the amount fits the balance change from 100 to
  // 999, leaving the kind as the odd part.
  const tMoneyEvent bad{0, 1, static_cast<tMoneyKind>(9), 1, Currency::FromUnits(899), 0};
  EXPECT_THROW(store->PostMoney(bad, &account), tStoreError);
  EXPECT_EQ(store->Account(1)->balance, Currency::FromUnits(100));
  EXPECT_TRUE(store->Journal().empty());

  const tMoneyEvent deposit{0, 7, tMoneyKind::Deposit, 0, Currency::FromUnits(5), 0};
  // The good deposit comes first, so the failure on the second event must also take back the
  // deposit and the order itself.
  EXPECT_THROW(store->PutOrder({7, 0, 0, "PP.UserAvance=5.00000\r\n", tOrderState::Open, 0, 0, {}, {}}, {deposit, bad}),
               tStoreError);
  EXPECT_FALSE(store->Order(7));
  EXPECT_TRUE(store->Journal().empty());
  // The store is usable after the failure.
  store->PostMoney(deposit, nullptr);
  EXPECT_EQ(store->Journal().size(), 1u);
}

TEST(StorePath, FollowsXdgDataHomeThenHome) {
  const char *savedData = std::getenv("XDG_DATA_HOME");
  const char *savedHome = std::getenv("HOME");
  // Copied into strings because setenv and unsetenv may invalidate the pointers that getenv
  // returned.
  const std::string data = savedData != nullptr ? savedData : "";
  const std::string home = savedHome != nullptr ? savedHome : "";
  setenv("XDG_DATA_HOME", "/data", 1);
  setenv("HOME", "/home/op", 1);
  EXPECT_EQ(DefaultStorePath(), std::filesystem::path("/data/pp-host/pp-host.db"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultStorePath(), std::filesystem::path("/home/op/.local/share/pp-host/pp-host.db"));
  unsetenv("HOME");
  EXPECT_THROW(DefaultStorePath(), tStoreError);
  // Both variables are unset by now, so one that was absent before the test stays absent. The
  // environment is shared by the whole process, and later tests would see leftovers.
  if (savedData != nullptr) setenv("XDG_DATA_HOME", data.c_str(), 1);
  if (savedHome != nullptr) setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace pp::host
