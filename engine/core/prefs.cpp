#include "engine/core/prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

enum Kind { kInt = 0, kText = 1 };

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw PrefsError(std::string("preferences: cannot prepare statement: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void Bind(int index, long long value) { sqlite3_bind_int64(stmt_, index, value); }
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw PrefsError(std::string("preferences: ") + sqlite3_errmsg(db_));
  }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

PrefsStore::PrefsStore(const std::filesystem::path& path) : path_(path) {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  Open();
  if (!Validate()) {
    sqlite3_close(db_);
    db_ = nullptr;
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path aside = path_;
    aside += ".corrupt-" + std::to_string(stamp);
    for (int n = 1; std::filesystem::exists(aside); ++n) {
      aside = path_;
      aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    std::filesystem::rename(path_, aside, ec);
    if (ec) throw PrefsError("preferences: '" + path_.string() + "' is not a valid store and cannot be moved aside: " + ec.message());
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::filesystem::path side = path_;
      side += suffix;
      if (std::filesystem::exists(side)) {
        std::filesystem::path sideAside = aside;
        sideAside += suffix;
        std::filesystem::rename(side, sideAside, ec);
      }
    }
    setAside_ = aside;
    Log::Warning("preferences: '" + path_.string() + "' is not a valid preferences store; kept it as '" +
                 aside.string() + "' and started a fresh store");
    Open();
    if (!Validate()) throw PrefsError("preferences: cannot create a store at '" + path_.string() + "'");
  }
}

PrefsStore::~PrefsStore() { sqlite3_close(db_); }

void PrefsStore::Open() {
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw PrefsError("preferences: cannot open '" + path_.string() + "': " + why);
  }
  sqlite3_busy_timeout(db_, 2000);
}

bool PrefsStore::Validate() {
  // Reads first, so that a file that turns out not to be a store is set aside as it was.
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) return false;
  const bool intact = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) &&
                      std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
  sqlite3_finalize(stmt);
  if (!intact) return false;
  if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", -1, &stmt, nullptr) != SQLITE_OK)
    return false;
  const bool hasTable = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) > 0;
  sqlite3_finalize(stmt);
  if (hasTable) {
    // A table of that name with other columns belongs to some other program.
    const int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM prefs LIMIT 0", -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return false;
  }
  return sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                      "int_value INTEGER, text_value TEXT)",
                      nullptr, nullptr, nullptr) == SQLITE_OK;
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  Statement s(db_, "SELECT int_value FROM prefs WHERE key = ?1 AND kind = 0");
  s.Bind(1, key);
  if (!s.Step()) return defaultValue;
  // The file may have been written by someone else: a number no integer holds is absent.
  const sqlite3_int64 value = sqlite3_column_int64(s.Get(), 0);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
  return static_cast<int>(value);
}

void PrefsStore::SetInt(const std::string& key, int value) {
  Statement s(db_, "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, 0, ?2, NULL) "
                   "ON CONFLICT(key) DO UPDATE SET kind = 0, int_value = excluded.int_value, text_value = NULL");
  s.Bind(1, key);
  s.Bind(2, static_cast<long long>(value));
  s.Step();
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  Statement s(db_, "SELECT text_value FROM prefs WHERE key = ?1 AND kind = 1");
  s.Bind(1, key);
  if (!s.Step()) return defaultValue;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.Get(), 0));
  const int size = sqlite3_column_bytes(s.Get(), 0);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  Statement s(db_, "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, 1, NULL, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET kind = 1, int_value = NULL, text_value = excluded.text_value");
  s.Bind(1, key);
  s.Bind(2, value);
  s.Step();
}

bool PrefsStore::HasKey(const std::string& key) const {
  Statement s(db_, "SELECT 1 FROM prefs WHERE key = ?1");
  s.Bind(1, key);
  return s.Step();
}

void PrefsStore::DeleteKey(const std::string& key) {
  Statement s(db_, "DELETE FROM prefs WHERE key = ?1");
  s.Bind(1, key);
  s.Step();
}

void PrefsStore::DeleteAll() { Exec("DELETE FROM prefs"); }

void PrefsStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    throw PrefsError("preferences: " + why);
  }
}

std::filesystem::path PrefsStore::DefaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "wingline" / "prefs.sqlite";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "wingline" / "prefs.sqlite";
}

int Prefs::GetInt(const std::string& key, int defaultValue) { return Engine::Current().GetPrefs().GetInt(key, defaultValue); }
void Prefs::SetInt(const std::string& key, int value) { Engine::Current().GetPrefs().SetInt(key, value); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Engine::Current().GetPrefs().GetString(key, defaultValue);
}
void Prefs::SetString(const std::string& key, const std::string& value) { Engine::Current().GetPrefs().SetString(key, value); }
bool Prefs::HasKey(const std::string& key) { return Engine::Current().GetPrefs().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Engine::Current().GetPrefs().DeleteKey(key); }
void Prefs::DeleteAll() { Engine::Current().GetPrefs().DeleteAll(); }

}  // namespace engine
