// tSqliteStore: the host model's data in an SQLite database, so that a host that stops (or is killed)
// finds its settings, directories, tariffs, accounts, orders and money journal again when it starts.
//
// The schema is built by the migrations in host/store/ (compiled into the program); PRAGMA
// user_version counts those applied. Opening applies the ones the database lacks, all in one
// transaction together with the seed of a new database, and refuses a database of a newer program.
// The database runs in WAL mode with synchronous=NORMAL: a change committed survives the process
// being killed. The store holds the database exclusively while it is open (a second opening fails
// as in use). Statements are prepared once and reused; longest-prefix lookups seek by key, and a
// tariff comes with its bands in one statement. Money columns hold ten-thousandths.
//
// The live objects of a running host (its current session, sessions, calls, connections and the
// host's records of its blanks) are kept in memory: they end with the host, as real calls do. What
// outlives them (the order's stored text, its documents and money) is in the database.
//
// Failures of the database (it cannot be opened, is damaged, was written by a newer program, a
// statement fails) are thrown as tStoreError with a message for the operator. Single-threaded.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "host/store/host_store.h"
#include "host/store/memory_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pp::host {

class tStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// $XDG_DATA_HOME/pp-host/pp-host.db, or $HOME/.local/share/pp-host/pp-host.db without it; a
// tStoreError when neither is set.
std::filesystem::path DefaultStorePath();

class tSqliteStore final : public tHostStore {
 public:
  // Fills a new database; runs inside the transaction that creates it.
  using tSeed = std::function<void(tHostStore &)>;

  // What Open does when no store is at the path: makes one, or refuses (a tStoreError "no store at
  // PATH", with nothing created: a reader has nothing to read). ReadOnly refuses too, and reads an
  // existing store without writing anything to it (a store the user may only read: a backup, another
  // user's store); its schema must be this program's.
  enum class tIfMissing { Create, Refuse, ReadOnly };

  // Opens the database at `path` and brings its schema up to date. Missing (no file, or an empty one),
  // it is created with its folders and `seed` runs on it once, or refused, as `ifMissing` says.
  static std::unique_ptr<tSqliteStore> Open(const std::filesystem::path &path, const tSeed &seed = {},
                                            tIfMissing ifMissing = tIfMissing::Create);
  // The number of migrations this program knows: the user_version of a database it has opened.
  static int SchemaVersion();

  ~tSqliteStore() override;
  tSqliteStore(const tSqliteStore &) = delete;
  tSqliteStore &operator=(const tSqliteStore &) = delete;

  const std::filesystem::path &Path() const { return path_; }
  // The database's PRAGMA user_version.
  int UserVersion() const;
  // SQLite's PRAGMA integrity_check: the damage it names in the database's pages, one line each.
  std::vector<std::string> FindDamage() const override;

  std::optional<std::int32_t> Setting(std::int32_t number) const override;
  void SetSetting(std::int32_t number, std::int32_t value) override;
  std::optional<std::string> SettingText(std::int32_t number) const override;
  void SetSettingText(std::int32_t number, std::string text) override;
  std::optional<std::string> ChannelText(std::int32_t channel, std::int32_t attribute) const override;
  void SetChannelText(std::int32_t channel, std::int32_t attribute, std::string text) override;
  std::optional<std::int32_t> NumberCheck(std::string_view number) const override;
  void SetNumberCheck(std::string number, std::int32_t value) override;
  std::optional<std::string> ErrorText(std::int32_t tarKind, std::int32_t code) const override;
  void SetErrorText(std::int32_t tarKind, std::int32_t code, std::string text) override;
  std::optional<std::string> PrintTemplate(std::int32_t id) const override;
  void SetPrintTemplate(std::int32_t id, std::string text) override;

  void AddPlace(tPlace place) override;
  std::optional<tPlace> FindPlaceByCode(std::string_view code) const override;
  std::vector<tPlace> FindPlacesByName(std::string_view text, std::size_t limit) const override;
  void AddSubscriber(tSubscriber subscriber) override;
  std::vector<tSubscriber> FindSubscribers(std::string_view name, std::size_t limit) const override;
  void AddCurrency(tCodedName currency) override;
  std::vector<tCodedName> Currencies() const override;
  void AddInputZone(tCodedName zone) override;
  std::vector<tCodedName> InputZones() const override;
  void AddNumberForm(tNumberForm form) override;
  std::optional<tNumberForm> FindNumberForm(std::int32_t zone, std::string_view number) const override;
  void SetNumberInfo(std::string number, tNumberInfo info) override;
  std::optional<tNumberInfo> NumberInfo(std::string_view number) const override;

  void AddTariff(tTariff tariff) override;
  std::optional<tTariff> FindTariff(std::string_view number) const override;
  void AddZone(tZone zone) override;
  std::optional<tZone> FindZone(std::string_view number) const override;
  void AddTarService(tTarService service) override;
  std::vector<tTarService> TarServices(std::int32_t paymentType) const override;
  std::optional<tTarService> FindTarService(std::int32_t paymentType, std::string_view code) const override;
  void PutAccount(const tAccount &account) override;
  std::optional<rtl::Currency> OpeningBalance(std::int32_t id) const override;
  std::optional<tAccount> Account(std::int32_t id) const override;
  std::vector<tAccount> Accounts() const override;

  pt_handle CurrentSession() const override { return live_.CurrentSession(); }
  void SetCurrentSession(pt_handle session) override { live_.SetCurrentSession(session); }
  std::optional<tSession> Session(pt_handle handle) const override { return live_.Session(handle); }
  void PutSession(const tSession &session) override { live_.PutSession(session); }
  std::optional<tCall> Call(pt_handle handle) const override { return live_.Call(handle); }
  void PutCall(const tCall &call) override { live_.PutCall(call); }
  std::optional<tConnection> Connection(pt_handle handle) const override { return live_.Connection(handle); }
  void PutConnection(const tConnection &connection) override { live_.PutConnection(connection); }
  std::optional<tHostBlank> Blank(pt_handle handle) const override { return live_.Blank(handle); }
  std::optional<tHostBlank> BlankWithTarContext(std::int32_t low, std::int32_t high) const override {
    return live_.BlankWithTarContext(low, high);
  }
  void PutBlank(const tHostBlank &blank) override { live_.PutBlank(blank); }

  std::optional<tStoredOrder> Order(std::int32_t number) const override;
  std::vector<tStoredOrder> Orders() const override;
  void PutOrder(const tStoredOrder &order, const std::vector<tMoneyEvent> &events = {}) override;
  std::int32_t NextOrderNumber() override;
  std::int64_t AddPrinted(tPrintedDocument document) override;
  std::vector<tPrintedDocument> Printed(std::int32_t orderNumber) const override;
  std::int64_t OpenOperatorSession(std::int32_t operatorNumber, double time) override;
  void CloseOperatorSession(std::int64_t id, double time) override;
  std::vector<tOperatorSession> OperatorSessions() const override;
  std::int64_t PostMoney(tMoneyEvent event, const tAccount *account) override;
  std::vector<tMoneyEvent> Journal() const override;
  void PutRunningSide(const tRunningSide &side) override;
  std::vector<tRunningSide> RunningSides() const override;
  void EndRunningSide(std::int32_t serviceId, const tMoneyEvent *charge, const tAccount *account) override;

  class tQuery;
  class tTransaction;

 private:
  // Opens the database for reading only (tIfMissing::ReadOnly).
  void OpenForReading();
  explicit tSqliteStore(std::filesystem::path path);
  void Migrate(const tSeed &seed);
  // The statement of this SQL text (a literal: its address is the key), prepared on first use.
  tQuery Query(const char *sql) const;
  void Execute(const char *sql) const;
  [[noreturn]] void Fail(std::string_view what) const;
  void InsertEvent(const tMoneyEvent &event);

  std::filesystem::path path_;
  sqlite3 *db_ = nullptr;
  mutable std::unordered_map<const char *, sqlite3_stmt *> statements_;
  tMemoryStore live_;
};

}  // namespace pp::host
