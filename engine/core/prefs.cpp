#include "engine/core/prefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

enum Kind { kInt = 0, kText = 1 };

#ifdef __EMSCRIPTEN__
// The page's file system has no shared memory between processes for a write-ahead
// log's index; a rollback journal keeps the store's folder to plain files, which the
// page copies to its lasting storage as they are.
constexpr const char* JOURNAL_MODE = "delete";
constexpr const char* SET_JOURNAL_MODE = "PRAGMA journal_mode=DELETE";
#else
constexpr const char* JOURNAL_MODE = "wal";
constexpr const char* SET_JOURNAL_MODE = "PRAGMA journal_mode=WAL";
#endif

// The store's one table, column by column: what is created and what an existing file
// must hold to be taken as this store.
struct Column {
  const char* name;
  const char* type;
  bool notNull;
  bool key;
};
constexpr Column COLUMNS[] = {
    {"key", "TEXT", true, true},
    {"kind", "INTEGER", true, false},
    {"int_value", "INTEGER", false, false},
    {"text_value", "TEXT", false, false},
};
constexpr const char* TABLE = "prefs";
// SQLite's own objects (the index of the table's key, statistics) belong to any store.
constexpr const char* SQLITE_OWN_PREFIX = "sqlite_";
// How every SQLite database file starts.
constexpr std::string_view SQLITE_MAGIC{"SQLite format 3\0", 16};
// The mark a store made here carries in its header ("WGLN"), big-endian at that offset.
constexpr std::uint32_t APPLICATION_ID = 0x57474C4E;
constexpr std::size_t APPLICATION_ID_OFFSET = 68;

std::string CreateTableSql() {
  std::string sql = std::string("CREATE TABLE ") + TABLE + " (";
  for (const Column& c : COLUMNS) {
    if (&c != COLUMNS) sql += ", ";
    sql += std::string(c.name) + " " + c.type + (c.key ? " PRIMARY KEY" : "") + (c.notNull ? " NOT NULL" : "");
  }
  return sql + ")";
}

// A failed SQLite call: its result code and SQLite's own words.
// "2 s", or "250 ms" for a wait that is not whole seconds.
std::string Duration(std::chrono::milliseconds wait) {
  const auto ms = wait.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

class SqliteFailure : public PrefsError {
 public:
  SqliteFailure(int code, const std::string& reason)
      : PrefsError("preferences: " + reason), code_(code), reason_(reason) {}
  int Code() const { return code_ & 0xff; }
  // What went wrong, in words a player can act on where SQLite's are terse; lockWait
  // is how long the store waited for a lock.
  std::string Reason(std::chrono::milliseconds lockWait) const {
    if (Code() == SQLITE_BUSY || Code() == SQLITE_LOCKED)
      return "another program keeps it locked (" + reason_ + " after waiting " + Duration(lockWait) + ")";
    return reason_;
  }
  // SQLite found no database in the file, or a damaged one.
  bool Damaged() const { return Code() == SQLITE_NOTADB || Code() == SQLITE_CORRUPT; }
  // SQLite could not write, or create, what even reading the store needs beside it.
  bool CannotWrite() const { return Code() == SQLITE_READONLY || Code() == SQLITE_CANTOPEN; }

 private:
  int code_;
  std::string reason_;
};

// The handle is null when SQLite could not allocate one. The message is copied into the exception,
// since SQLite's own text does not outlive the handle or the next call on it.
[[noreturn]] void Fail(sqlite3* db, int code) { throw SqliteFailure(code, db ? sqlite3_errmsg(db) : "out of memory"); }

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive the
    // call.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void Bind(int index, long long value) { sqlite3_bind_int64(stmt_, index, value); }
  // True while a row is ready to read, false once the statement has finished; anything else
  // throws.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, rc);
  }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The size is asked for after the text, as SQLite requires, and keeps any zero bytes inside
    // it. A NULL column reads as an empty text.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

bool SameName(const std::string& a, const char* b) { return sqlite3_stricmp(a.c_str(), b) == 0; }

// The kind of value a column holds, in a few words.
const char* KindOf(const Statement& row, int column) {
  switch (sqlite3_column_type(row.Get(), column)) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real number";
    case SQLITE_TEXT:
      return "a text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "empty";
  }
}

// A file URI that SQLite opens read-only and without locks or files beside it.
std::string ImmutableUri(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (const unsigned char c : std::filesystem::absolute(path).string()) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      constexpr const char* HEX = "0123456789ABCDEF";
      uri += '%';
      uri += HEX[c >> 4];
      uri += HEX[c & 15];
    }
  }
  return uri + "?immutable=1";
}

bool FolderCannotBeWritten(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  return access(folder.c_str(), W_OK) != 0;
}

// A row of PRAGMA table_info: cid, name, type, notnull, dflt_value, pk.
bool ColumnIs(const Statement& row, const Column& column) {
  return SameName(row.Text(1), column.name) && SameName(row.Text(2), column.type) &&
         (sqlite3_column_int(row.Get(), 3) != 0) == column.notNull &&
         (sqlite3_column_int(row.Get(), 5) != 0) == column.key;
}

// What keeps an intact database from being this store, or nothing when it is this
// store or holds nothing at all; hasTable tells which of the two.
std::optional<std::string> ForeignContent(sqlite3* db, bool& hasTable) {
  hasTable = false;
  std::vector<std::string> foreign;
  // Lists indexes, views and triggers as well as tables, so any of them that is not SQLite's own
  // makes the database foreign.
  Statement objects(db, "SELECT type, name FROM sqlite_master");
  while (objects.Step()) {
    const std::string type = objects.Text(0), name = objects.Text(1);
    if (type == "table" && name == TABLE)
      hasTable = true;
    else if (name.rfind(SQLITE_OWN_PREFIX, 0) != 0)
      foreign.push_back(type + " '" + name + "'");
  }
  if (!foreign.empty()) {
    std::string list;
    for (const std::string& item : foreign) list += (list.empty() ? "" : ", ") + item;
    return "it holds " + list;
  }
  if (!hasTable) return std::nullopt;
  Statement columns(db, (std::string("PRAGMA table_info(") + TABLE + ")").c_str());
  std::size_t n = 0;
  bool matches = true;
  // Both the match and the final count are needed: a fifth column fails the bound check before
  // COLUMNS is indexed, while a table with only the first three matches throughout but ends with n
  // at 3, not 4.
  for (; columns.Step(); ++n) matches = matches && n < std::size(COLUMNS) && ColumnIs(columns, COLUMNS[n]);
  if (matches && n == std::size(COLUMNS)) return std::nullopt;
  const std::string wanted = CreateTableSql();
  return "its table 'prefs' has other columns than " + wanted.substr(wanted.find('('));
}

}  // namespace

PrefsStore::PrefsStore(const std::filesystem::path& path, std::chrono::milliseconds lockWait)
    : path_(path), lockWait_(lockWait) {
  if (lockWait_.count() < 0 || lockWait_.count() > std::numeric_limits<int>::max())
    throw std::invalid_argument("PrefsStore: the lock wait must lie between 0 and INT_MAX milliseconds");
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  // SQLite would wait forever on a pipe and read a device as if it were a file.
  const std::filesystem::file_status status = std::filesystem::status(path_, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw PrefsError("preferences: '" + path_.string() + "' is not a regular file (" +
                     (std::filesystem::is_directory(status) ? "a folder" : "a device, pipe or socket") +
                     "); it was left as it is");
  Opening opening = Open(false);
  if (opening == Opening::FolderReadOnly) opening = Open(true);
  if (opening == Opening::Ready) return;
  // Only a file that is recognisably a store's may be moved: any other may be anyone's.
  if (!StartsAsADatabase())
    throw PrefsError("preferences: '" + path_.string() +
                     "' is not an SQLite database, so not a preferences store; it was left as it is");
  MoveAside();
  if (Open(false) != Opening::Ready) throw PrefsError("preferences: cannot create a store at '" + path_.string() + "'");
}

bool PrefsStore::StartsAsADatabase() const {
  std::array<char, APPLICATION_ID_OFFSET + 4> header{};
  std::ifstream in(path_, std::ios::binary);
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  const auto length = static_cast<std::size_t>(in.gcount());
  if (length >= SQLITE_MAGIC.size() && std::string_view(header.data(), SQLITE_MAGIC.size()) == SQLITE_MAGIC)
    return true;
  if (length < header.size()) return false;
  std::uint32_t id = 0;
  for (std::size_t i = 0; i < 4; ++i) id = (id << 8) | static_cast<unsigned char>(header[APPLICATION_ID_OFFSET + i]);
  return id == APPLICATION_ID;
}

PrefsStore::~PrefsStore() { Close(); }

// Clearing the handle makes a second Close harmless, because sqlite3_close ignores null. Open
// closes before each failing exit, as the destructor does not run when the constructor throws.
void PrefsStore::Close() {
  sqlite3_close(db_);
  db_ = nullptr;
}

// SQLite answers "locked" at once, without its busy wait, where waiting could leave two
// connections waiting on each other (one reading a new file while the other makes it a
// store). The opening then starts over, for as long as the busy wait would have lasted.
PrefsStore::Opening PrefsStore::Open(bool readOnly) {
  const auto giveUp = std::chrono::steady_clock::now() + lockWait_;
  for (;;) {
    try {
      return OpenOnce(readOnly);
    } catch (const SqliteFailure& failure) {
      if (std::chrono::steady_clock::now() >= giveUp)
        throw PrefsError("preferences: cannot open '" + path_.string() + "': " + failure.Reason(lockWait_));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

PrefsStore::Opening PrefsStore::OpenOnce(bool readOnly) {
  try {
    // A folder that cannot be written cannot hold the files beside the store that a
    // write-ahead log needs even to be read: then the file is read as it is.
    const int rc =
        readOnly ? sqlite3_open_v2(ImmutableUri(path_).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                 : sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) Fail(db_, rc);
    sqlite3_busy_timeout(db_, static_cast<int>(lockWait_.count()));
    // Only reads until the file is known to be this store, so that anything else is
    // left or set aside exactly as it was.
    if (Single("PRAGMA quick_check") != "ok") {
      Close();
      return Opening::Damaged;
    }
    bool hasTable = false;
    if (const auto foreign = ForeignContent(db_, hasTable))
      throw PrefsError("preferences: '" + path_.string() + "' is an SQLite database but not a preferences store (" +
                       *foreign + "); it was left as it is");
    const bool writable = sqlite3_db_readonly(db_, "main") == 0;
    if (writable && Single("PRAGMA journal_mode") != JOURNAL_MODE) Exec(SET_JOURNAL_MODE);
    Exec("PRAGMA synchronous=FULL");
    if (!hasTable) {
      if (!writable) throw PrefsError("preferences: '" + path_.string() + "' holds no store and cannot be written");
      CreateTable();
    }
    return Opening::Ready;
  } catch (const SqliteFailure& failure) {
    Close();
    if (failure.Damaged()) return Opening::Damaged;
    if (!readOnly && failure.CannotWrite() && std::filesystem::is_regular_file(path_) && FolderCannotBeWritten(path_))
      return Opening::FolderReadOnly;
    if (failure.Code() == SQLITE_BUSY) throw;
    throw PrefsError("preferences: cannot open '" + path_.string() + "': " + failure.Reason(lockWait_));
  } catch (...) {
    Close();
    throw;
  }
}

// One transaction, so that two programs starting on a new store at once both find
// the table; the store's mark goes with it.
void PrefsStore::CreateTable() {
  Exec("BEGIN IMMEDIATE");
  try {
    std::string create = CreateTableSql();
    create.insert(std::string_view("CREATE TABLE ").size(), "IF NOT EXISTS ");
    Exec(create.c_str());
    Exec(("PRAGMA application_id = " + std::to_string(APPLICATION_ID)).c_str());
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void PrefsStore::MoveAside() {
  std::error_code ec;
  const auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::filesystem::path aside = path_;
  aside += ".corrupt-" + std::to_string(stamp);
  // Finds a free name when several files are set aside within one second: ".corrupt-1700000000" is
  // followed by ".corrupt-1700000000-1", then "-2".
  for (int n = 1; std::filesystem::exists(aside); ++n) {
    aside = path_;
    aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
  }
  std::filesystem::rename(path_, aside, ec);
  if (ec)
    throw PrefsError("preferences: '" + path_.string() +
                     "' is not a valid store and cannot be moved aside: " + ec.message());
  // SQLite finds these companions by the database's name. Left behind, they would be taken as the
  // fresh store's; renamed with the same suffix, they stay with the file they belong to.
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
  Log::Warning("preferences: '" + path_.string() + "' is not a valid preferences store; kept it as '" + aside.string() +
               "' and started a fresh store");
}

// The file may have been written by someone else: a value of another kind, or a number
// no int holds, is reported and reads as the default.
int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  Statement s(db_, "SELECT kind, int_value FROM prefs WHERE key = ?1");
  s.Bind(1, key);
  if (!s.Step()) return defaultValue;
  const std::string stored = "preferences: stored \"" + key + "\" ";
  const std::string instead = "; reading " + std::to_string(defaultValue) + " instead";
  if (sqlite3_column_int(s.Get(), 0) != kInt || sqlite3_column_type(s.Get(), 1) != SQLITE_INTEGER) {
    const Statement& row = s;
    const bool text = sqlite3_column_int(s.Get(), 0) == kText;
    ReportUnusable(key, stored + "is " + (text ? "a text" : KindOf(row, 1)) + ", not an integer" + instead);
    return defaultValue;
  }
  const sqlite3_int64 value = sqlite3_column_int64(s.Get(), 1);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    ReportUnusable(key, stored + "= " + std::to_string(value) + " is beyond the integer range" + instead);
    return defaultValue;
  }
  return static_cast<int>(value);
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  Statement s(db_, "SELECT kind, text_value FROM prefs WHERE key = ?1");
  s.Bind(1, key);
  if (!s.Step()) return defaultValue;
  if (sqlite3_column_int(s.Get(), 0) != kText || sqlite3_column_type(s.Get(), 1) != SQLITE_TEXT) {
    const bool number = sqlite3_column_int(s.Get(), 0) == kInt;
    ReportUnusable(key, "preferences: stored \"" + key + "\" is " + (number ? "an integer" : KindOf(s, 1)) +
                            ", not a text; reading the default instead");
    return defaultValue;
  }
  return s.Text(1);
}

void PrefsStore::ReportUnusable(const std::string& key, const std::string& message, const Object* context) const {
  if (reported_.insert(key + '\n' + message).second) Log::Warning(message, context);
}

// Finds the key whatever its kind, so it can be true where GetInt returns the default.
bool PrefsStore::HasKey(const std::string& key) const {
  Statement s(db_, "SELECT 1 FROM prefs WHERE key = ?1");
  s.Bind(1, key);
  return s.Step();
}

void PrefsStore::SetInt(const std::string& key, int value) { Commit(PrefsChange().SetInt(key, value)); }

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  Commit(PrefsChange().SetString(key, value));
}

void PrefsStore::Commit(const PrefsChange& change) {
  Write([&] { Apply(change); });
}

void PrefsStore::Update(const std::function<PrefsChange(const PrefsStore&)>& build) {
  Write([&] { Apply(build(*this)); });
}

void PrefsStore::Apply(const PrefsChange& change) {
  Statement setInt(db_,
                   "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, 0, ?2, NULL) "
                   "ON CONFLICT(key) DO UPDATE SET kind = 0, int_value = excluded.int_value, text_value = NULL");
  Statement setText(db_,
                    "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, 1, NULL, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET kind = 1, int_value = NULL, text_value = excluded.text_value");
  for (const PrefsChange::Write& write : change.Writes()) {
    Statement& s = std::holds_alternative<int>(write.value) ? setInt : setText;
    sqlite3_reset(s.Get());
    s.Bind(1, write.key);
    if (const int* number = std::get_if<int>(&write.value))
      s.Bind(2, static_cast<long long>(*number));
    else
      s.Bind(2, std::get<std::string>(write.value));
    s.Step();
  }
}

void PrefsStore::DeleteKey(const std::string& key) {
  Write([&] {
    Statement s(db_, "DELETE FROM prefs WHERE key = ?1");
    s.Bind(1, key);
    s.Step();
  });
}

void PrefsStore::DeleteAll() {
  Write([&] { Exec("DELETE FROM prefs"); });
}

// One transaction: taken before anything is written, so that a store another program
// is writing is waited for, and rolled back whole when any part fails.
template <class Body>
void PrefsStore::Write(Body&& body) {
  try {
    Exec("BEGIN IMMEDIATE");
    body();
    Exec("COMMIT");
  } catch (const SqliteFailure& failure) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    const PrefsWriteError error(path_, failure.Reason(lockWait_));
    ++failedWrites_;
    if (!firstWriteFailure_) firstWriteFailure_ = error.what();
    throw error;
  } catch (...) {
    // Not the store's failure: nothing is saved and the caller hears of it as it was.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  if (committed_) committed_();
}

// The first column of the first row, or an empty text when there is no row.
std::string PrefsStore::Single(const char* sql) const {
  Statement s(db_, sql);
  return s.Step() ? s.Text(0) : std::string();
}

void PrefsStore::Exec(const char* sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    // SQLite allocates the message, so it is copied and freed before the throw.
    const std::string why = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw SqliteFailure(rc, why);
  }
}

namespace {

// The environment variable name when it holds an absolute path.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

// The home folder of the account the process runs as, from the user database.
std::optional<std::filesystem::path> AccountHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
      found->pw_dir[0] != '/')
    return std::nullopt;
  return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::filesystem::path PrefsStore::DefaultPath() {
  const std::filesystem::path file = std::filesystem::path("wingline") / "prefs.sqlite";
  if (const auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *dataHome / file;
  std::optional<std::filesystem::path> home = AbsoluteFromEnvironment("HOME");
  if (!home) home = AccountHome();
  if (!home)
    throw PrefsError(
        "no folder for the preferences store: neither XDG_DATA_HOME nor HOME is an absolute path and the user "
        "has no home folder (name a file with --prefs PATH)");
  return *home / ".local" / "share" / file;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  return Engine::Current().GetPrefs().GetInt(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) { Engine::Current().GetPrefs().SetInt(key, value); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Engine::Current().GetPrefs().GetString(key, defaultValue);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
  Engine::Current().GetPrefs().SetString(key, value);
}
void Prefs::Commit(const PrefsChange& change) { Engine::Current().GetPrefs().Commit(change); }
void Prefs::Update(const std::function<PrefsChange(const PrefsStore&)>& build) {
  Engine::Current().GetPrefs().Update(build);
}
void Prefs::ReportUnusable(const std::string& key, const std::string& message, const Object* context) {
  Engine::Current().GetPrefs().ReportUnusable(key, message, context);
}
bool Prefs::HasKey(const std::string& key) { return Engine::Current().GetPrefs().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Engine::Current().GetPrefs().DeleteKey(key); }
void Prefs::DeleteAll() { Engine::Current().GetPrefs().DeleteAll(); }
int Prefs::FailedWrites() { return Engine::Current().GetPrefs().FailedWrites(); }

}  // namespace engine
