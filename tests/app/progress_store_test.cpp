// The real game on a real preferences store: killed at random moments around a win,
// kept from saving by a lock, a full disk or a read-only file, kept from opening
// the store at all, and writing its report and replay whole or not at all.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "app/wingline_fixture.h"
#include "engine/core/prefs.h"
#include "support/other_connection.h"

namespace app_tests {
namespace {

using testing_support::OtherConnection;
using Clock = std::chrono::steady_clock;

// The first level's winning stroke: the finish is reached at frame 664.
constexpr const char* WINNING_STROKES = "levels/level00-UnderTheArch";
constexpr int WINNING_FRAMES = 1100;

class ProgressStoreTest : public WinglineTest {
 protected:
  std::filesystem::path Store() const { return File("store") / "prefs.sqlite"; }

  // The progress of a player about to win the first level, and nothing else.
  void SeedStore() const {
    std::filesystem::create_directories(Store().parent_path());
    engine::PrefsStore store(Store());
    store.Commit(engine::PrefsChange().SetInt("Level", 0).SetInt("TextLevel", 1));
  }

  std::vector<std::string> WinningRun(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args{
        "--headless", "--frames",      std::to_string(WINNING_FRAMES), "--replay", TestReplay(WINNING_STROKES),
        "--prefs",    Store().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  std::vector<std::string> NamesIn(const std::filesystem::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

// Every kill, wherever it falls, leaves a store that opens as it is and holds either
// the progress from before the win or the progress after it, both keys in step.
TEST_F(ProgressStoreTest, AGameKilledAtAnyMomentAroundItsWinKeepsTheOldOrTheNewProgress) {
  constexpr int ROUNDS = 100;
  constexpr auto TIME_LIMIT = std::chrono::seconds(40);
  const std::vector<std::string> args = WinningRun();

  // A whole run sets the span the kills fall in: from early on to past its end.
  SeedStore();
  const Clock::time_point started = Clock::now();
  const RunResult whole = RunWingline(args, temp_.Path());
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  ASSERT_EQ(whole.status, 0) << whole.err;

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> killAfter(span.count() / 2, span.count());
  int rounds = 0, old = 0, won = 0, finished = 0;
  for (const Clock::time_point begin = Clock::now(); rounds < ROUNDS && Clock::now() - begin < TIME_LIMIT; ++rounds) {
    SeedStore();
    const std::chrono::microseconds delay(killAfter(random));
    const pid_t pid = StartWingline(args, temp_.Path());
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    const RunResult r = WaitForWingline(pid, temp_.Path());
    finished += r.status == 0 ? 1 : 0;
    ASSERT_TRUE(r.status == 0 || r.status == 128 + SIGKILL) << r.status << r.err;

    const std::string round =
        "round " + std::to_string(rounds) + ", killed after " + std::to_string(delay.count()) + " us";
    try {
      engine::PrefsStore store(Store());
      EXPECT_FALSE(store.SetAside().has_value()) << round;
      const int level = store.GetInt("Level", -1), text = store.GetInt("TextLevel", -1);
      if (level == 0 && text == 1)
        ++old;
      else if (level == 1 && text == 2)
        ++won;
      else
        ADD_FAILURE() << round << ": Level " << level << ", TextLevel " << text;
    } catch (const engine::PrefsError& e) {
      ADD_FAILURE() << round << ": " << e.what();
    }
  }
  std::cout << rounds << " kill rounds in a span of " << span.count() << " us: " << old << " kept the old progress, "
            << won << " the new (" << finished << " of them ran to the end before the kill)\n";
  EXPECT_GE(rounds, 20) << "too few rounds in the time given";
}

// A win the store cannot take is still played to its end: the run says once, in plain
// words, that progress cannot be saved and why, the report tells it too, and the run
// ends with its own status; the store keeps the progress it had.
TEST_F(ProgressStoreTest, AWinThatCannotBeSavedIsPlayedToItsEndAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<void>()> fault;  // the fault lasts while its result lives
    RunLimits limits;
    const char* reason;
  };
  const Case cases[] = {
      {"locked by another program",
       [this] { return std::make_shared<OtherConnection>(Store(), OtherConnection::HOLD_WRITES); },
       {},
       "another program keeps it locked"},
      // Another reader keeps the store's shared-memory file, so the store opens; what
      // the win adds to its log is past the limit.
      {"disk full", [this] { return std::make_shared<OtherConnection>(Store(), OtherConnection::KEEP_OPEN); },
       RunLimits{8}, "disk I/O error"},
      {"read-only file",
       [this]() -> std::shared_ptr<void> {
         std::filesystem::permissions(Store(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
         // SQLite gives the files it adds beside the store the store's own permissions.
         return std::shared_ptr<void>(nullptr, [this](void*) {
           for (const char* suffix : {"", "-wal", "-shm"})
             if (std::filesystem::exists(Store().string() + suffix))
               std::filesystem::permissions(Store().string() + suffix,
                                            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
         });
       },
       {},
       "readonly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The superuser writes read-only files all the same.
    if (std::string(c.name) == "read-only file" && geteuid() == 0) continue;
    SeedStore();
    RunResult r;
    {
      const std::shared_ptr<void> fault = c.fault();
      r = RunWingline(WinningRun({"--report", PathOf("report.json")}), temp_.Path(), c.limits);
    }
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(Count(r.err, "progress cannot be saved to '" + Store().string() + "'"), 1) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("exception"), std::string::npos) << r.err;

    const nlohmann::json report = ReadJson(File("report.json"));
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_EQ(report["prefs"], nlohmann::json::parse(R"({"Level": 0, "TextLevel": 1, "Plane": 0})"));
    ASSERT_TRUE(report["saveError"].is_string());
    EXPECT_NE(report["saveError"].get<std::string>().find(c.reason), std::string::npos) << report["saveError"];

    engine::PrefsStore store(Store());
    EXPECT_EQ(store.GetInt("Level", -1), 0);
    EXPECT_EQ(store.GetInt("TextLevel", -1), 1);
  }
  // Without a fault the same run saves, and its report says nothing went wrong.
  SeedStore();
  const RunResult saved = RunWingline(WinningRun({"--report", PathOf("report.json")}), temp_.Path());
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_TRUE(ReadJson(File("report.json"))["saveError"].is_null());
}

// Two games on one store winning the same level at the same moment: each win counts on
// top of the other, and both store the level after the one they played. Another
// program holds the store's write lock while both games start and fly, so that both
// wins wait for it and then meet; it is let go well within the games' 2 s wait.
TEST_F(ProgressStoreTest, TwoGamesWinningAtOnceOnOneStoreBothCount) {
  constexpr auto HOLD = std::chrono::milliseconds(500);
  for (int trial = 0; trial < 3; ++trial) {
    SCOPED_TRACE(trial);
    SeedStore();
    // Each run keeps its output in a folder of its own.
    std::filesystem::create_directories(File("first"));
    std::filesystem::create_directories(File("second"));
    std::optional<OtherConnection> holder(std::in_place, Store(), OtherConnection::HOLD_WRITES);
    const pid_t first = StartWingline(WinningRun(), File("first"));
    const pid_t second = StartWingline(WinningRun(), File("second"));
    std::this_thread::sleep_for(HOLD);
    holder.reset();
    const RunResult a = WaitForWingline(first, File("first"));
    const RunResult b = WaitForWingline(second, File("second"));
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    engine::PrefsStore store(Store());
    EXPECT_EQ(store.GetInt("TextLevel", -1), 3);
    EXPECT_EQ(store.GetInt("Level", -1), 1);
  }
}

// The report names the level the run played, which a stored index that names no
// level does not change, and the progress the win stored after it.
TEST_F(ProgressStoreTest, TheReportNamesTheLevelPlayedWhateverTheStoreHeld) {
  std::filesystem::create_directories(Store().parent_path());
  engine::PrefsStore(Store()).Commit(engine::PrefsChange().SetInt("Level", 99).SetInt("TextLevel", 1));
  const RunResult r = RunWingline(WinningRun({"--report", PathOf("report.json")}), temp_.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("stored \"Level\" = 99 names no object"), std::string::npos) << r.err;
  const nlohmann::json report = ReadJson(File("report.json"));
  EXPECT_EQ(report["level"], 0);
  EXPECT_EQ(report["outcome"], "won");
  EXPECT_EQ(report["prefs"]["Level"], 1);
}

// A store in a folder the game cannot write, itself writable or not, is read as it is:
// the run plays to its win, says once why the win is not saved, and ends with status 3.
// The superuser writes any folder, so as the superuser the game runs as nobody.
TEST_F(ProgressStoreTest, AStoreInAFolderThatCannotBeWrittenIsPlayedAndEndsWithStatus3) {
  const bool superuser = geteuid() == 0;
  const std::vector<std::string> asNobody{"--reuid=65534", "--regid=65534", "--clear-groups"};
  if (superuser) {
    // A checkout in a private folder (the superuser's home) is out of nobody's reach.
    std::vector<std::string> reach = asNobody;
    reach.insert(reach.end(), {"/bin/sh", "-c", "test -x \"$0\" && test -r \"$1\" && test -r \"$2\"", WINGLINE_BINARY,
                               std::string(WINGLINE_ASSETS_DIR) + "/scenes/build.json", TestReplay(WINNING_STROKES)});
    chmod(temp_.Path().c_str(), 0755);
    if (RunProgramIn("/usr/bin/setpriv", reach, temp_.Path()).status != 0)
      GTEST_SKIP() << "the user nobody cannot reach the game, its assets or the replay";
  }
  struct Case {
    const char* name;
    mode_t storeMode;
    // Another program keeps the store open with a change still in its write-ahead log.
    bool logLeft;
  };
  const std::filesystem::path out = File("out");
  for (const Case& c : {Case{"writable store", 0666, false}, Case{"read-only store", 0444, false},
                        Case{"a change left in the log beside it", 0444, true}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Store().parent_path());
    SeedStore();
    std::optional<OtherConnection> other;
    if (c.logLeft)
      other.emplace(Store(), "PRAGMA wal_autocheckpoint = 0; UPDATE prefs SET int_value = 5 WHERE key = 'TextLevel';");
    std::filesystem::create_directories(out);
    chmod(temp_.Path().c_str(), 0755);
    chmod(out.c_str(), 0777);
    for (const char* suffix : {"", "-wal", "-shm"})
      if (std::filesystem::exists(Store().string() + suffix)) chmod((Store().string() + suffix).c_str(), c.storeMode);
    chmod(Store().parent_path().c_str(), 0555);
    const std::vector<std::string> args = WinningRun({"--report", (out / "report.json").string()});
    RunResult r;
    if (superuser) {
      std::vector<std::string> run = asNobody;
      run.push_back(WINGLINE_BINARY);
      run.insert(run.end(), args.begin(), args.end());
      r = RunProgramIn("/usr/bin/setpriv", run, temp_.Path());
    } else {
      r = RunWingline(args, temp_.Path());
    }
    chmod(Store().parent_path().c_str(), 0755);
    other.reset();
    const int text = c.logLeft ? 5 : 1;
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(Count(r.err, "progress cannot be saved to '" + Store().string() + "'"), 1) << r.err;
    EXPECT_NE(r.err.find("readonly"), std::string::npos) << r.err;
    const nlohmann::json report = ReadJson(out / "report.json");
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_EQ(report["prefs"]["TextLevel"], text) << "what the store held, its log included";
    EXPECT_TRUE(report["saveError"].is_string());
    if (!c.logLeft) {
      EXPECT_EQ(NamesIn(Store().parent_path()), std::vector<std::string>{"prefs.sqlite"});
    }
    chmod(Store().c_str(), 0644);
    engine::PrefsStore store(Store());
    EXPECT_EQ(store.GetInt("Level", -1), 0);
    EXPECT_EQ(store.GetInt("TextLevel", -1), text);
  }
}

// A store that cannot be opened ends the run before it plays, with status 2 and a
// message naming the file; nothing is renamed, and the file keeps what it held.
TEST_F(ProgressStoreTest, AStoreThatCannotBeOpenedEndsTheRunWithStatus2AndIsLeftAsItWas) {
  struct Case {
    const char* name;
    std::function<void()> makeStore;
    const char* holdSql;  // another connection holds the store so while the run opens it
    RunLimits limits;
    const char* message;
  };
  const Case cases[] = {
      {"a pipe",
       [this] {
         std::filesystem::create_directories(Store().parent_path());
         EXPECT_EQ(mkfifo(Store().c_str(), 0600), 0);
       },
       nullptr,
       {},
       "is not a regular file"},
      {"locked by another program",
       [this] { SeedStore(); },
       OtherConnection::HOLD_WHOLE,
       {},
       "another program keeps it locked (database is locked after waiting 2 s)"},
      {"another program's database",
       [this] {
         SeedStore();
         OtherConnection(Store(), "CREATE TABLE scores (points INTEGER)");
       },
       nullptr,
       {},
       "not a preferences store"},
      {"disk full", [this] { SeedStore(); }, nullptr, RunLimits{8}, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Store().parent_path());
    c.makeStore();
    // Read before the lock is taken: closing any descriptor of the file would drop it.
    const std::string before = std::filesystem::is_regular_file(Store()) ? ReadText(Store()) : "";
    std::optional<OtherConnection> holder;
    if (c.holdSql) holder.emplace(Store(), c.holdSql);
    const RunResult r =
        RunWingline({"--headless", "--frames", "10", "--prefs", Store().string()}, temp_.Path(), c.limits);
    holder.reset();
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("'" + Store().string() + "'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    for (const std::string& name : NamesIn(Store().parent_path()))
      EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    if (!before.empty()) {
      EXPECT_TRUE(ReadText(Store()) == before) << "the store was changed";
    }
  }
}

// The report and the recorded replay go to a temporary file that replaces the old one
// only once it is whole: a write that fails half way leaves the old file and no
// temporary one.
TEST_F(ProgressStoreTest, ReportAndRecordAreWrittenWholeOrNotAtAll) {
  SeedStore();
  const std::filesystem::path folder = File("out");
  std::filesystem::create_directories(folder);
  const std::filesystem::path report = folder / "report.json";
  WriteText(report, "the report of an earlier run\n");
  {
    // The store is held open so that it opens under the limit of one block; the report
    // of a dive into the water, with its triggers and explosion, is over it.
    const OtherConnection reader(Store(), OtherConnection::KEEP_OPEN);
    const RunResult r =
        RunWingline({"--headless", "--frames", "240", "--replay", TestReplay("flight_dive_into_the_water"), "--prefs",
                     Store().string(), "--report", report.string()},
                    temp_.Path(), RunLimits{1});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(report.string() + ": the report cannot be written"), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadText(report), "the report of an earlier run\n");
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"report.json"});

  const std::filesystem::path record = folder / "replay-folder";
  std::filesystem::create_directories(record);
  const RunResult r = RunWingline({"--headless", "--frames", "30", "--prefs", Store().string(), "--report",
                                   report.string(), "--record", record.string()},
                                  temp_.Path());
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(record.string() + ": cannot be written"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(record));
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"replay-folder", "report.json"}));

  const RunResult whole = RunWingline(
      {"--headless", "--frames", "30", "--prefs", Store().string(), "--report", report.string()}, temp_.Path());
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(ReadJson(report)["frames"], 30);
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"replay-folder", "report.json"}));
}

}  // namespace
}  // namespace app_tests
