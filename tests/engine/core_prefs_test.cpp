// The preferences store: values by key, defaults, durability across restarts and
// killed processes, keys of any text, changes saved whole or not at all, and files
// that are not a store, are locked or cannot be written.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/prefs.h"
#include "support/engine_fixture.h"
#include "support/other_connection.h"

namespace {

using engine::Prefs;

class PrefsTest : public testing_support::EngineTest {
 protected:
  std::filesystem::path StorePath() { return temp_.Path() / "prefs.sqlite"; }
  void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs SQL on the store file from outside the engine, as another program would.
  void ExecOutside(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // The names in the store's folder, to see that nothing was renamed or added.
  std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.Path()))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Lowers the limit on the size of files this process writes, as a full disk would
// stop its writes, and makes a write past it fail instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

using testing_support::OtherConnection;

TEST_F(PrefsTest, ValuesByKeyWithDefaultsForAbsentKeys) {
  EXPECT_EQ(Prefs::GetInt("Level"), 0);
  EXPECT_EQ(Prefs::GetInt("Level", 7), 7);
  EXPECT_EQ(Prefs::GetString("Name", "none"), "none");
  EXPECT_FALSE(Prefs::HasKey("Level"));

  Prefs::SetInt("Level", 3);
  Prefs::SetString("Name", "wing");
  EXPECT_EQ(Prefs::GetInt("Level", 7), 3);
  EXPECT_EQ(Prefs::GetString("Name"), "wing");
  EXPECT_TRUE(Prefs::HasKey("Level"));
  // A key holds one kind; reading it as the other kind gives the default.
  EXPECT_EQ(Prefs::GetString("Level", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("Name", -1), -1);
  Prefs::SetString("Level", "three");
  EXPECT_EQ(Prefs::GetInt("Level", -1), -1);
  EXPECT_EQ(Prefs::GetString("Level"), "three");

  Prefs::SetInt("Max", INT_MAX);
  Prefs::SetInt("Min", INT_MIN);
  EXPECT_EQ(Prefs::GetInt("Max"), INT_MAX);
  EXPECT_EQ(Prefs::GetInt("Min"), INT_MIN);
  Prefs::SetString("Empty", "");
  EXPECT_TRUE(Prefs::HasKey("Empty"));
  EXPECT_EQ(Prefs::GetString("Empty", "d"), "");

  Prefs::DeleteKey("Level");
  EXPECT_FALSE(Prefs::HasKey("Level"));
  EXPECT_TRUE(Prefs::HasKey("Name"));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("Name"));
}

TEST_F(PrefsTest, KeysAndValuesAreTextsNotSql) {
  const std::vector<std::string> keys = {"it's", "\"quoted\"", "a'); DROP TABLE prefs; --",
                                         "%",    "_",          "key with spaces",
                                         "",     "Ünïcödé ✈",  std::string("nul\0inside", 10)};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Prefs::SetInt(keys[i], static_cast<int>(i) + 100);
    Prefs::SetString(keys[i] + "/text", keys[i] + "'; --");
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(Prefs::GetInt(keys[i]), static_cast<int>(i) + 100);
    EXPECT_EQ(Prefs::GetString(keys[i] + "/text"), keys[i] + "'; --");
  }
  // Pattern characters match only themselves.
  EXPECT_FALSE(Prefs::HasKey("x"));
  Prefs::DeleteKey("%");
  EXPECT_TRUE(Prefs::HasKey("_"));
}

TEST_F(PrefsTest, ValuesSurviveAnEngineRestart) {
  Prefs::SetInt("Level", 12);
  Prefs::SetString("TextLevel", "13");
  RestartEngine();
  EXPECT_EQ(Prefs::GetInt("Level"), 12);
  EXPECT_EQ(Prefs::GetString("TextLevel"), "13");
  EXPECT_TRUE(log_->Entries().empty());
}

// A write that returned is on disk: a process killed right after it loses nothing.
TEST_F(PrefsTest, AWriteThatReturnedSurvivesAKilledProcess) {
  EXPECT_EXIT(
      {
        Prefs::SetInt("Level", 5);
        Prefs::SetString("Plane", "glider");
        std::_Exit(3);  // no destructors, no close
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(Prefs::GetInt("Level"), 5);
  EXPECT_EQ(Prefs::GetString("Plane"), "glider");
}

// A file that is not a store is kept aside under a new name, never deleted; a warning
// names both paths, and a fresh store starts at the old path.
TEST_F(PrefsTest, ADamagedStoreIsKeptAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string truncated = "SQLite format 3";
  truncated.push_back('\0');
  truncated += std::string(200, '\x7f');
  // A store whose table's pages were overwritten: the header is sound, the content is not.
  Prefs::SetInt("Level", 3);
  RestartEngine();
  const std::string sound = ReadFile(StorePath());
  std::string damagedPages = sound;
  ASSERT_GE(damagedPages.size(), 8192u);
  damagedPages.replace(4096, 4096, std::string(4096, '\xa5'));
  // A store made here whose first bytes were overwritten still carries its mark.
  std::string damagedStart = sound;
  damagedStart.replace(0, 16, std::string(16, 'x'));
  for (const Case& c : {Case{"damaged header", truncated}, Case{"damaged pages", damagedPages},
                        Case{"damaged start of a store made here", damagedStart}}) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    log_->Clear();
    std::filesystem::remove(StorePath());
    WriteFile(StorePath(), c.bytes);
    const std::string original = ReadFile(StorePath());

    RestartEngine();
    EXPECT_EQ(Prefs::GetInt("Level", 9), 9);
    const std::optional<std::filesystem::path> aside = engine_->GetPrefs().SetAside();
    ASSERT_TRUE(aside.has_value());
    EXPECT_TRUE(ReadFile(*aside) == original) << "the file set aside was changed";
    EXPECT_EQ(aside->parent_path(), StorePath().parent_path());
    const auto entries = log_->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::Warning);
    EXPECT_NE(entries[0].message.find(StorePath().string() + "'"), std::string::npos) << entries[0].message;
    EXPECT_NE(entries[0].message.find(aside->string()), std::string::npos) << entries[0].message;

    Prefs::SetInt("Level", 4);
    RestartEngine();
    EXPECT_EQ(Prefs::GetInt("Level"), 4);
    EXPECT_FALSE(engine_->GetPrefs().SetAside().has_value());
    std::filesystem::remove(*aside);
  }
}

// A file that does not start as an SQLite database may be anyone's (a password list
// given as the store): it is refused, named, and never moved or changed.
TEST_F(PrefsTest, AFileThatIsNoDatabaseIsRefusedAndLeftAsItWas) {
  std::string otherMark(100, '\0');
  otherMark.replace(68, 4, "ABCD");
  for (const std::string& bytes : {std::string("root:x:0:0:root:/root:/bin/bash\n"), std::string("SQLite format 3"),
                                   std::string(4096, '\xa5'), otherMark}) {
    SCOPED_TRACE(bytes.substr(0, 20));
    engine_.reset();
    std::filesystem::remove(StorePath());
    WriteFile(StorePath(), bytes);
    try {
      engine::PrefsStore store(StorePath());
      ADD_FAILURE() << "the file was taken as a store";
    } catch (const engine::PrefsError& e) {
      EXPECT_NE(std::string(e.what()).find("'" + StorePath().string() + "' is not an SQLite database"),
                std::string::npos)
          << e.what();
    }
    EXPECT_TRUE(ReadFile(StorePath()) == bytes);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"prefs.sqlite"});
  }
}

// An intact database that holds something else belongs to someone: it is refused with
// a message that says what it holds, and left exactly as it was.
TEST_F(PrefsTest, ADatabaseThatIsNotThisStoreIsRefusedAndLeftAsItWas) {
  struct Case {
    const char* name;
    const char* sql;
    const char* named;  // what the message points at
  };
  const Case cases[] = {
      {"other columns", "CREATE TABLE prefs (name TEXT, value BLOB); INSERT INTO prefs VALUES ('Level', x'01');",
       "has other columns"},
      {"a view", "CREATE TABLE t (key TEXT); CREATE VIEW prefs AS SELECT key FROM t;", "view 'prefs'"},
      {"no key", "CREATE TABLE prefs (key TEXT NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT);",
       "has other columns"},
      {"another table beside", "CREATE TABLE scores (points INTEGER);", "table 'scores'"},
      {"a trigger", "CREATE TRIGGER keep BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'kept'); END;",
       "trigger 'keep'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    std::filesystem::remove(StorePath());
    if (std::string(c.name) == "another table beside" || std::string(c.name) == "a trigger") {
      RestartEngine();
      Prefs::SetInt("Level", 2);
      engine_.reset();
    }
    ExecOutside(c.sql);
    const std::string original = ReadFile(StorePath());
    const std::vector<std::string> names = FolderNames();
    try {
      engine::PrefsStore store(StorePath());
      ADD_FAILURE() << "opened";
    } catch (const engine::PrefsError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(StorePath().string()), std::string::npos) << message;
      EXPECT_NE(message.find("not a preferences store"), std::string::npos) << message;
      EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
    EXPECT_TRUE(ReadFile(StorePath()) == original) << "the database was changed";
    EXPECT_EQ(FolderNames(), names) << "something was renamed or added";
  }
  std::filesystem::remove(StorePath());
  RestartEngine();
}

// Only a regular file can be a store: a folder, a device or a pipe in its place is
// refused (SQLite would read a device and wait forever on a pipe) and never renamed.
TEST_F(PrefsTest, SomethingOtherThanARegularFileIsRefusedAndNeverRenamed) {
  const auto folder = temp_.Path() / "folder";
  std::filesystem::create_directory(folder);
  const auto pipe = temp_.Path() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const auto device = temp_.Path() / "device";
  std::filesystem::create_symlink("/dev/null", device);
  for (const auto& path : {folder, pipe, device}) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<std::string> names = FolderNames();
    try {
      engine::PrefsStore store(path);
      ADD_FAILURE() << "opened";
    } catch (const engine::PrefsError& e) {
      EXPECT_NE(std::string(e.what()).find("'" + path.string() + "' is not a regular file"), std::string::npos)
          << e.what();
    }
    EXPECT_EQ(FolderNames(), names);
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A store another program holds is waited for; still held after the wait, it is
// refused and left as it is, never taken for a damaged file.
TEST_F(PrefsTest, ALockedStoreIsWaitedForAndRefusedWhenItStaysLocked) {
  Prefs::SetInt("Level", 2);
  engine_.reset();
  {
    OtherConnection other(StorePath(), OtherConnection::HOLD_WHOLE);
    const std::vector<std::string> names = FolderNames();
    try {
      engine::PrefsStore store(StorePath(), LOCK_WAIT);
      ADD_FAILURE() << "opened";
    } catch (const engine::PrefsError& e) {
      EXPECT_NE(std::string(e.what()).find("'" + StorePath().string() + "'"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("another program keeps it locked"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("after waiting 100 ms"), std::string::npos) << e.what();
    }
    EXPECT_THROW(engine::PrefsStore(StorePath(), std::chrono::milliseconds(-1)), std::invalid_argument);
    EXPECT_EQ(FolderNames(), names);
  }
  // The game's own wait outlasts a lock let go of after a moment.
  OtherConnection other(StorePath(), OtherConnection::HOLD_WHOLE);
  std::thread release([&other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other.Close();
  });
  engine::PrefsStore store(StorePath());
  release.join();
  EXPECT_EQ(store.GetInt("Level"), 2);
  EXPECT_FALSE(store.SetAside().has_value());
}

TEST_F(PrefsTest, AChangeIsSavedWholeOrNotAtAll) {
  Prefs::Commit(
      engine::PrefsChange().SetInt("Level", 1).SetString("Name", "wing").SetInt("TextLevel", 2).SetInt("Level", 4));
  RestartEngine();
  EXPECT_EQ(Prefs::GetInt("Level"), 4) << "a later write of a key replaces an earlier one";
  EXPECT_EQ(Prefs::GetString("Name"), "wing");
  EXPECT_EQ(Prefs::GetInt("TextLevel"), 2);

  // A change refused at its last write keeps none of its earlier ones.
  ExecOutside(
      "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Refused' BEGIN SELECT RAISE(ABORT, 'refused'); "
      "END");
  EXPECT_THROW(Prefs::Commit(engine::PrefsChange().SetInt("Level", 5).SetInt("TextLevel", 3).SetInt("Refused", 1)),
               engine::PrefsWriteError);
  EXPECT_EQ(Prefs::GetInt("Level"), 4);
  EXPECT_EQ(Prefs::GetInt("TextLevel"), 2);
  EXPECT_FALSE(Prefs::HasKey("Refused"));
  ExecOutside("DROP TRIGGER refuse");
}

// The listener hears of each change once it is in the file, and never of a refused one.
TEST_F(PrefsTest, TheCommitListenerHearsOfEveryWriteThatWasSaved) {
  int heard = 0;
  std::vector<int> levelsSeen;  // what another connection reads when the listener runs
  engine::Engine::Current().GetPrefs().SetCommitListener([&] {
    ++heard;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key = 'Level'", -1, &s, nullptr);
    sqlite3_step(s);
    levelsSeen.push_back(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
  });
  Prefs::SetInt("Level", 1);
  Prefs::Commit(engine::PrefsChange().SetInt("Level", 2).SetInt("TextLevel", 3));
  EXPECT_EQ(heard, 2) << "a change of several keys is one write";
  Prefs::DeleteKey("Level");
  EXPECT_EQ(heard, 3);
  ExecOutside("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_THROW(Prefs::SetInt("Refused", 1), engine::PrefsWriteError);
  EXPECT_EQ(heard, 3);
  EXPECT_EQ(levelsSeen, (std::vector<int>{1, 1, 0}));
  ExecOutside("DROP TRIGGER refuse");
}

// A write that cannot be saved says why and is counted; the store keeps what it held
// and takes the next write once the fault is gone.
TEST_F(PrefsTest, AWriteThatCannotBeSavedLeavesTheStoreAsItWas) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<void>()> fault;  // the fault lasts while its result lives
    const char* reason;
  };
  const std::string bigText(std::size_t{256} * 1024, 'w');
  const Case cases[] = {
      {"locked by another program",
       [this] { return std::make_shared<OtherConnection>(StorePath(), OtherConnection::HOLD_WRITES); },
       "another program keeps it locked"},
      {"disk full",
       [this] {
         std::error_code ec;
         const auto wal = std::filesystem::path(StorePath().string() + "-wal");
         const auto used = std::max(std::filesystem::file_size(StorePath()), std::filesystem::file_size(wal, ec));
         return std::make_shared<FileSizeLimit>(static_cast<rlim_t>(used + 4096));
       },
       "cannot save to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    Prefs::Commit(engine::PrefsChange().SetInt("Level", 1).SetInt("TextLevel", 2));
    {
      const std::shared_ptr<void> fault = c.fault();
      try {
        Prefs::Commit(engine::PrefsChange().SetInt("Level", 2).SetInt("TextLevel", 3).SetString("Big", bigText));
        ADD_FAILURE() << "saved";
      } catch (const engine::PrefsWriteError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("cannot save to '" + StorePath().string() + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
      }
    }
    EXPECT_EQ(Prefs::GetInt("Level"), 1);
    EXPECT_EQ(Prefs::GetInt("TextLevel"), 2);
    EXPECT_FALSE(Prefs::HasKey("Big"));
    EXPECT_EQ(engine_->GetPrefs().FailedWrites(), 1);
    ASSERT_TRUE(engine_->GetPrefs().FirstWriteFailure().has_value());
    EXPECT_NE(engine_->GetPrefs().FirstWriteFailure()->find(c.reason), std::string::npos);

    Prefs::SetInt("Level", 2);
    RestartEngine();
    EXPECT_EQ(Prefs::GetInt("Level"), 2);
    EXPECT_EQ(engine_->GetPrefs().FailedWrites(), 0);
  }
}

// What SQLite adds to a store on its own, such as the statistics of ANALYZE, leaves it
// this store.
TEST_F(PrefsTest, SQLitesOwnTablesBelongToAnyStore) {
  Prefs::SetInt("Level", 2);
  engine_.reset();
  ExecOutside("ANALYZE");
  RestartEngine();
  EXPECT_EQ(Prefs::GetInt("Level"), 2);
  EXPECT_FALSE(engine_->GetPrefs().SetAside().has_value());
}

TEST_F(PrefsTest, AnEmptyFileIsAnEmptyStore) {
  WriteFile(StorePath(), "");
  RestartEngine();
  Prefs::SetInt("Level", 1);
  EXPECT_EQ(Prefs::GetInt("Level"), 1);
  EXPECT_FALSE(engine_->GetPrefs().SetAside().has_value());
}

// A value another program stored that is not of the kind asked for reads as the default
// and is reported, once, naming the key.
TEST_F(PrefsTest, AStoredValueThatCannotBeUsedReadsAsTheDefaultAndIsReportedOnce) {
  struct Case {
    const char* sql;
    bool integer;  // read with GetInt, else with GetString
    const char* message;
  };
  const Case cases[] = {
      {"UPDATE prefs SET int_value = 9999999999", true,
       "stored \"K\" = 9999999999 is beyond the integer range; reading 2 instead"},
      {"UPDATE prefs SET int_value = -2147483649", true, "stored \"K\" = -2147483649 is beyond the integer range"},
      {"UPDATE prefs SET kind = 1, int_value = NULL, text_value = '3'", true, "stored \"K\" is a text, not an integer"},
      {"UPDATE prefs SET int_value = x'01'", true, "stored \"K\" is a blob, not an integer"},
      {"UPDATE prefs SET int_value = 1.5", true, "stored \"K\" is a real number, not an integer"},
      {"UPDATE prefs SET int_value = NULL", true, "stored \"K\" is empty, not an integer"},
      {"UPDATE prefs SET kind = 0, int_value = 4, text_value = NULL", false, "stored \"K\" is an integer, not a text"},
      {"UPDATE prefs SET kind = 1, int_value = NULL, text_value = x'41'", false, "stored \"K\" is a blob, not a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    RestartEngine();
    Prefs::DeleteAll();
    if (c.integer)
      Prefs::SetInt("K", 1);
    else
      Prefs::SetString("K", "a");
    ExecOutside(c.sql);
    log_->Clear();
    for (int read = 0; read < 3; ++read) {
      if (c.integer)
        EXPECT_EQ(Prefs::GetInt("K", 2), 2);
      else
        EXPECT_EQ(Prefs::GetString("K", "b"), "b");
    }
    const auto entries = log_->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::Warning);
    EXPECT_NE(entries[0].message.find(c.message), std::string::npos) << entries[0].message;
  }
}

// Two programs updating the same key at once each count on top of the other: every
// read and write of an update is one transaction.
TEST_F(PrefsTest, UpdatesOfTwoStoresOnOneFileCountOnEachOther) {
  constexpr int EACH = 40;
  Prefs::SetInt("Count", 0);
  const auto count = [this] {
    engine::PrefsStore store(StorePath());
    for (int i = 0; i < EACH; ++i)
      store.Update(
          [](const engine::PrefsStore& now) { return engine::PrefsChange().SetInt("Count", now.GetInt("Count") + 1); });
  };
  std::thread other(count);
  count();
  other.join();
  EXPECT_EQ(Prefs::GetInt("Count"), 2 * EACH);

  // A failure inside the update saves nothing of it and reaches the caller as it was.
  EXPECT_THROW(Prefs::Update([](const engine::PrefsStore&) -> engine::PrefsChange { throw std::out_of_range("x"); }),
               std::out_of_range);
  Prefs::SetInt("Count", 5);
  EXPECT_EQ(Prefs::GetInt("Count"), 5) << "no transaction was left open";
}

// Two programs starting at once on a folder without a store both open it.
TEST(PrefsStore, TwoFirstStartsAtOnceBothOpenTheStore) {
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE(trial);
    testing_support::TempDir dir;
    const auto path = dir.Path() / "prefs.sqlite";
    std::string otherError;
    std::thread other([&] {
      try {
        engine::PrefsStore(path).SetInt("A", 1);
      } catch (const engine::PrefsError& e) {
        otherError = e.what();
      }
    });
    try {
      engine::PrefsStore(path).SetInt("B", 2);
    } catch (const engine::PrefsError& e) {
      ADD_FAILURE() << e.what();
    }
    other.join();
    EXPECT_EQ(otherError, "");
    engine::PrefsStore store(path);
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_EQ(store.GetInt("B"), 2);
  }
}

TEST(PrefsStore, AFolderThatCannotHoldAStoreIsAnError) {
  testing_support::TempDir dir;
  const auto blocker = dir.Path() / "file";
  std::ofstream(blocker) << "x";
  EXPECT_THROW(engine::PrefsStore(blocker / "prefs.sqlite"), engine::PrefsError);
}

// Sets or clears an environment variable for its scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrefsStore, TheDefaultPathFollowsTheDataHomeAndIgnoresRelativeFolders) {
  const passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  const std::filesystem::path accountHome = account->pw_dir;
  struct Case {
    const char* dataHome;
    const char* home;
    std::filesystem::path path;
  };
  const Case cases[] = {
      {"/tmp/data-home", "/home/someone", "/tmp/data-home/wingline/prefs.sqlite"},
      {"", "/home/someone", "/home/someone/.local/share/wingline/prefs.sqlite"},
      {nullptr, "/home/someone", "/home/someone/.local/share/wingline/prefs.sqlite"},
      {"data", "/home/someone", "/home/someone/.local/share/wingline/prefs.sqlite"},
      {"./data", nullptr, accountHome / ".local/share/wingline/prefs.sqlite"},
      {nullptr, "", accountHome / ".local/share/wingline/prefs.sqlite"},
      {nullptr, "home", accountHome / ".local/share/wingline/prefs.sqlite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    const ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
    const ScopedVariable home("HOME", c.home);
    EXPECT_EQ(engine::PrefsStore::DefaultPath(), c.path);
  }
}

}  // namespace
