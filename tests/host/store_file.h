// A store's database file changed behind the store's back, as another program or a fault would
// change it. No store may hold the file open meanwhile (a store holds it alone).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace pp::test {

// Runs `sql` on the database at `path` (created when missing); the test fails when it does not run.
inline void RunSqlOnFile(const std::filesystem::path &path, const std::string &sql) {
  sqlite3 *db = nullptr;
  const int opened = sqlite3_open(path.string().c_str(), &db);
  EXPECT_EQ(opened, SQLITE_OK) << path;
  if (opened == SQLITE_OK) {
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  }
  sqlite3_close(db);
}

}  // namespace pp::test
