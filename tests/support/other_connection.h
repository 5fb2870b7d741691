#pragma once
// Another program's connection to a preferences file, holding it as the SQL it ran
// left it (a lock, a transaction, an open read) until it is closed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace testing_support {

class OtherConnection {
 public:
  OtherConnection(const std::filesystem::path& path, const char* sql) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~OtherConnection() { Close(); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

  void Close() {
    sqlite3_close(db_);
    db_ = nullptr;
  }

  // Takes the file whole: no other connection can even read it.
  static constexpr const char* HOLD_WHOLE =
      "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;";
  // Keeps the write lock; others still read.
  static constexpr const char* HOLD_WRITES = "BEGIN IMMEDIATE;";
  // Keeps the file open after a read, so that its shared-memory file stays in place.
  static constexpr const char* KEEP_OPEN = "SELECT count(*) FROM prefs;";

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace testing_support
