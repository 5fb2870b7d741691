// The preferences store: values by key, defaults, durability across restarts and
// killed processes, keys of any text, and files that are not a store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <fstream>

#include "engine/core/prefs.h"
#include "support/engine_fixture.h"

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
};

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
  const std::vector<std::string> keys = {"it's", "\"quoted\"", "a'); DROP TABLE prefs; --", "%", "_", "key with spaces",
                                         "", "Ünïcödé ✈", std::string("nul\0inside", 10)};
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
TEST_F(PrefsTest, AFileThatIsNotAStoreIsKeptAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string truncated = "SQLite format 3";
  truncated.push_back('\0');
  truncated += std::string(200, '\x7f');
  for (const Case& c : {Case{"text", "this is not a database\n"}, Case{"damaged header", truncated},
                        Case{"foreign schema", ""}}) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    log_->Clear();
    std::filesystem::remove(StorePath());
    if (std::string(c.name) == "foreign schema")
      ExecOutside("CREATE TABLE prefs (name TEXT, value BLOB); INSERT INTO prefs VALUES ('Level', x'01');");
    else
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

TEST_F(PrefsTest, AnEmptyFileIsAnEmptyStore) {
  WriteFile(StorePath(), "");
  RestartEngine();
  Prefs::SetInt("Level", 1);
  EXPECT_EQ(Prefs::GetInt("Level"), 1);
  EXPECT_FALSE(engine_->GetPrefs().SetAside().has_value());
}

TEST_F(PrefsTest, AStoredNumberOutsideTheIntegerRangeReadsAsTheDefault) {
  Prefs::SetInt("Level", 1);
  ExecOutside("UPDATE prefs SET int_value = 9999999999 WHERE key = 'Level'");
  EXPECT_EQ(Prefs::GetInt("Level", 2), 2);
}

TEST(PrefsStore, AFolderThatCannotHoldAStoreIsAnError) {
  testing_support::TempDir dir;
  const auto blocker = dir.Path() / "file";
  std::ofstream(blocker) << "x";
  EXPECT_THROW(engine::PrefsStore(blocker / "prefs.sqlite"), engine::PrefsError);
}

TEST(PrefsStore, TheDefaultPathFollowsTheDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/tmp/data-home", 1);
  EXPECT_EQ(engine::PrefsStore::DefaultPath(), std::filesystem::path("/tmp/data-home/wingline/prefs.sqlite"));
  setenv("XDG_DATA_HOME", "", 1);
  const char* home = std::getenv("HOME");
  EXPECT_EQ(engine::PrefsStore::DefaultPath(),
            std::filesystem::path(home ? home : ".") / ".local/share/wingline/prefs.sqlite");
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
