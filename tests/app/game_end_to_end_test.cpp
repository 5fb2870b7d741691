// Whole attempts at the real game scene, played headless from the stroke schedules in
// tests/app/replays and from schedules made here: wins, losses and landings, and that
// an attempt keeps the one outcome it had first. Each reads the run report: outcome,
// stored progress, events.
#include <algorithm>
#include <cmath>
#include <fstream>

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
  // A replay of straight strokes along the bottom of the pad, each {frame, length in
  // canvas units}, on a screen of width x height pixels (540 x 960 by default: two units
  // a pixel). The canvas scales by the geometric mean of the screen's ratios to its
  // 1080 x 1920 reference; where the pad lies on that screen, a first frame tells.
  struct Stroke {
    long frame;
    float units;
  };
  struct Screen {
    int width;
    int height;
  };
  std::string StrokeReplay(const std::string& name, const std::vector<Stroke>& strokes, Screen screen = {540, 960}) {
    const float pixelsPerUnit =
        std::sqrt(static_cast<float>(screen.width) / 1080.0f * static_cast<float>(screen.height) / 1920.0f);
    nlohmann::json replay = {
        {"version", 1}, {"screen", {screen.width, screen.height}}, {"pointer", nlohmann::json::array()}};
    std::ofstream(File(name)) << replay.dump();
    const RunResult probe =
        RunHeadless(1, {"--replay", PathOf(name), "--prefs", PathOf("probe.sqlite"), "--report", PathOf("pad.json")});
    EXPECT_EQ(probe.status, 0) << probe.err;
    const nlohmann::json pad = ReadJson(File("pad.json"))["pad"];
    const float x = pad["x0"].get<float>() + 20.0f * pixelsPerUnit;
    const float y = pad["y0"].get<float>() + 20.0f * pixelsPerUnit;
    for (const Stroke& s : strokes) {
      const float end = x + s.units * pixelsPerUnit;
      replay["pointer"].push_back({s.frame, x, y, 1});
      replay["pointer"].push_back({s.frame + 1, end, y, 1});
      replay["pointer"].push_back({s.frame + 2, end, y, 0});
    }
    std::ofstream(File(name)) << replay.dump();
    return PathOf(name);
  }
  nlohmann::json PlayFile(const std::string& replay, int frames) {
    const RunResult r = RunHeadless(frames, {"--replay", replay, "--report", PathOf("report.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadJson(File("report.json"));
  }
  static void StoreLevel(const std::filesystem::path& prefs, int level) {
    engine::PrefsStore store(prefs);
    store.SetInt("Level", level);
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
  StoreLevel(File("prefs.sqlite"), FLIGHT_LEVEL);
  const nlohmann::json report = Play("flight_climb_then_level_to_the_finish", 1100);
  EXPECT_EQ(report["outcome"], "won");
  EXPECT_EQ(report["level"], FLIGHT_LEVEL);
  EXPECT_EQ(report["levelLabel"], "Level 1");
  EXPECT_EQ(report["prefs"], nlohmann::json::parse(R"({"Level": 2, "TextLevel": 2, "Plane": 0})"));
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
  EXPECT_EQ(after["level"], FLIGHT_LEVEL + 1);
  EXPECT_EQ(after["levelLabel"], "Level 2");
  EXPECT_EQ(after["outcome"], "playing");
}

TEST_F(GameEndToEndTest, DivingIntoTheWaterLosesAndKeepsTheProgress) {
  StoreLevel(File("prefs.sqlite"), FLIGHT_LEVEL);
  const nlohmann::json report = Play("flight_dive_into_the_water", 240);
  EXPECT_EQ(report["outcome"], "lost");
  EXPECT_EQ(report["prefs"], nlohmann::json::parse(R"({"Level": 1, "TextLevel": 1, "Plane": 0})"));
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
  StoreLevel(File("prefs.sqlite"), BEACH_LEVEL);
  const nlohmann::json report = Play("beach_glide_onto_the_strip", 1400);
  EXPECT_EQ(report["outcome"], "won");
  EXPECT_EQ(report["level"], BEACH_LEVEL);
  EXPECT_EQ(report["prefs"], nlohmann::json::parse(R"({"Level": 3, "TextLevel": 2, "Plane": 0})"));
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

// A crash ends the attempt: the plane that hit the first sea stack neither flies on to
// the finish nor meets anything else, however long the run goes on.
TEST_F(GameEndToEndTest, ACrashEndsTheAttemptForGood) {
  StoreLevel(File("prefs.sqlite"), FLIGHT_LEVEL);
  const nlohmann::json report = PlayFile(StrokeReplay("crash.json", {{10, 614}}), 2400);
  EXPECT_EQ(report["outcome"], "lost");
  EXPECT_EQ(report["prefs"], nlohmann::json::parse(R"({"Level": 1, "TextLevel": 1, "Plane": 0})"));
  const auto explosions = Events(report, "explosion");
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_EQ(explosions[0]["effect"], 1) << "a rock";
  EXPECT_EQ(Events(report, "gameOver").size(), 1u);
  EXPECT_TRUE(Events(report, "win").empty());
  EXPECT_EQ(Tags(report).back(), "Rock") << "nothing is met after the crash";
  EXPECT_LT(report["plane"]["position"][2].get<float>(), 240.0f) << "the plane stopped where it crashed";
  EXPECT_EQ(report["plane"]["speed"], 0.0);
}

// A win ends the attempt: the plane flies on past the finish into the level's wall,
// and the wall no longer loses the attempt.
TEST_F(GameEndToEndTest, AWinIsNotLostAfterwards) {
  StoreLevel(File("prefs.sqlite"), FLIGHT_LEVEL);
  const nlohmann::json report = Play("flight_climb_then_level_to_the_finish", 2400);
  EXPECT_EQ(report["outcome"], "won");
  EXPECT_EQ(report["prefs"], nlohmann::json::parse(R"({"Level": 2, "TextLevel": 2, "Plane": 0})"));
  const std::vector<std::string> tags = Tags(report);
  EXPECT_NE(std::find(tags.begin(), tags.end(), "wall"), tags.end()) << "the plane reached the wall";
  EXPECT_EQ(Events(report, "win").size(), 1u);
  EXPECT_TRUE(Events(report, "gameOver").empty());
}

// Crossing the thin finish nose-up: levelling the plane at once moves its box out of
// the volume and back in, and the level is still won once.
TEST_F(GameEndToEndTest, TheFinishCrossedNoseUpWinsOnce) {
  StoreLevel(File("prefs.sqlite"), FLIGHT_LEVEL);
  const nlohmann::json report = PlayFile(StrokeReplay("nose-up.json", {{10, 769}, {560, 615}, {1020, 900}}), 1300);
  std::vector<long> finishEnters;
  for (const auto& event : Events(report, "triggerEnter"))
    if (event["tag"] == "Finish") finishEnters.push_back(event["frame"].get<long>());
  ASSERT_EQ(finishEnters.size(), 2u) << "the plane entered the finish twice";
  EXPECT_EQ(Events(report, "win").size(), 1u);
  EXPECT_EQ(report["outcome"], "won");
  EXPECT_EQ(report["prefs"], nlohmann::json::parse(R"({"Level": 2, "TextLevel": 2, "Plane": 0})"))
      << "one level further, not two";

  // Nose up when it first entered.
  std::filesystem::remove(File("prefs.sqlite"));
  StoreLevel(File("prefs.sqlite"), FLIGHT_LEVEL);
  const nlohmann::json before = PlayFile(File("nose-up.json").string(), static_cast<int>(finishEnters[0]));
  EXPECT_LT(before["plane"]["pitch"].get<float>(), -15.0f);
}

// A tap on the pad is no stroke: the next stroke measures only itself.
TEST_F(GameEndToEndTest, ATapThenAStrokeMeasuresOnlyTheStroke) {
  const std::string replay = PathOf("tap.json");
  std::ofstream(replay) << R"({"version": 1, "screen": [540, 960], "pointer": [
    [10, 300, 200, 1], [11, 300, 200, 0], [20, 20, 20, 1], [21, 70, 20, 1], [22, 70, 20, 0]]})";
  const nlohmann::json report = PlayFile(replay, 30);
  const auto strokes = Events(report, "stroke");
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0]["length"], 100.0);
  EXPECT_EQ(strokes[0]["points"], 2);
}

// One gesture, two screens of the same shape: the same stroke length and the same flight.
TEST_F(GameEndToEndTest, TheSameGestureFliesTheSameOnEveryScreenSize) {
  const nlohmann::json small = PlayFile(StrokeReplay("small.json", {{10, 614}}), 240);
  std::filesystem::remove(File("prefs.sqlite"));
  const nlohmann::json large = PlayFile(StrokeReplay("large.json", {{10, 614}}, {1080, 1920}), 240);
  ASSERT_EQ(Events(small, "stroke").size(), 1u);
  EXPECT_EQ(Events(small, "stroke")[0]["length"], 614.0);
  EXPECT_EQ(Events(large, "stroke"), Events(small, "stroke"));
  nlohmann::json largePlane = large["plane"];
  nlohmann::json smallPlane = small["plane"];
  for (int axis : {0, 1})
    EXPECT_NEAR(largePlane["screen"][axis].get<float>(), 2.0f * smallPlane["screen"][axis].get<float>(), 0.01f)
        << "seen at the same place of the screen";
  largePlane.erase("screen");
  smallPlane.erase("screen");
  EXPECT_EQ(largePlane, smallPlane);
  EXPECT_EQ(large["outcome"], small["outcome"]);
}

// A landing level whose strip the plane flew over is lost about a second after the
// strip's far end, at the level's wall, not when the plane has crossed half the map.
TEST_F(GameEndToEndTest, AMissedStripLosesTheLandingLevelSoonAfterIt) {
  constexpr float STRIP_END_Z = 770.0f;  // the beach strip's far end
  StoreLevel(File("prefs.sqlite"), BEACH_LEVEL);
  const std::string replay = StrokeReplay("over.json", {{10, 1000}});
  const nlohmann::json report = PlayFile(replay, 3000);
  EXPECT_EQ(report["outcome"], "lost");
  const auto losses = Events(report, "gameOver");
  ASSERT_EQ(losses.size(), 1u);
  EXPECT_EQ(Events(report, "triggerEnter")[0]["tag"], "wall");

  std::filesystem::remove(File("prefs.sqlite"));
  StoreLevel(File("prefs.sqlite"), BEACH_LEVEL);
  const nlohmann::json earlier = PlayFile(replay, static_cast<int>(losses[0]["frame"].get<long>()) - 3 * 60);
  EXPECT_LT(earlier["plane"]["position"][2].get<float>(), STRIP_END_Z) << "three seconds before, still over the strip";
}

// A stored level that names no level object plays the first and its win leads to the
// second; the shown number stops at the largest integer instead of overflowing.
TEST_F(GameEndToEndTest, WinsFromStoredValuesOutOfRangeStoreSoundProgress) {
  {
    engine::PrefsStore store(File("prefs.sqlite"));
    store.SetInt("Level", 57);
    store.SetInt("TextLevel", 2147483647);
  }
  const nlohmann::json report = Play("levels/level00-UnderTheArch", 1100);
  EXPECT_EQ(report["outcome"], "won");
  EXPECT_EQ(report["prefs"], nlohmann::json::parse(R"({"Level": 1, "TextLevel": 2147483647, "Plane": 0})"));
}

// What the player sees: on portrait screens of three shapes and in a landscape window,
// the plane is on screen above the drawing pad from the first frame to the end of the
// attempt, through both winning flights and through a dive to the sea and a steep
// climb out of it just above the water (the camera closes in rather than sink).
TEST_F(GameEndToEndTest, ThePlaneStaysInViewAboveThePadThroughWholeFlights) {
  struct Flight {
    const char* name;
    int level;
    std::vector<Stroke> strokes;
    int frames;
    long sampleEvery;
  };
  const Flight flights[] = {{"climb to the finish", FLIGHT_LEVEL, {{10, 769}, {560, 615}}, 1100, 150},
                            {"beach landing", BEACH_LEVEL, {{10, 496}}, 1400, 150},
                            {"dive and climb out", FLIGHT_LEVEL, {{10, 40}, {125, 1000}}, 600, 20}};
  const Screen screens[] = {{540, 960}, {1080, 1920}, {540, 1170}, {960, 540}};
  for (const Flight& flight : flights) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE(testing::Message() << flight.name << " on " << screen.width << " x " << screen.height);
      const std::string replay = StrokeReplay("view.json", flight.strokes, screen);
      std::filesystem::remove(File("prefs.sqlite"));
      StoreLevel(File("prefs.sqlite"), flight.level);
      const nlohmann::json whole = PlayFile(replay, flight.frames);
      ASSERT_NE(whole["outcome"], "playing");
      // The attempt ends at its win or its loss; the camera is let go there.
      const std::string end = whole["outcome"] == "won" ? "win" : "gameOver";
      const long lastFrame = Events(whole, end).at(0)["frame"].get<long>();
      for (long frame = 0;; frame = std::min(frame + flight.sampleEvery, lastFrame)) {
        std::filesystem::remove(File("prefs.sqlite"));
        StoreLevel(File("prefs.sqlite"), flight.level);
        const nlohmann::json report = PlayFile(replay, static_cast<int>(frame) + 1);
        const nlohmann::json& seen = report["plane"]["screen"];
        EXPECT_GT(seen[0].get<float>(), 0.0f) << "frame " << frame;
        EXPECT_LT(seen[0].get<float>(), static_cast<float>(screen.width)) << "frame " << frame;
        EXPECT_GT(seen[1].get<float>(), report["pad"]["y1"].get<float>()) << "frame " << frame;
        EXPECT_LT(seen[1].get<float>(), static_cast<float>(screen.height)) << "frame " << frame;
        if (frame == lastFrame) break;
      }
    }
  }
}

}  // namespace
}  // namespace app_tests
