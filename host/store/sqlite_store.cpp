#include "host/store/sqlite_store.h"

#include <sqlite3.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <utility>
#include <cstdlib>

#include "host/store/migrations.h"
#include "platform/rtl/text.h"

namespace pp::host {
namespace {

// The migrations in the order applied; the database's user_version is how many of them it has.
constexpr std::array<std::string_view, 3> kMigrations{"001_schema", "002_tariffs_by_prefix", "003_running_sides"};

// Money goes into the database as the raw integer of rtl::Currency and comes back by Money, so no
// amount passes through a floating-point number on the way.
std::int64_t Raw(rtl::Currency value) { return value.Raw(); }
rtl::Currency Money(std::int64_t raw) { return rtl::Currency::FromRaw(raw); }

// Whether another process holds a lock on the file (a running host holds its store exclusively).
bool LockedByAnother(const std::filesystem::path &path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  struct flock probe {};
  // A write lock is asked about because it conflicts with shared and exclusive locks alike.
  // F_GETLK takes no lock: it overwrites the probe with one that stands in the way, or sets its
  // type to F_UNLCK when there is none.
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = 0;
  probe.l_len = 0;  // to the end and beyond, where SQLite keeps its lock bytes
  const bool locked = fcntl(file, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(file);
  return locked;
#endif
}

}  // namespace

// A prepared statement in use: bound, stepped, and reset with its bindings cleared when done.
class tSqliteStore::tQuery {
 public:
  // The statement belongs to the store's cache, not to the query. Two live queries with the same
  // SQL would share it, and a step or reset of one would disturb the other.
  tQuery(const tSqliteStore &store, sqlite3_stmt *statement) : store_(store), statement_(statement) {}
  ~tQuery() {
    // The reset ends a read the statement may still have open, and clearing drops the pointers
    // Bind left to the caller's bytes. The result of the reset is ignored: it repeats a failure
    // Step has already thrown.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  tQuery(const tQuery &) = delete;
  tQuery &operator=(const tQuery &) = delete;

  tQuery &Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(statement_, index, value));
    return *this;
  }
  // An int32 converts to int64 and to double equally well, so without this overload such a call
  // would be ambiguous.
  tQuery &Bind(int index, std::int32_t value) { return Bind(index, static_cast<std::int64_t>(value)); }
  tQuery &Bind(int index, double value) {
    Check(sqlite3_bind_double(statement_, index, value));
    return *this;
  }
  // Texts are bytes of code page 1251: kept as BLOBs.
  tQuery &Bind(int index, std::string_view bytes) {
    // SQLITE_STATIC makes SQLite read the caller's bytes in place, so they must outlive the last
    // Step; a temporary will do only when the whole chain up to Run is one expression. An empty
    // view may hold a null pointer, which would bind NULL instead of an empty text, hence the
    // literal.
    Check(sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_STATIC));
    return *this;
  }
  tQuery &Bind(int index, const std::optional<rtl::Currency> &value) {
    Check(value ? sqlite3_bind_int64(statement_, index, Raw(*value)) : sqlite3_bind_null(statement_, index));
    return *this;
  }
  // Steps to the row whose key (column 0) is the longest prefix of `number`, the query selecting the
  // greatest key not above ?1 (keys compare as bytes). When that key is no prefix, every prefix of
  // the number above it fails as well, so the search goes on below the part the two share: a few
  // seeks by key, however many keys there are. False when no key begins the number.
  bool StepToLongestPrefix(std::string_view number) {
    // With keys "7" and "7495" and the number "74981", the greatest key not above the number is
    // "7495", which shares only "749" with it. The next search, for "749", finds "7", which is a
    // prefix, and stops.
    std::string_view head = number;
    for (;;) {
      // The reset lets ?1 be bound again and keeps the other bindings, so a zone bound as ?2
      // before the search holds for every round.
      sqlite3_reset(statement_);
      Bind(1, head);
      if (!Step()) return false;
      const std::string_view key = View(0);
      const auto common = static_cast<std::size_t>(std::ranges::mismatch(head, key).in1 - head.begin());
      if (common == key.size()) return true;
      // A key that is not above `head` and not its prefix differs from it somewhere, so `head`
      // gets shorter each round and the loop ends, at the latest with the empty text, which only
      // an empty key can match. `head` stays a view of `number` and not of the key, whose bytes do
      // not last beyond the next reset.
      head = head.substr(0, common);
    }
  }

  // True with a row, false when done.
  bool Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    store_.Fail("a statement failed");
  }
  void Run() { Step(); }

  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  std::int32_t Int32(int column) const { return static_cast<std::int32_t>(Int(column)); }
  double Real(int column) const { return sqlite3_column_double(statement_, column); }
  rtl::Currency Currency(int column) const { return Money(Int(column)); }
  bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  // NULL has to be asked for first: Currency alone would read it as zero.
  std::optional<rtl::Currency> OptionalCurrency(int column) const {
    if (IsNull(column)) return std::nullopt;
    return Currency(column);
  }
  // Points into SQLite's own memory and holds only until the next step or reset of the statement;
  // Text copies the bytes for anything kept longer. A NULL and an empty value both give an empty
  // view.
  std::string_view View(int column) const {
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement_, column));
    return bytes != nullptr ? std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                            : std::string_view();
  }
  std::string Text(int column) const {
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement_, column));
    return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                            : std::string();
  }

 private:
  void Check(int result) const {
    if (result != SQLITE_OK) store_.Fail("a value could not be bound");
  }

  const tSqliteStore &store_;
  sqlite3_stmt *statement_;
};

// A savepoint: changes made while it lives are kept by Commit and undone otherwise. Savepoints nest,
// so a change made of several (a seed made of Adds) is one transaction.
class tSqliteStore::tTransaction {
 public:
  // Outside a transaction a savepoint begins one, and its release is the commit; inside, a release
  // only joins the changes to those around it. They share one name, and SQLite takes the most
  // recent, so they must end in the reverse order of their start, as scoped objects do.
  explicit tTransaction(const tSqliteStore &store) : store_(store) { store_.Query("SAVEPOINT change").Run(); }
  ~tTransaction() {
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so a RELEASE has to follow it.
    if (committed_) return;
    // Undoing cannot be reported from here; a failure leaves the savepoint for the enclosing one.
    sqlite3_exec(store_.db_, "ROLLBACK TO change; RELEASE change", nullptr, nullptr, nullptr);
  }
  tTransaction(const tTransaction &) = delete;
  tTransaction &operator=(const tTransaction &) = delete;
  void Commit() {
    store_.Query("RELEASE change").Run();
    // Set only once the release has succeeded: when it throws, the destructor still undoes the
    // changes.
    committed_ = true;
  }

 private:
  const tSqliteStore &store_;
  bool committed_ = false;
};

std::filesystem::path DefaultStorePath() {
  const char *data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path folder;
  // An empty variable counts as one not set. With HOME at "/home/op" and no XDG_DATA_HOME the
  // store is "/home/op/.local/share/pp-host/pp-host.db".
  if (data != nullptr && *data != '\0') {
    folder = data;
  } else {
    const char *home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
      throw tStoreError("no place for the store: neither XDG_DATA_HOME nor HOME is set; give its path");
    folder = std::filesystem::path(home) / ".local" / "share";
  }
  return folder / "pp-host" / "pp-host.db";
}

// One version per migration, so adding one to the end of kMigrations raises the version by itself.
// The order of those already there must stay, since a store's version says how many from the front
// it has run.
int tSqliteStore::SchemaVersion() { return static_cast<int>(kMigrations.size()); }

tSqliteStore::tSqliteStore(std::filesystem::path path) : path_(std::move(path)) {}

tSqliteStore::~tSqliteStore() {
  // Statements go before the connection: sqlite3_close refuses to close one that still has
  // prepared statements. Both calls accept null, so a store that did not get as far as opening is
  // destroyed the same way.
  for (const auto &[sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

std::unique_ptr<tSqliteStore> tSqliteStore::Open(const std::filesystem::path &path, const tSeed &seed,
                                                 tIfMissing ifMissing) {
  std::unique_ptr<tSqliteStore> store(new tSqliteStore(path));
  const bool create = ifMissing == tIfMissing::Create;
  std::error_code statusError;
  // When the file's status cannot be read at all, this check stays out of it and the opening below
  // gives the error.
  if (!create && !std::filesystem::exists(path, statusError) && !statusError)
    throw tStoreError("no store at " + path.string());
  if (create && path.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) throw tStoreError("cannot create the folder of the store " + path.string() + ": " + error.message());
  }
  // SQLite's count of its memory in use takes a global mutex on every allocation, several of them per
  // statement; nothing here reads the count. The switch only takes before SQLite starts in the
  // process (the first store opened); later it is refused, which changes nothing.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  // Reading leaves here, before the exclusive lock, WAL mode and the migration, which are for a
  // host that writes.
  if (ifMissing == tIfMissing::ReadOnly) {
    store->OpenForReading();
    return store;
  }
  // SQLITE_OPEN_NOMUTEX leaves out SQLite's own lock on the connection, so one store must not be
  // used by two threads at once.
  const int opened =
      sqlite3_open_v2(path.string().c_str(), &store->db_,
                      SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX, nullptr);
  if (opened != SQLITE_OK) store->Fail("cannot open the store");
  // Extended codes carry the cause in their higher bits; a comparison with a plain code such as
  // SQLITE_BUSY needs `& 0xFF` from here on.
  sqlite3_extended_result_codes(store->db_, 1);
  sqlite3_busy_timeout(store->db_, 1000);
  // An empty file opens as a database without a schema, which the lines below would start to write.
  if (!create && store->UserVersion() == 0)
    throw tStoreError("no store at " + path.string() + ": the database there is empty");
  // The running host holds its store alone: no other program changes it under the host's answers, and
  // no statement pays for taking and dropping the file's locks (in WAL mode without shared memory).
  // The locks go with the process, however it ends.
  store->Execute("PRAGMA locking_mode=EXCLUSIVE");
  {
    auto mode = store->Query("PRAGMA journal_mode=WAL");
    if (!mode.Step() || mode.Text(0) != "wal") store->Fail("cannot put the store in WAL mode");
  }
  // In WAL mode this syncs at checkpoints and not at every commit: a host that crashes loses no
  // committed change, while a power cut may take back the last ones but leaves the database whole.
  store->Execute("PRAGMA synchronous=NORMAL");
  store->Execute("PRAGMA foreign_keys=ON");
  store->Migrate(seed);
  return store;
}

void tSqliteStore::OpenForReading() {
  // May be called again for another way of opening, and then closes the handle it had. No cached
  // statement may belong to that handle, so the probe runs by sqlite3_exec and not by Query.
  const auto open = [&](const std::string &name, int flags) {
    if (db_ != nullptr) sqlite3_close_v2(std::exchange(db_, nullptr));
    const int opened = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | flags, nullptr);
    if (opened != SQLITE_OK) Fail("cannot open the store");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);
    // Opening alone need not read the file; this first read brings out whether it is a database,
    // is locked or can be read at all. The code is returned and not thrown, so that the caller can
    // try another way.
    return sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  };
  const int read = open(path_.string(), 0);
  // A store in WAL mode is read through an index beside it that a reader who may not write there
  // cannot make; such a store is read as its file stands. A store a running host holds answers busy
  // and is refused as in use.
  if ((read & 0xFF) == SQLITE_CANTOPEN || (read & 0xFF) == SQLITE_READONLY) {
    // Read so, a store a running host holds would show what that host has not written back yet.
    if (LockedByAnother(path_)) throw tStoreError("store " + path_.string() + ": another pp-host is using it");
    // The path becomes a URI only to pass immutable=1, with which SQLite takes no locks and looks
    // for no changes. Characters with a meaning in a URI are escaped: "a?b.db" becomes
    // "file:a%3Fb.db?immutable=1", where a bare '?' would have begun the parameters too early.
    std::string uri = "file:";
    for (const char c : path_.string()) {
      if (c == '%' || c == '?' || c == '#') {
        static constexpr char kHex[] = "0123456789ABCDEF";
        uri += '%';
        uri += kHex[static_cast<unsigned char>(c) >> 4];
        uri += kHex[c & 15];
      } else {
        uri += c;
      }
    }
    if (open(uri + "?immutable=1", SQLITE_OPEN_URI) != SQLITE_OK) Fail("cannot read the store");
  } else if (read != SQLITE_OK) {
    Fail("cannot read the store");
  }
  const int version = UserVersion();
  if (version == 0) throw tStoreError("no store at " + path_.string() + ": the database there is empty");
  if (version != SchemaVersion())
    throw tStoreError("the store " + path_.string() + " has schema version " + std::to_string(version) + " and " +
                      (version > SchemaVersion() ? "this program knows only " + std::to_string(SchemaVersion())
                                                 : "cannot be brought up to date (" + std::to_string(SchemaVersion()) +
                                                       ") while it may only be read"));
}

int tSqliteStore::UserVersion() const {
  // SQLite gives 0 for a database in which the version was never set, which Open, OpenForReading
  // and Migrate take for an empty store.
  auto query = Query("PRAGMA user_version");
  query.Step();
  return query.Int32(0);
}

std::vector<std::string> tSqliteStore::FindDamage() const {
  std::vector<std::string> found;
  auto query = Query("PRAGMA integrity_check");
  while (query.Step()) {
    // Each row is a message, the first one under a heading line naming the database.
    const std::string row = query.Text(0);
    // An intact database gives the single row "ok" and so an empty list. In a row without a line
    // break `end` is the row's size, and `start` then goes one past it, which ends the loop; an
    // empty row ends the same way.
    for (std::size_t start = 0; start <= row.size();) {
      const std::size_t end = std::min(row.find('\n', start), row.size());
      const std::string_view line = std::string_view(row).substr(start, end - start);
      if (!line.empty() && line != "ok" && !line.starts_with("*** ")) found.emplace_back(line);
      start = end + 1;
    }
  }
  return found;
}

// Runs the migrations the store lacks, in one transaction with the new version number and the
// seed, so a failure leaves the store as it was. A store at version 1 runs the second and third
// and gets version 3, without the seed, which goes only into a store that was at 0.
void tSqliteStore::Migrate(const tSeed &seed) {
  const int version = UserVersion();
  if (version > SchemaVersion())
    throw tStoreError("the store " + path_.string() + " has schema version " + std::to_string(version) +
                      ", newer than this program knows (" + std::to_string(SchemaVersion()) +
                      "): use a newer pp-host or another store");
  if (version == SchemaVersion()) return;
  // IMMEDIATE takes the write lock now and not at the first change, so a store that is busy is
  // refused before a migration has run.
  Execute("BEGIN IMMEDIATE");
  try {
    for (int k = version; k < SchemaVersion(); ++k) {
      const std::string sql(FindMigration(kMigrations[static_cast<std::size_t>(k)]));
      if (sql.empty()) throw tStoreError("the program lacks its migration " + std::string(kMigrations[k]));
      if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("migration " + std::string(kMigrations[static_cast<std::size_t>(k)]) + " failed");
    }
    Execute(("PRAGMA user_version=" + std::to_string(SchemaVersion())).c_str());
    // The seed uses the store's ordinary calls; their savepoints nest in this transaction, so a
    // seed that throws takes the new schema back with it.
    if (version == 0 && seed) seed(*this);
    Execute("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// The message is read from the connection, so Fail has to be called before another SQLite call on
// it replaces the error.
void tSqliteStore::Fail(std::string_view what) const {
  std::string message = "store " + path_.string() + ": " + std::string(what);
  if (db_ != nullptr) message += ": " + std::string(sqlite3_errmsg(db_));
  if (db_ != nullptr && (sqlite3_errcode(db_) & 0xFF) == SQLITE_BUSY) message += " (another pp-host is using it)";
  throw tStoreError(message);
}

void tSqliteStore::Execute(const char *sql) const {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

tSqliteStore::tQuery tSqliteStore::Query(const char *sql) const {
  // The entry is null when new and is filled in place by the prepare; later calls with this SQL
  // skip the preparing. An entry that could not be prepared is taken out before Fail throws.
  auto &statement = statements_[sql];
  if (statement == nullptr && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    statements_.erase(sql);
    Fail(std::string("cannot prepare ") + sql);
  }
  return tQuery(*this, statement);
}

// --- Station data

std::optional<std::int32_t> tSqliteStore::Setting(std::int32_t number) const {
  auto query = Query("SELECT value FROM settings WHERE number=?1");
  if (!query.Bind(1, number).Step()) return std::nullopt;
  return query.Int32(0);
}
void tSqliteStore::SetSetting(std::int32_t number, std::int32_t value) {
  Query("INSERT OR REPLACE INTO settings VALUES (?1, ?2)").Bind(1, number).Bind(2, value).Run();
}
std::optional<std::string> tSqliteStore::SettingText(std::int32_t number) const {
  auto query = Query("SELECT text FROM setting_texts WHERE number=?1");
  if (!query.Bind(1, number).Step()) return std::nullopt;
  return query.Text(0);
}
void tSqliteStore::SetSettingText(std::int32_t number, std::string text) {
  Query("INSERT OR REPLACE INTO setting_texts VALUES (?1, ?2)").Bind(1, number).Bind(2, text).Run();
}
std::optional<std::string> tSqliteStore::ChannelText(std::int32_t channel, std::int32_t attribute) const {
  auto query = Query("SELECT text FROM channel_texts WHERE channel=?1 AND attribute=?2");
  if (!query.Bind(1, channel).Bind(2, attribute).Step()) return std::nullopt;
  return query.Text(0);
}
void tSqliteStore::SetChannelText(std::int32_t channel, std::int32_t attribute, std::string text) {
  Query("INSERT OR REPLACE INTO channel_texts VALUES (?1, ?2, ?3)").Bind(1, channel).Bind(2, attribute).Bind(3, text).Run();
}
std::optional<std::int32_t> tSqliteStore::NumberCheck(std::string_view number) const {
  auto query = Query("SELECT value FROM number_checks WHERE number=?1");
  if (!query.Bind(1, number).Step()) return std::nullopt;
  return query.Int32(0);
}
void tSqliteStore::SetNumberCheck(std::string number, std::int32_t value) {
  Query("INSERT OR REPLACE INTO number_checks VALUES (?1, ?2)").Bind(1, number).Bind(2, value).Run();
}
std::optional<std::string> tSqliteStore::ErrorText(std::int32_t tarKind, std::int32_t code) const {
  auto query = Query("SELECT text FROM error_texts WHERE tar_kind=?1 AND code=?2");
  if (!query.Bind(1, tarKind).Bind(2, code).Step()) return std::nullopt;
  return query.Text(0);
}
void tSqliteStore::SetErrorText(std::int32_t tarKind, std::int32_t code, std::string text) {
  Query("INSERT OR REPLACE INTO error_texts VALUES (?1, ?2, ?3)").Bind(1, tarKind).Bind(2, code).Bind(3, text).Run();
}
std::optional<std::string> tSqliteStore::PrintTemplate(std::int32_t id) const {
  auto query = Query("SELECT text FROM print_templates WHERE id=?1");
  if (!query.Bind(1, id).Step()) return std::nullopt;
  return query.Text(0);
}
void tSqliteStore::SetPrintTemplate(std::int32_t id, std::string text) {
  Query("INSERT OR REPLACE INTO print_templates VALUES (?1, ?2)").Bind(1, id).Bind(2, text).Run();
}

// --- Directories

namespace {

// Columns are read by position, in the order both SELECTs on places list them; a column added to
// one must be added to the other and here.
tPlace ReadPlace(const tSqliteStore::tQuery &row) {
  return {row.Text(0), row.Text(1), {row.Text(2), row.Text(3), row.Text(4), row.Text(5)}, row.Int32(6), row.Int32(7)};
}

}  // namespace

void tSqliteStore::AddPlace(tPlace place) {
  Query("INSERT INTO places VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
      .Bind(1, place.code)
      .Bind(2, place.names)
      .Bind(3, place.details[0])
      .Bind(4, place.details[1])
      .Bind(5, place.details[2])
      .Bind(6, place.details[3])
      .Bind(7, place.value498)
      .Bind(8, place.value502)
      .Run();
}
std::optional<tPlace> tSqliteStore::FindPlaceByCode(std::string_view code) const {
  auto query = Query(
      "SELECT code, names, detail1, detail2, detail3, detail4, value498, value502 FROM places WHERE code=?1 "
      "ORDER BY rowid LIMIT 1");
  if (!query.Bind(1, code).Step()) return std::nullopt;
  return ReadPlace(query);
}
std::vector<tPlace> tSqliteStore::FindPlacesByName(std::string_view text, std::size_t limit) const {
  // The search compares letters of code page 1251 with case ignored, which SQLite cannot: the places
  // are read in the order added and matched here.
  std::vector<tPlace> found;
  auto query = Query(
      "SELECT code, names, detail1, detail2, detail3, detail4, value498, value502 FROM places ORDER BY rowid");
  // The limit is tested before the step, so no further row is read once enough are found.
  while (found.size() < limit && query.Step()) {
    const std::string names = query.Text(1);
    for (std::size_t start = 0;;) {
      const std::size_t comma = names.find(',', start);
      if (MatchesSearch(std::string_view(names).substr(start, comma - start), text)) {
        found.push_back(ReadPlace(query));
        break;
      }
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return found;
}
void tSqliteStore::AddSubscriber(tSubscriber subscriber) {
  Query("INSERT INTO subscribers VALUES (?1, ?2, ?3, ?4, ?5)")
      .Bind(1, subscriber.name)
      .Bind(2, subscriber.phone)
      .Bind(3, subscriber.street)
      .Bind(4, subscriber.house)
      .Bind(5, subscriber.flat)
      .Run();
}
std::vector<tSubscriber> tSqliteStore::FindSubscribers(std::string_view name, std::size_t limit) const {
  std::vector<tSubscriber> found;
  auto query = Query("SELECT name, phone, street, house, flat FROM subscribers ORDER BY rowid");
  while (found.size() < limit && query.Step())
    if (const std::string text = query.Text(0); MatchesSearch(text, name))
      found.push_back({text, query.Text(1), query.Text(2), query.Text(3), query.Text(4)});
  return found;
}
void tSqliteStore::AddCurrency(tCodedName currency) {
  Query("INSERT INTO currencies VALUES (?1, ?2)").Bind(1, currency.code).Bind(2, currency.name).Run();
}
std::vector<tCodedName> tSqliteStore::Currencies() const {
  std::vector<tCodedName> all;
  auto query = Query("SELECT code, name FROM currencies ORDER BY rowid");
  while (query.Step()) all.push_back({query.Int32(0), query.Text(1)});
  return all;
}
void tSqliteStore::AddInputZone(tCodedName zone) {
  Query("INSERT INTO input_zones VALUES (?1, ?2)").Bind(1, zone.code).Bind(2, zone.name).Run();
}
std::vector<tCodedName> tSqliteStore::InputZones() const {
  std::vector<tCodedName> all;
  auto query = Query("SELECT code, name FROM input_zones ORDER BY rowid");
  while (query.Step()) all.push_back({query.Int32(0), query.Text(1)});
  return all;
}
void tSqliteStore::AddNumberForm(tNumberForm form) {
  Query("INSERT INTO number_forms VALUES (?1, ?2, ?3, ?4, ?5)")
      .Bind(1, form.zone)
      .Bind(2, form.prefix)
      .Bind(3, form.replacements[0])
      .Bind(4, form.replacements[1])
      .Bind(5, form.replacements[2])
      .Run();
}
std::optional<tNumberForm> tSqliteStore::FindNumberForm(std::int32_t zone, std::string_view number) const {
  // The zone is filtered in the query, so a longer prefix that belongs to another zone is not seen
  // at all. Between equal prefixes the lower rowid, the form added first, wins, as in memory.
  auto query = Query("SELECT prefix, zone, replacement1, replacement2, replacement3 FROM number_forms "
                     "WHERE prefix<=?1 AND (zone=-1 OR zone=?2) ORDER BY prefix DESC, rowid LIMIT 1");
  if (!query.Bind(2, zone).StepToLongestPrefix(number)) return std::nullopt;
  return tNumberForm{query.Int32(1), query.Text(0), {query.Text(2), query.Text(3), query.Text(4)}};
}
void tSqliteStore::SetNumberInfo(std::string number, tNumberInfo info) {
  Query("INSERT OR REPLACE INTO number_info VALUES (?1, ?2, ?3)").Bind(1, number).Bind(2, info.value).Bind(3, info.text).Run();
}
std::optional<tNumberInfo> tSqliteStore::NumberInfo(std::string_view number) const {
  auto query = Query("SELECT value, text FROM number_info WHERE number=?1");
  if (!query.Bind(1, number).Step()) return std::nullopt;
  return tNumberInfo{query.Int32(0), query.Text(1)};
}

// --- Tarification

void tSqliteStore::AddTariff(tTariff tariff) {
  // Covers the tariff and its bands, so a failure cannot leave a tariff with only some of its
  // prices.
  tTransaction transaction(*this);
  // As in memory, the first tariff of a prefix is the one that counts.
  auto insert = Query("INSERT OR IGNORE INTO tariffs VALUES (?1, ?2, ?3)");
  insert.Bind(1, tariff.prefix).Bind(2, tariff.step).Bind(3, Raw(tariff.connection)).Run();
  // The prefix was there already: no row was inserted, and adding the bands would mix them with
  // those of the stored tariff. The destructor ends the savepoint, which has nothing to undo.
  if (sqlite3_changes(db_) == 0) return;
  for (std::size_t k = 0; k < tariff.bands.size(); ++k)
    Query("INSERT INTO price_bands VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, tariff.prefix)
        .Bind(2, static_cast<std::int64_t>(k))
        .Bind(3, tariff.bands[k].from)
        .Bind(4, Raw(tariff.bands[k].perMinute))
        .Run();
  transaction.Commit();
}
std::optional<tTariff> tSqliteStore::FindTariff(std::string_view number) const {
  // The tariffs from the number down, each with its bands in order (a row per band; one row with NULL
  // bands for a tariff without any): the rows of the first that is a prefix are its tariff.
  auto query = Query(
      "SELECT t.prefix, t.step, t.connection, b.from_second, b.per_minute FROM tariffs AS t "
      "LEFT JOIN price_bands AS b ON b.prefix=t.prefix WHERE t.prefix<=?1 ORDER BY t.prefix DESC, b.position");
  // The search stops at the first row of the tariff found; the query has no LIMIT, so the tariff's
  // other bands follow on the next steps.
  if (!query.StepToLongestPrefix(number)) return std::nullopt;
  tTariff tariff{query.Text(0), query.Int32(1), query.Currency(2), {}};
  if (query.IsNull(3)) return tariff;
  // The first band is in the row already stepped to, hence a do loop. The rows of the next lower
  // prefix follow directly, and the comparison keeps their bands out.
  do tariff.bands.push_back({query.Int32(3), query.Currency(4)});
  while (query.Step() && query.View(0) == tariff.prefix);
  return tariff;
}
void tSqliteStore::AddZone(tZone zone) {
  Query("INSERT OR IGNORE INTO zones VALUES (?1, ?2, ?3)").Bind(1, zone.prefix).Bind(2, zone.code).Bind(3, zone.knownPrefix).Run();
}
std::optional<tZone> tSqliteStore::FindZone(std::string_view number) const {
  auto query = Query("SELECT prefix, code, known_prefix FROM zones WHERE prefix<=?1 ORDER BY prefix DESC LIMIT 1");
  if (!query.StepToLongestPrefix(number)) return std::nullopt;
  return tZone{query.Text(0), query.Int32(1), query.Text(2)};
}

namespace {

tTarService ReadService(const tSqliteStore::tQuery &row) {
  return {row.Int32(0), row.Int32(1), row.Text(2), row.Text(3), row.Int32(4), row.Int32(5), row.Currency(6)};
}

}  // namespace

void tSqliteStore::AddTarService(tTarService service) {
  // The code is stored twice: as written, and in upper case for FindTarService, since SQLite
  // cannot fold the letters of code page 1251. The temporary upper-case string lives until Run, at
  // the end of the same expression.
  Query("INSERT INTO tar_services VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
      .Bind(1, service.paymentType)
      .Bind(2, service.group)
      .Bind(3, service.code)
      .Bind(4, rtl::AnsiUpperCase(service.code))
      .Bind(5, service.name)
      .Bind(6, service.priority)
      .Bind(7, service.flags)
      .Bind(8, Raw(service.price))
      .Run();
}
std::vector<tTarService> tSqliteStore::TarServices(std::int32_t paymentType) const {
  std::vector<tTarService> found;
  auto query = Query("SELECT payment_type, service_group, code, name, priority, flags, price FROM tar_services "
                     "WHERE payment_type=?1 ORDER BY rowid");
  query.Bind(1, paymentType);
  while (query.Step()) found.push_back(ReadService(query));
  return found;
}
std::optional<tTarService> tSqliteStore::FindTarService(std::int32_t paymentType, std::string_view code) const {
  // Must be folded as AddTarService folds the stored copy. It is a variable declared before the
  // query because the statement reads its bytes until the query is gone.
  const std::string upper = rtl::AnsiUpperCase(code);
  auto query = Query("SELECT payment_type, service_group, code, name, priority, flags, price FROM tar_services "
                     "WHERE payment_type=?1 AND code_upper=?2 ORDER BY rowid LIMIT 1");
  if (!query.Bind(1, paymentType).Bind(2, upper).Step()) return std::nullopt;
  return ReadService(query);
}

namespace {

tAccount ReadAccount(const tSqliteStore::tQuery &row) {
  tAccount account;
  account.id = row.Int32(0);
  account.name = row.Text(1);
  account.type = row.Int32(2);
  account.currency = row.Int32(3);
  account.balance = row.Currency(4);
  account.creditLimit = row.Currency(5);
  account.phones = row.Text(6);
  account.texts = {row.Text(7), row.Text(8)};
  account.blocked = row.Int(9) != 0;
  return account;
}

}  // namespace

// Stores a balance the caller has worked out and writes no journal event for it. In a new row ?5
// serves twice, as balance and as opening; the update part names neither opening nor position, so
// both stay.
void tSqliteStore::PutAccount(const tAccount &account) {
  // A new account opens with its balance and goes last; a stored one keeps its opening and place.
  Query("INSERT INTO accounts VALUES (?1, (SELECT coalesce(max(position), 0) + 1 FROM accounts), ?2, ?3, ?4, ?5, ?6, "
        "?7, ?8, ?9, ?10, ?5) ON CONFLICT (id) DO UPDATE SET name=?2, type=?3, currency=?4, balance=?5, "
        "credit_limit=?6, phones=?7, text1=?8, text2=?9, blocked=?10")
      .Bind(1, account.id)
      .Bind(2, account.name)
      .Bind(3, account.type)
      .Bind(4, account.currency)
      .Bind(5, Raw(account.balance))
      .Bind(6, Raw(account.creditLimit))
      .Bind(7, account.phones)
      .Bind(8, account.texts[0])
      .Bind(9, account.texts[1])
      .Bind(10, std::int32_t{account.blocked ? 1 : 0})
      .Run();
}
std::optional<tAccount> tSqliteStore::Account(std::int32_t id) const {
  auto query = Query("SELECT id, name, type, currency, balance, credit_limit, phones, text1, text2, blocked "
                     "FROM accounts WHERE id=?1");
  if (!query.Bind(1, id).Step()) return std::nullopt;
  return ReadAccount(query);
}
std::optional<rtl::Currency> tSqliteStore::OpeningBalance(std::int32_t id) const {
  auto query = Query("SELECT opening FROM accounts WHERE id=?1");
  if (!query.Bind(1, id).Step()) return std::nullopt;
  return query.Currency(0);
}
std::vector<tAccount> tSqliteStore::Accounts() const {
  std::vector<tAccount> all;
  auto query = Query("SELECT id, name, type, currency, balance, credit_limit, phones, text1, text2, blocked "
                     "FROM accounts ORDER BY position");
  while (query.Step()) all.push_back(ReadAccount(query));
  return all;
}

// --- Orders, documents, sessions and money

namespace {

tStoredOrder ReadOrder(const tSqliteStore::tQuery &row) {
  tStoredOrder order;
  order.number = row.Int32(0);
  order.hostBlank = static_cast<pt_handle>(row.Int(1));
  order.session = static_cast<pt_handle>(row.Int(2));
  order.storedText = row.Text(3);
  order.state = static_cast<tOrderState>(row.Int32(4));
  order.opened = row.Real(5);
  order.saved = row.Real(6);
  // NULL stays nullopt here and in the next column: an order whose amounts are not told yet
  // differs from one that owes 0.
  order.amountDue = row.OptionalCurrency(7);
  order.change = row.OptionalCurrency(8);
  return order;
}

}  // namespace

std::optional<tStoredOrder> tSqliteStore::Order(std::int32_t number) const {
  auto query = Query("SELECT number, host_blank, session, stored_text, state, opened, saved, amount_due, change "
                     "FROM orders WHERE number=?1");
  if (!query.Bind(1, number).Step()) return std::nullopt;
  return ReadOrder(query);
}
std::vector<tStoredOrder> tSqliteStore::Orders() const {
  std::vector<tStoredOrder> all;
  auto query = Query("SELECT number, host_blank, session, stored_text, state, opened, saved, amount_due, change "
                     "FROM orders ORDER BY number");
  while (query.Step()) all.push_back(ReadOrder(query));
  return all;
}

// The event's own id is left out: the journal numbers its rows itself, and PostMoney reads the
// number back. No transaction is opened here, so the callers put the insert inside theirs.
void tSqliteStore::InsertEvent(const tMoneyEvent &event) {
  Query("INSERT INTO money_journal (order_number, kind, account, amount, time) VALUES (?1, ?2, ?3, ?4, ?5)")
      .Bind(1, event.orderNumber)
      .Bind(2, static_cast<std::int32_t>(event.kind))
      .Bind(3, event.account)
      .Bind(4, Raw(event.amount))
      .Bind(5, event.time)
      .Run();
}

// Order, counter and events are stored together or not at all; a stop between them would leave a
// stored text that tells of money the journal lacks, or the reverse.
void tSqliteStore::PutOrder(const tStoredOrder &order, const std::vector<tMoneyEvent> &events) {
  tTransaction transaction(*this);
  Query("INSERT OR REPLACE INTO orders VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
      .Bind(1, order.number)
      .Bind(2, static_cast<std::int64_t>(order.hostBlank))
      .Bind(3, static_cast<std::int64_t>(order.session))
      .Bind(4, order.storedText)
      .Bind(5, static_cast<std::int32_t>(order.state))
      .Bind(6, order.opened)
      .Bind(7, order.saved)
      .Bind(8, order.amountDue)
      .Bind(9, order.change)
      .Run();
  // Keeps the counter from falling behind an order stored under a given number: with the counter
  // at 12, storing order 57 lifts it to 57, and storing order 5 leaves it at 12.
  Query("UPDATE counters SET value=max(value, ?1) WHERE name='last_order'").Bind(1, order.number).Run();
  for (const auto &event : events) InsertEvent(event);
  transaction.Commit();
}

std::int32_t tSqliteStore::NextOrderNumber() {
  // Raising the counter and reading it are one statement, so no other change can come between
  // them.
  auto query = Query("UPDATE counters SET value=value + 1 WHERE name='last_order' RETURNING value");
  if (!query.Step()) Fail("the order counter is missing");
  const std::int32_t number = query.Int32(0);
  // Steps to the end, so that a failure in finishing the change is thrown by Step and not lost in
  // the reset.
  while (query.Step()) {
  }
  return number;
}

std::int64_t tSqliteStore::AddPrinted(tPrintedDocument document) {
  Query("INSERT INTO printed (order_number, template_id, text, time) VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, document.orderNumber)
      .Bind(2, document.templateId)
      .Bind(3, document.text)
      .Bind(4, document.time)
      .Run();
  return sqlite3_last_insert_rowid(db_);
}
std::vector<tPrintedDocument> tSqliteStore::Printed(std::int32_t orderNumber) const {
  std::vector<tPrintedDocument> found;
  auto query =
      Query("SELECT id, order_number, template_id, text, time FROM printed WHERE order_number=?1 ORDER BY id");
  query.Bind(1, orderNumber);
  while (query.Step()) found.push_back({query.Int(0), query.Int32(1), query.Int32(2), query.Text(3), query.Real(4)});
  return found;
}

std::int64_t tSqliteStore::OpenOperatorSession(std::int32_t operatorNumber, double time) {
  Query("INSERT INTO operator_sessions (operator, opened, closed) VALUES (?1, ?2, 0)")
      .Bind(1, operatorNumber)
      .Bind(2, time)
      .Run();
  return sqlite3_last_insert_rowid(db_);
}
void tSqliteStore::CloseOperatorSession(std::int64_t id, double time) {
  // An unknown id matches no row and changes nothing, without an error.
  Query("UPDATE operator_sessions SET closed=?2 WHERE id=?1").Bind(1, id).Bind(2, time).Run();
}
std::vector<tOperatorSession> tSqliteStore::OperatorSessions() const {
  std::vector<tOperatorSession> all;
  auto query = Query("SELECT id, operator, opened, closed FROM operator_sessions ORDER BY id");
  while (query.Step()) all.push_back({query.Int(0), query.Int32(1), query.Real(2), query.Real(3)});
  return all;
}

std::int64_t tSqliteStore::PostMoney(tMoneyEvent event, const tAccount *account) {
  tTransaction transaction(*this);
  InsertEvent(event);
  // Read before PutAccount, whose own insert may replace the last rowid.
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  if (account != nullptr) PutAccount(*account);
  transaction.Commit();
  return id;
}
std::vector<tMoneyEvent> tSqliteStore::Journal() const {
  std::vector<tMoneyEvent> all;
  auto query = Query("SELECT id, order_number, kind, account, amount, time FROM money_journal ORDER BY id");
  while (query.Step())
    all.push_back({query.Int(0), query.Int32(1), static_cast<tMoneyKind>(query.Int32(2)), query.Int32(3),
                   query.Currency(4), query.Real(5)});
  return all;
}

void tSqliteStore::PutRunningSide(const tRunningSide &side) {
  // Replaced at each update of the talk: what is left after a stop is the last update, which
  // Reconcile charges.
  Query("INSERT OR REPLACE INTO running_sides VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
      .Bind(1, side.serviceId)
      .Bind(2, side.orderNumber)
      .Bind(3, std::string_view(&side.side, 1))
      .Bind(4, side.account)
      .Bind(5, side.duration)
      .Bind(6, std::optional<rtl::Currency>(side.cost))
      .Bind(7, side.moment)
      .Run();
}
std::vector<tRunningSide> tSqliteStore::RunningSides() const {
  std::vector<tRunningSide> all;
  auto query = Query(
      "SELECT service_id, order_number, side, account, duration, cost, moment FROM running_sides ORDER BY service_id");
  while (query.Step()) {
    const std::string side = query.Text(2);
    all.push_back({query.Int32(0), query.Int32(1), side.empty() ? 'B' : side[0], query.Int32(3), query.Int32(4),
                   query.Currency(5), query.Real(6)});
  }
  return all;
}
void tSqliteStore::EndRunningSide(std::int32_t serviceId, const tMoneyEvent *charge, const tAccount *account) {
  // Ending the side and charging it are one step: the side deleted alone would leave the talk
  // unpaid, and the charge alone would leave the side to be charged again when the host next
  // starts.
  tTransaction transaction(*this);
  Query("DELETE FROM running_sides WHERE service_id=?1").Bind(1, serviceId).Run();
  if (charge != nullptr) {
    InsertEvent(*charge);
    if (account != nullptr) PutAccount(*account);
  }
  transaction.Commit();
}

}  // namespace pp::host
