// Whole attempts at the real game scene, played headless from the stroke schedules in
// tests/app/replays: a win on the flight level, a dive into its water, and a landing
// on the beach level. Each reads the run report: outcome, stored progress, events.
#include "app/wingline_fixture.h"
#include "engine/core/prefs.h"

namespace app_tests {
namespace {

class GameEndToEndTest : public WinglineTest {
 protected:
  // Plays frames frames of a replay and returns the report.
  nlohmann::json Play(const std::string& replay, int frames) {
    const RunResult r = RunHeadless(frames, {"--replay", TestReplay(replay), "--report", PathOf("report.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadJson(File("report.json"));
  }
  static std::vector<nlohmann::json> Events(const nlohmann::json& report, const std::string& type) {
    std::vector<nlohmann::json> found;
    for (const auto& event : report["events"])
      if (event["type"] == type) found.push_back(event);
    return found;
  }
  static std::vector<std::string> Tags(const nlohmann::json& report) {
    std::vector<std::string> tags;
    for (const auto& event : Events(report, "triggerEnter")) tags.push_back(event["tag"]);
    return tags;
  }
};

TEST_F(GameEndToEndTest, ClimbingOverTheRocksAndLevellingOffWinsTheFlightLevel) {
  const nlohmann::json report = Play("level0_climb_then_level_to_the_finish", 1100);
  EXPECT_EQ(report["outcome"], "won");
  EXPECT_EQ(report["level"], 0);
  EXPECT_EQ(report["levelLabel"], "Level 1");
  EXPECT_EQ(report["prefs"], nlohmann::json::parse(R"({"Level": 1, "TextLevel": 2, "Plane": 0})"));
  const auto strokes = Events(report, "stroke");
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[0]["length"], 769.0);
  EXPECT_EQ(strokes[1]["length"], 615.0);
  EXPECT_EQ(Events(report, "start").size(), 1u) << "only the first stroke starts the game";
  EXPECT_EQ(Tags(report), std::vector<std::string>{"Finish"}) << "nothing touched on the way";
  const auto wins = Events(report, "win");
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_EQ(wins[0]["frame"], Events(report, "triggerEnter")[0]["frame"]);
  EXPECT_TRUE(Events(report, "gameOver").empty());
  EXPECT_FLOAT_EQ(report["plane"]["targetPitch"].get<float>(), 0.0f) << "the finish levels the plane";

  // The next start plays the next level under the next number.
  const RunResult next = RunHeadless(1, {"--report", PathOf("next.json")});
  ASSERT_EQ(next.status, 0) << next.err;
  const nlohmann::json after = ReadJson(File("next.json"));
  EXPECT_EQ(after["level"], 1);
  EXPECT_EQ(after["levelLabel"], "Level 2");
  EXPECT_EQ(after["outcome"], "playing");
}

TEST_F(GameEndToEndTest, DivingIntoTheWaterLosesAndKeepsTheProgress) {
  const nlohmann::json report = Play("level0_dive_into_the_water", 240);
  EXPECT_EQ(report["outcome"], "lost");
  EXPECT_EQ(report["prefs"], nlohmann::json::parse(R"({"Level": 0, "TextLevel": 1, "Plane": 0})"));
  ASSERT_FALSE(Tags(report).empty());
  EXPECT_EQ(Tags(report)[0], "Water");
  const auto explosions = Events(report, "explosion");
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_EQ(explosions[0]["effect"], 0);
  EXPECT_EQ(Events(report, "gameOver").size(), 1u);
  EXPECT_TRUE(Events(report, "win").empty());
  EXPECT_GT(report["plane"]["pitch"].get<float>(), 30.0f) << "nose well down";
}

TEST_F(GameEndToEndTest, GlidingOntoTheBeachStripLandsAndLetsSevenPassengersOut) {
  {
    engine::PrefsStore store(File("prefs.sqlite"));
    store.SetInt("Level", 1);
  }
  const nlohmann::json report = Play("level1_glide_onto_the_beach_strip", 1400);
  EXPECT_EQ(report["outcome"], "won");
  EXPECT_EQ(report["level"], 1);
  EXPECT_EQ(report["prefs"], nlohmann::json::parse(R"({"Level": 2, "TextLevel": 2, "Plane": 0})"));
  const std::vector<std::string> tags = Tags(report);
  ASSERT_FALSE(tags.empty());
  EXPECT_EQ(tags.back(), "LandingStrip");
  EXPECT_TRUE(Events(report, "explosion").empty());
  EXPECT_TRUE(Events(report, "gameOver").empty());
  const auto wins = Events(report, "win");
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_GT(wins[0]["frame"].get<long>(), Events(report, "triggerEnter").back()["frame"].get<long>())
      << "the win comes when the braking has stopped the plane";
  const auto passengers = Events(report, "passenger");
  ASSERT_EQ(passengers.size(), 7u);
  for (std::size_t i = 0; i < passengers.size(); ++i) {
    EXPECT_EQ(passengers[i]["count"], i + 1);
    EXPECT_EQ(passengers[i]["frame"].get<long>() - wins[0]["frame"].get<long>(), static_cast<long>(30 * i))
        << "one every half second";
  }
  EXPECT_EQ(report["plane"]["speed"], 0.0);
}

}  // namespace
}  // namespace app_tests
