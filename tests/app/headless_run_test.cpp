// Headless runs of the real executable: the run report, preferences files and scene data.
#include "app/wingline_fixture.h"
#include "engine/core/prefs.h"

namespace app_tests {
namespace {

using HeadlessRunTest = WinglineTest;

// Checks the shape of the report rather than the flight: the keys, their types and the few values
// that 30 frames without input settle.
TEST_F(HeadlessRunTest, WritesAReportWithEveryKeyAndTheFramesRun) {
  const RunResult r = RunHeadless(30, {"--report", PathOf("report.json"), "--seed", "7"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json report = ReadJson(File("report.json"));
  for (const char* key : {"frames", "level", "levelLabel", "outcome", "plane", "prefs", "pad", "events"})
    EXPECT_TRUE(report.contains(key)) << key;
  EXPECT_EQ(report["frames"], 30);
  EXPECT_TRUE(report["level"].is_number_integer());
  EXPECT_TRUE(report["levelLabel"].is_string());
  EXPECT_EQ(report["outcome"], "playing");
  for (const char* key : {"position", "pitch", "targetPitch", "speed"})
    EXPECT_TRUE(report["plane"].contains(key)) << key;
  EXPECT_EQ(report["plane"]["position"].size(), 3u);
  for (const char* key : {"Level", "TextLevel", "Plane"}) EXPECT_TRUE(report["prefs"][key].is_number_integer()) << key;
  for (const char* key : {"x0", "y0", "x1", "y1"}) EXPECT_TRUE(report["pad"][key].is_number()) << key;
  // These two stop the test before the first event is read, as indexing an empty or wrongly typed
  // value would not fail cleanly.
  ASSERT_TRUE(report["events"].is_array());
  ASSERT_FALSE(report["events"].empty());
  // The whole object is compared, so an extra key in the event fails as much as a wrong value.
  EXPECT_EQ(report["events"][0], nlohmann::json::parse(R"({"frame": 0, "type": "sceneLoad", "buildIndex": 0})"));
}

// The parser throws on text before or after the JSON, so one stray line on standard output fails
// the test. Zero frames must still give a report.
TEST_F(HeadlessRunTest, ReportToStandardOutputIsTheJsonAlone) {
  const RunResult r = RunHeadless(0, {"--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["frames"], 0);
}

TEST_F(HeadlessRunTest, ReportShowsTheStoredProgress) {
  {
    // The inner block closes the store before the game, a separate process, opens the same file.
    engine::PrefsStore store(File("prefs.sqlite"));
    // Three different values, so that a report mixing up two keys cannot pass.
    store.SetInt("Level", 2);
    store.SetInt("TextLevel", 5);
    store.SetInt("Plane", 1);
  }
  const RunResult r = RunHeadless(3, {"--report", PathOf("report.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadJson(File("report.json"))["prefs"],
            nlohmann::json::parse(R"({"Level": 2, "TextLevel": 5, "Plane": 1})"));
}

TEST_F(HeadlessRunTest, UnwritableReportIsReported) {
  // The folder "missing" is never made, so the file cannot be created in it.
  const std::string target = PathOf("missing/report.json");
  const RunResult r = RunHeadless(1, {"--report", target});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(target + ": the report cannot be written"), std::string::npos) << r.err;
}

TEST_F(HeadlessRunTest, CorruptPrefsFileIsKeptAsideAndTheRunGoesOn) {
  // The length of 16 keeps the zero byte that ends SQLite's file header; without it the string
  // would stop after 15 characters. The header marks the file as a database, and the 4000 bytes
  // after it make it a damaged one. The next test's file has no such header and is refused instead
  // of being set aside.
  std::string damaged("SQLite format 3\0", 16);
  damaged += std::string(4000, '\x7f');
  WriteText(File("prefs.sqlite"), damaged);
  const RunResult r = RunHeadless(3, {"--report", PathOf("report.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::filesystem::path> aside;
  // A search that may only match at position 0 is a test for the prefix; whatever follows
  // "corrupt-" is left open.
  for (const auto& entry : std::filesystem::directory_iterator(temp_.Path()))
    if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  // Compared inside EXPECT_TRUE, so a failure does not print both 4016-byte texts.
  EXPECT_TRUE(ReadText(aside[0]) == damaged);
  EXPECT_NE(r.err.find(PathOf("prefs.sqlite")), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(aside[0].string()), std::string::npos) << r.err;
  // The run went on with a fresh store, whose level is 0.
  EXPECT_EQ(ReadJson(File("report.json"))["prefs"]["Level"], 0);
}

// A file that is no database, such as a system file given by mistake, is never moved.
TEST_F(HeadlessRunTest, APrefsFileThatIsNoDatabaseEndsWithStatus2AndIsLeftAsItWas) {
  const std::string passwords = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n";
  WriteText(File("passwd"), passwords);
  const RunResult r = Run({"--headless", "--frames", "3", "--prefs", PathOf("passwd")});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("'" + PathOf("passwd") + "' is not an SQLite database"), std::string::npos) << r.err;
  EXPECT_EQ(ReadText(File("passwd")), passwords);
  // The dot matters: "passwd" itself passes, while a copy set aside under a name such as
  // "passwd.corrupt-1" fails.
  for (const auto& entry : std::filesystem::directory_iterator(temp_.Path()))
    EXPECT_EQ(entry.path().filename().string().find("passwd."), std::string::npos) << entry.path();
}

TEST_F(HeadlessRunTest, PrefsPathThatCannotHoldAStoreEndsWithStatus2) {
  std::filesystem::create_directories(File("folder"));
  WriteText(File("plain-file"), "x");
  // Two ways for a path to be unusable: it is a folder itself, or its parent is a plain file, so
  // that no folder can be made there.
  for (const std::string& path : {PathOf("folder"), PathOf("plain-file/prefs.sqlite")}) {
    SCOPED_TRACE(path);
    const RunResult r = Run({"--headless", "--frames", "1", "--prefs", path});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("'" + path + "'"), std::string::npos) << r.err;
  }
}

TEST_F(HeadlessRunTest, UnusableSceneDataEndsWithStatus2NamingTheFile) {
  // One faulty set of scene files and what the error must name. An empty buildList or scene means
  // that file is not written at all; an empty file or message asks nothing of the error text,
  // since every string contains the empty one.
  struct Case {
    std::string buildList;
    std::string scene;
    std::string file;
    std::string message;
  };
  // 20 000 objects, each the child of the one before.
  std::string deepScene = R"({"objects": [)";
  // Each round opens an object and its "children" array, and the next loop closes both, so the
  // JSON is well formed and only its depth is at fault: 2 levels outside plus 2 for each of 20 000
  // objects make 40 002, against a limit of 64.
  for (int i = 0; i < 20000; ++i) deepScene += R"({"name": "n", "children": [)";
  for (int i = 0; i < 20000; ++i) deepScene += "]}";
  deepScene += "]}";
  const std::vector<Case> cases = {
      {"", "", "build.json", "cannot be read"},
      {"{\"scenes\": [", "", "build.json", "not valid JSON"},
      {R"({"scenes": "game.json"})", "", "build.json", "needs a \"scenes\" array"},
      {R"({"scenes": []})", "", "", "not in the build list"},
      {R"({"scenes": ["game.json"]})", "", "game.json", ""},
      {R"({"scenes": ["game.json"]})", R"({"objects": [{"name": "A", "tag": 5}]})", "game.json",
       "\"tag\" must be a text"},
      {R"({"scenes": ["game.json"]})", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})",
       "game.json", "NoSuchType"},
      {R"({"scenes": ["game.json"]})", deepScene, "game.json", "arrays and objects nested more than 64 deep"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.buildList + " | " + c.scene);
    // A folder for each case, so that a file written for an earlier one cannot stand in for a file
    // this case leaves out.
    const auto assets = File("assets" + std::to_string(i));
    std::filesystem::create_directories(assets / "scenes");
    // Start-up composes the framework from its loader configuration before any scene.
    std::filesystem::create_directories(assets / "resources");
    WriteText(assets / "resources" / "CoreLoaderConfigs.json", R"({"type": "CoreLoaderConfigs"})");
    if (!c.buildList.empty()) WriteText(assets / "scenes" / "build.json", c.buildList);
    if (!c.scene.empty()) WriteText(assets / "scenes" / "game.json", c.scene);
    const RunResult r = RunHeadless(2, {"--assets", assets.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The fault must be reported by its own message: these words fail the case even when the
    // status, file and message all fit.
    EXPECT_EQ(r.err.find("unexpected error"), std::string::npos) << r.err;
  }
}

TEST_F(HeadlessRunTest, MissingLoaderConfigurationStopsStartUpNamingTheAssetAndWhereItWasLookedFor) {
  // The scene list and its scene are both valid here and no "resources" folder is made, so the
  // loader configuration is the one thing this test takes away from a usable set.
  const auto assets = File("assets-without-loader");
  std::filesystem::create_directories(assets / "scenes");
  WriteText(assets / "scenes" / "build.json", R"({"scenes": ["game.json"]})");
  WriteText(assets / "scenes" / "game.json", R"({"objects": []})");
  const RunResult r = RunHeadless(2, {"--assets", assets.string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("'CoreLoaderConfigs'"), std::string::npos) << r.err;
  // The full path is expected, not just the asset's name, so the user can see which folder was
  // searched.
  EXPECT_NE(r.err.find((assets / "resources" / "CoreLoaderConfigs.json").string()), std::string::npos) << r.err;
}

}  // namespace
}  // namespace app_tests
