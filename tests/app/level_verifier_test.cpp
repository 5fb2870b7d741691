// The level set and its verifier: every level of the game scene has a committed winning
// schedule that replays to its win (and a committed three-star schedule earns three
// stars), and --verify-levels finds such schedules, writes them as replays, and fails a
// level that cannot be won.
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/wingline_fixture.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"

namespace app_tests {
namespace {

constexpr int REPLAY_FRAMES =
    10 + 75 * engine::Time::kSteadyFrameRate;  // the first stroke, then longer than any level flies

class LevelVerifierTest : public WinglineTest {
 protected:
  static nlohmann::json Scene(const std::filesystem::path& assets) {
    return nlohmann::json::parse(std::ifstream(assets / "scenes" / "game.json"));
  }
  static nlohmann::json& GameManagerFields(nlohmann::json& scene) {
    for (auto& object : scene["objects"])
      if (object["name"] == "GameManager") return object["components"][0]["fields"];
    throw std::runtime_error("the scene has no GameManager");
  }
  // Runs the verifier on the first cores this process may use, at most cores of them;
  // the copies it forks inherit the affinity, so the search runs on those cores alone.
  RunResult VerifyOnCores(const std::filesystem::path& assets, const std::filesystem::path& out, int cores) const {
    cpu_set_t all;
    CPU_ZERO(&all);
    EXPECT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < cores; ++cpu)
      if (CPU_ISSET(cpu, &all)) {
        CPU_SET(cpu, &some);
        ++kept;
      }
    EXPECT_EQ(sched_setaffinity(0, sizeof(some), &some), 0);
    std::filesystem::create_directories(out);
    RunResult r = Run({"--verify-levels", "--assets", assets.string(), "--report", (out / "levels.json").string()});
    EXPECT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    return r;
  }
  // Plays a replay from a fresh store at level and returns the report.
  nlohmann::json PlayAtLevel(int level, const std::filesystem::path& replay, std::vector<std::string> extra = {}) {
    std::filesystem::remove(File("prefs.sqlite"));
    {
      engine::PrefsStore store(File("prefs.sqlite"));
      store.SetInt("Level", level);
    }
    extra.insert(extra.end(), {"--replay", replay.string(), "--report", PathOf("report.json")});
    const RunResult r = RunHeadless(REPLAY_FRAMES, extra);
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadJson(File("report.json"));
  }
  // The committed winning replay of the level named name, whatever its place in the list.
  static std::filesystem::path CommittedReplayOf(const std::string& name) {
    const std::regex file("level\\d\\d-" + name + "\\.json");
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(WINGLINE_TEST_DATA_DIR) + "/app/replays/levels"))
      if (std::regex_match(entry.path().filename().string(), file)) return entry.path();
    throw std::runtime_error("no committed replay of " + name);
  }
  // The stars of the report's win, 0 without one.
  static int StarsWon(const nlohmann::json& report) {
    for (const auto& event : report["events"])
      if (event["type"] == "win") return event["stars"].get<int>();
    return 0;
  }
};

// The schedules found by the verifier, committed as tests/app/replays/levels/levelNN-NAME.json,
// and its three-star schedules, committed as levelNN-NAME-3stars.json.
TEST_F(LevelVerifierTest, EveryLevelReplaysToItsWin) {
  nlohmann::json scene = Scene(WINGLINE_ASSETS_DIR);
  const std::size_t levels = GameManagerFields(scene)["m_templateLevels"].size();
  std::map<int, std::filesystem::path> replays;
  std::map<int, std::filesystem::path> threeStars;
  const std::regex name(R"(level(\d\d)-\w+(-3stars)?\.json)");
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(WINGLINE_TEST_DATA_DIR) + "/app/replays/levels")) {
    std::smatch match;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, match, name))
      (match[2].matched ? threeStars : replays)[std::stoi(match[1])] = entry.path();
  }
  for (std::size_t level = 0; level < levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(replays.count(static_cast<int>(level))) << "no winning replay";
    const nlohmann::json report = PlayAtLevel(static_cast<int>(level), replays[static_cast<int>(level)]);
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_EQ(report["level"], level);
    EXPECT_EQ(report["prefs"]["Level"], (level + 1) % levels) << "the win leads to the next level";
  }
  EXPECT_EQ(replays.size(), levels) << "a replay for a level the scene does not have";
  for (const auto& [level, replay] : threeStars) {
    SCOPED_TRACE(replay.filename().string());
    ASSERT_LT(static_cast<std::size_t>(level), levels) << "a three-star replay for a level the scene does not have";
    const nlohmann::json report = PlayAtLevel(level, replay);
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_EQ(StarsWon(report), 3);
  }
}

// The verifier reads every level's file, so a malformed one that no fresh game plays
// cannot ship: the run ends with status 2 naming the file.
TEST_F(LevelVerifierTest, AMalformedLevelFileEndsTheVerificationNamingIt) {
  const std::filesystem::path assets = File("assets");
  std::filesystem::copy(WINGLINE_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  const std::filesystem::path night = assets / "templates" / "levels" / "NightCanyon.json";
  std::ofstream(night) << R"({"objects": [{"name": "NightCanyon", "position": [0, 0]}]})";
  const RunResult r = Run({"--verify-levels", "--assets", assets.string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(night.string() + ": object 'NightCanyon': expected a position [x, y, z], got an array of 2"),
            std::string::npos)
      << r.err;
}

// The search of a level flies its copies side by side, yet finds the same schedules on
// one core as on all of them: the win committed for that level, and the same win with
// every star. UnderTheArch's first win misses its ring, so its search goes on for three
// stars; LandingBase is given a ring behind the plane's start, which no flight can pass,
// so its search for three stars fails at once, and the run still succeeds.
TEST_F(LevelVerifierTest, FindsTheSameSchedulesOnOneCoreAsOnMany) {
  const std::filesystem::path assets = File("assets");
  std::filesystem::copy(WINGLINE_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  nlohmann::json scene = Scene(assets);
  GameManagerFields(scene)["m_templateLevels"] = {"template:levels/UnderTheArch", "template:levels/LandingBase"};
  std::ofstream(assets / "scenes" / "game.json") << scene.dump();
  const std::filesystem::path baseFile = assets / "templates" / "levels" / "LandingBase.json";
  nlohmann::json base = nlohmann::json::parse(std::ifstream(baseFile));
  base["objects"][0]["children"].push_back(nlohmann::json::parse(R"({"name": "RingBehind", "tag": "Ring",
      "position": [0, 60, -50], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true,
      "size": [11, 11, 2]}}]})"));
  std::ofstream(baseFile) << base.dump();
  const std::string committed = std::string(WINGLINE_TEST_DATA_DIR) + "/app/replays/levels/";
  std::string threeStars;
  for (const int cores : {1, CPU_SETSIZE}) {
    SCOPED_TRACE(std::to_string(cores) + " cores at most");
    const std::filesystem::path out = File("verified-" + std::to_string(cores));
    const RunResult r = VerifyOnCores(assets, out, cores);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(ReadText(out / "level00-UnderTheArch.json"), ReadText(committed + "level00-UnderTheArch.json"));
    EXPECT_EQ(ReadText(out / "level01-LandingBase.json"), ReadText(CommittedReplayOf("LandingBase")));
    if (threeStars.empty()) threeStars = ReadText(out / "level00-UnderTheArch-3stars.json");
    EXPECT_EQ(ReadText(out / "level00-UnderTheArch-3stars.json"), threeStars);
    EXPECT_FALSE(std::filesystem::exists(out / "level01-LandingBase-3stars.json"));
    EXPECT_NE(r.out.find("level 0 UnderTheArch: won with 1 stroke in 15.9 s (4 game copies searched)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("; three stars with 2 strokes in 14.0 s (53 game copies searched), replay " +
                         (out / "level00-UnderTheArch-3stars.json").string()),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("level01-LandingBase.json; NO THREE-STAR WIN among 367 game copies searched"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("every level can be won; 1 of 2 with three stars"), std::string::npos) << r.out;
    const nlohmann::json report = ReadJson(out / "levels.json");
    EXPECT_EQ(report["levels"][0]["threeStars"], true);
    EXPECT_EQ(report["levels"][0]["threeStarsReplay"], (out / "level00-UnderTheArch-3stars.json").string());
    EXPECT_EQ(report["levels"][1]["threeStars"], false);
    EXPECT_EQ(report["levels"][1]["threeStarsReplay"], nullptr);
  }
  // The three-star replay earns them, flown in the level set it was found in.
  const nlohmann::json played =
      PlayAtLevel(0, File("verified-1") / "level00-UnderTheArch-3stars.json", {"--assets", assets.string()});
  EXPECT_EQ(played["outcome"], "won");
  EXPECT_EQ(StarsWon(played), 3);
}

// A report's folder that cannot be made ends the run before any search.
TEST_F(LevelVerifierTest, AReportFolderThatCannotBeMadeEndsTheRunAtOnce) {
  WriteText(File("file"), "in the way");
  const std::string folder = PathOf("file") + "/verified";
  const RunResult r = Run({"--verify-levels", "--report", folder + "/levels.json"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(folder + ": the report's folder cannot be made"), std::string::npos) << r.err;
}

// A scene of two levels: the first flight level, and the beach with its sea raised over
// the plane, which explodes before any stroke.
TEST_F(LevelVerifierTest, FindsAWinningScheduleAndFailsALevelThatCannotBeWon) {
  const std::filesystem::path assets = File("assets");
  std::filesystem::copy(WINGLINE_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  nlohmann::json scene = Scene(assets);
  GameManagerFields(scene)["m_templateLevels"] = {"template:levels/Flight", "template:levels/LandingBeach"};
  std::ofstream(assets / "scenes" / "game.json") << scene.dump();
  const std::filesystem::path beachFile = assets / "templates" / "levels" / "LandingBeach.json";
  nlohmann::json beach = nlohmann::json::parse(std::ifstream(beachFile));
  for (auto& child : beach["objects"][0]["children"])
    if (child["name"] == "Water") child["position"][1] = 60;
  std::ofstream(beachFile) << beach.dump();

  // The report's folder is made for it.
  const std::filesystem::path out = File("verified/today");
  const RunResult r = Run({"--verify-levels", "--assets", assets.string(), "--report", (out / "levels.json").string()});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_NE(r.out.find("level 1 LandingBeach: NOT WINNABLE"), std::string::npos) << r.out;

  const nlohmann::json report = ReadJson(out / "levels.json");
  ASSERT_EQ(report["levels"].size(), 2u);
  const nlohmann::json& won = report["levels"][0];
  EXPECT_EQ(won["index"], 0);
  EXPECT_EQ(won["name"], "Flight");
  EXPECT_EQ(won["winnable"], true);
  EXPECT_GE(won["strokes"].get<int>(), 1);
  EXPECT_GT(won["seconds"].get<double>(), 0.0);
  EXPECT_EQ(won["replay"], (out / "level00-Flight.json").string());
  EXPECT_EQ(won["threeStars"], true);
  EXPECT_EQ(won["threeStarsReplay"], (out / "level00-Flight-3stars.json").string());
  // Of the grid's 776 schedules some win, and one stroke of 760 units alone does: no
  // stroke after the first five seconds is needed, so the level does not steer.
  EXPECT_GT(won["forgiveness"].get<double>(), 0.0);
  EXPECT_LT(won["forgiveness"].get<double>(), 1.0);
  EXPECT_EQ(won["steering"], false);
  const nlohmann::json lost = report["levels"][1];
  EXPECT_EQ(lost, nlohmann::json::parse(
                      R"({"index": 1, "name": "LandingBeach", "winnable": false, "strokes": null, "seconds": null,
              "forgiveness": 0.0, "steering": true, "replay": null, "threeStars": false,
              "threeStarsReplay": null})"));
  EXPECT_FALSE(std::filesystem::exists(out / "level01-LandingBeach.json"));

  // The replay written wins the level with the strokes reported, in the seconds reported.
  const nlohmann::json played = PlayAtLevel(0, won["replay"].get<std::string>(), {"--assets", assets.string()});
  EXPECT_EQ(played["outcome"], "won");
  std::vector<long> strokes;
  long win = 0;
  for (const auto& event : played["events"]) {
    if (event["type"] == "stroke") strokes.push_back(event["frame"].get<long>());
    if (event["type"] == "win") win = event["frame"].get<long>();
  }
  ASSERT_EQ(strokes.size(), won["strokes"].get<std::size_t>());
  EXPECT_NEAR(static_cast<double>(win - strokes.front()) / engine::Time::kSteadyFrameRate, won["seconds"].get<double>(),
              0.1);
}

}  // namespace
}  // namespace app_tests
