// The game manager's level flow on the real scene: what a load shows, what wins and
// losses store, the buttons, and a reload that starts everything over but the
// preferences.
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/render/camera_rig.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "flow_game_scene.h"
#include "game/flight/run_report.h"
#include "game/flow/level_select.h"
#include "support/other_connection.h"

namespace flow_testing {
namespace {

using engine::Prefs;

// Adds nothing to the shared fixture and exists to give these tests a suite name of their own.
class ProgressTest : public GameSceneTest {};

// Nothing is stored before the load, so this pins what missing keys mean: index 0 for both the
// level and the plane, and number 1 for the labels.
TEST_F(ProgressTest, FreshInstallShowsTheFirstLevelAsLevelOneWithTheFirstPlane) {
  LoadGame();
  EXPECT_EQ(ShownLevel(), 0);
  // The load itself writes the displayed number, while the level and plane keys stay absent.
  // Reading a default must not store it, or the two HasKey checks below fail.
  EXPECT_EQ(Prefs::GetInt("TextLevel"), 1);
  EXPECT_FALSE(Prefs::HasKey("Level"));
  EXPECT_FALSE(Prefs::HasKey("Plane"));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Level 1", "Level 1", "Level 1"}));
  EXPECT_TRUE(Object("World/Airplane/TwoEngine").ActiveSelf());
  EXPECT_FALSE(Object("World/Airplane/OneEngine01").ActiveSelf());
  EXPECT_EQ(Game().Plane().Get(), &Object("World/Airplane/TwoEngine"));
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  // Panels as the flow expects them at load.
  EXPECT_TRUE(Object("Canvas/PanelStart").ActiveSelf());
  for (const char* hidden : {"Canvas/PanelLose", "Canvas/PanelWin", "Canvas/RestartButton", "Canvas/PanelStart/Hint"})
    EXPECT_FALSE(Object(hidden).ActiveSelf()) << hidden;
  EXPECT_FALSE(Game().MStartGame);
  EXPECT_FALSE(Game().MGameOver);
  EXPECT_FALSE(Game().MLanding);
  // The streamed message is evaluated just when the expectation fails, and then the list has an
  // entry, so front() is valid there.
  EXPECT_TRUE(log_->Messages().empty()) << log_->Messages().front();
}

// Level index, plane index and displayed number are three independent keys. The cases mix the
// first two and hold the number at 7, so a label derived from the level index would fail. Each
// case overwrites all three keys, which is why the preferences need no clearing between loads.
TEST_F(ProgressTest, StoredProgressPicksTheLevelThePlaneAndTheLandingMode) {
  struct Case {
    int level;
    int plane;
    const char* planePath;
    bool landing;
  };
  const Case cases[] = {
      // A level object that carries LandingLevel is a landing level, any other one flies.
      {0, 1, "World/Airplane/OneEngine01", false},
      {1, 0, "World/Airplane/TwoEngine", false},
      {2, 1, "World/Airplane/OneEngine01", true},
      {LevelIndex("LandingBase"), 0, "World/Airplane/TwoEngine", true},
      {LevelIndex("FlightCanyon"), 0, "World/Airplane/TwoEngine", false},
      {LevelIndex("NightCanyon"), 1, "World/Airplane/OneEngine01", false},
      {LevelIndex("LandingIsland"), 0, "World/Airplane/TwoEngine", true},
      {LevelIndex("GlacierLanding"), 1, "World/Airplane/OneEngine01", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Prefs::SetInt("Level", c.level);
    Prefs::SetInt("Plane", c.plane);
    Prefs::SetInt("TextLevel", 7);
    LoadGame();
    EXPECT_EQ(ShownLevel(), c.level);
    EXPECT_EQ(Game().Plane().Get(), &Object(c.planePath));
    EXPECT_EQ(Object("World/Airplane/TwoEngine").ActiveSelf(), c.plane == 0);
    EXPECT_EQ(Object("World/Airplane/OneEngine01").ActiveSelf(), c.plane == 1);
    EXPECT_EQ(Game().MLanding, c.landing);
    EXPECT_EQ(Object("Canvas/PanelStart/Hint").ActiveSelf(), c.landing);
    EXPECT_EQ(Labels()[0], "Level 7");
    EXPECT_EQ(Prefs::GetInt("TextLevel"), 7);
  }
  // Scene characters introduce themselves at information level; nothing may warn.
  for (const auto& entry : log_->Entries()) EXPECT_EQ(entry.level, engine::LogLevel::Info) << entry.message;
}

// A bad index falls back for this load without being rewritten: the stored value must read back
// unchanged after the scene has run.
TEST_F(ProgressTest, StoredIndexOutsideTheSceneFliesIndexZeroWarnsAndKeepsTheValue) {
  struct Case {
    const char* key;
    int value;
  };
  // LEVEL_COUNT is the first index past the last level, and 2 the first past the two plane models.
  // The negative values and the very large one test both ends of the range well away from its
  // edges.
  const Case cases[] = {{"Level", LEVEL_COUNT}, {"Level", -1}, {"Level", 2000000000}, {"Plane", 2}, {"Plane", -3}};
  for (const Case& c : cases) {
    const std::string what = std::string("stored \"") + c.key + "\" = " + std::to_string(c.value);
    SCOPED_TRACE(what);
    // Without this the bad value of the previous case would remain under the other key, and a
    // \"Plane\" case would log a second warning about \"Level\".
    Prefs::DeleteAll();
    Prefs::SetInt(c.key, c.value);
    log_->Clear();
    LoadGame();
    RunFrames(5);
    EXPECT_EQ(ShownLevel(), 0);
    EXPECT_EQ(Game().Plane().Get(), &Object("World/Airplane/TwoEngine"));
    EXPECT_FALSE(Object("World/Airplane/OneEngine01").ActiveSelf());
    EXPECT_FALSE(Game().MLanding);
    EXPECT_FALSE(Object("Canvas/PanelStart/Hint").ActiveSelf());
    EXPECT_EQ(Prefs::GetInt(c.key), c.value);
    const auto entries = log_->Entries();
    // Exactly one entry after the load and five more frames: the fallback is reported where the
    // index is read, not again on each frame.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::Warning);
    EXPECT_NE(entries[0].message.find(what), std::string::npos) << entries[0].message;
    EXPECT_NE(entries[0].context.find("GameManager"), std::string::npos);
  }
}

// Stored progress that no game could have written is reported once, by key, however
// often the scene loads, and play goes on from the key's default.
TEST_F(ProgressTest, StoredProgressThatCannotBeUsedIsReportedOnceAndDefaulted) {
  // The value is stored through a function because the cases write different types, text or
  // integer, under a key. An empty warning means that the case expects a silent log.
  struct Case {
    const char* key;
    std::function<void()> store;
    const char* warning;
    int textAfterWin;
  };
  const Case cases[] = {
      {"Level", [] { Prefs::SetString("Level", "2"); }, "stored \"Level\" is a text, not an integer", 2},
      {"TextLevel", [] { Prefs::SetInt("TextLevel", -5); }, "stored \"TextLevel\" = -5 is below 0; reading 0", 2},
      {"TextLevel", [] { Prefs::SetString("TextLevel", "7"); }, "stored \"TextLevel\" is a text, not an integer", 2},
      {"PlanesUnlocked", [] { Prefs::SetInt("PlanesUnlocked", 0); }, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    Prefs::DeleteAll();
    c.store();
    log_->Clear();
    LoadGame();
    RunFrames(2);
    EXPECT_EQ(ShownLevel(), 0);
    EXPECT_FALSE(Game().MLanding);
    EXPECT_EQ(Labels()[0], "Level 1");
    EXPECT_EQ(RunReport::Build(0)["levelLabel"], "Level 1");
    EXPECT_EQ(RunReport::Build(0)["level"], 0);
    // This brings the scene up a second time with the bad value's case still running, so the
    // single message expected below shows that the report is not repeated per load. Game() is
    // called afresh afterwards because a reload replaces the manager.
    Game().Restart();
    RunFrames(2);
    Game().Win();
    EXPECT_EQ(Prefs::GetInt("TextLevel"), c.textAfterWin);
    EXPECT_EQ(Prefs::GetInt("Level"), 1);
    const auto messages = log_->Messages();
    // A plane count of 0 is out of range too, but winning level 0 does not read that key, so
    // nothing may be logged. The case ends here because the checks below need a message.
    if (*c.warning == '\0') {
      EXPECT_TRUE(messages.empty()) << messages.front() << ": not read before the last level is won";
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << messages.back();
    EXPECT_NE(messages[0].find(c.warning), std::string::npos) << messages[0];
  }
}

// The last level's win reads the count of plane models opened; one below 1 is reported
// and counts as 1, so the second model opens.
TEST_F(ProgressTest, APlaneCountBelowOneIsReportedAndCountsAsOne) {
  // The count reads as 1 instead of -3, and the win adds one: 2 is stored as the count and the
  // plane index becomes 1, the second model. Adding to the raw value would have stored -2.
  Prefs::SetInt("PlanesUnlocked", -3);
  LoadGameAt(LEVEL_COUNT - 1);
  // Cleared after the load, so the one message counted below can come from nothing but the win.
  log_->Clear();
  Game().Win();
  EXPECT_EQ(Prefs::GetInt("PlanesUnlocked"), 2);
  EXPECT_EQ(Prefs::GetInt("Plane"), 1);
  const auto messages = log_->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("stored \"PlanesUnlocked\" = -3 is below 1; reading 1 instead"), std::string::npos)
      << messages[0];
}

// The stored level is an index that wraps, the displayed number is not. After the last win the
// index is back at 0 while the number is LEVEL_COUNT + 1, so a second round does not start again
// at \"Level 1\".
TEST_F(ProgressTest, WinsAdvanceThroughEveryLevelAndWrapWhileTheNumberCountsOn) {
  LoadGame();
  for (int win = 1; win <= LEVEL_COUNT; ++win) {
    SCOPED_TRACE("win " + std::to_string(win));
    Game().Win();
    EXPECT_TRUE(Object("Canvas/PanelWin").ActiveSelf());
    // The labels keep the number of the level just won until the next load.
    EXPECT_EQ(Labels(), std::vector<std::string>(3, "Level " + std::to_string(win)));
    EXPECT_EQ(Prefs::GetInt("TextLevel"), win + 1);
    EXPECT_EQ(Prefs::GetInt("Level"), win % LEVEL_COUNT);
    TapToReload("Canvas/PanelWin/ContinueButton");
    EXPECT_EQ(ShownLevel(), win % LEVEL_COUNT);
    EXPECT_EQ(Labels(), std::vector<std::string>(3, "Level " + std::to_string(win + 1)));
  }
  EXPECT_EQ(Prefs::GetInt("Level"), 0);
  EXPECT_EQ(Prefs::GetInt("TextLevel"), LEVEL_COUNT + 1);
  // One load at the start and one for each Continue tap.
  EXPECT_EQ(Events("sceneLoad"), LEVEL_COUNT + 1);
}

// A store that cannot be written does not stop a win half way: the win completes, the
// player is told once that progress cannot be saved and why, and play goes on.
TEST_F(ProgressTest, AWinThatCannotBeSavedCompletesAndSaysSoOnce) {
  // Stored before the second connection takes its lock, as is everything the first load writes.
  // From then on the game can read the store but not change it.
  Prefs::SetInt("TextLevel", 3);
  LoadGame();
  testing_support::OtherConnection other(engine_->GetPrefs().Path(), testing_support::OtherConnection::HOLD_WRITES);
  // Two wins are needed to show that the warning comes once and not per failed save. Each reload
  // returns to level 0 and number 3, the last values that reached the store.
  for (int win = 1; win <= 2; ++win) {
    SCOPED_TRACE("win " + std::to_string(win));
    Game().Win();
    EXPECT_TRUE(Object("Canvas/PanelWin").ActiveSelf());
    EXPECT_FALSE(Object("Canvas/DrawPad/TouchColor").ActiveSelf());
    EXPECT_EQ(Events("win"), win);
    TapToReload("Canvas/PanelWin/ContinueButton");
    EXPECT_EQ(ShownLevel(), 0);
    EXPECT_EQ(Labels()[0], "Level 3");
  }
  EXPECT_EQ(Prefs::GetInt("TextLevel"), 3);
  EXPECT_FALSE(Prefs::HasKey("Level"));
  const auto entries = log_->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, engine::LogLevel::Warning);
  const std::string& message = entries[0].message;
  EXPECT_NE(message.find("progress cannot be saved to '" + engine_->GetPrefs().Path().string() + "'"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("another program keeps it locked"), std::string::npos) << message;

  // Once the store can be written again, the next win is saved.
  other.Close();
  // The two failed wins are not made up for: the number goes from 3 to 4 and the index from 0 to
  // 1, as for a first win. The log still holds its single entry.
  Game().Win();
  EXPECT_EQ(Prefs::GetInt("TextLevel"), 4);
  EXPECT_EQ(Prefs::GetInt("Level"), 1);
  EXPECT_EQ(log_->Entries().size(), 1u);
}

TEST_F(ProgressTest, FlightWinReleasesTheCameraAndLandingWinKeepsIt) {
  for (int level : {FLIGHT_LEVEL, LANDING_LEVEL}) {
    SCOPED_TRACE("level " + std::to_string(level));
    LoadGameAt(level);
    // The reference is taken before the win because a release moves the rig from under the
    // airplane to under World, after which this path no longer finds it.
    engine::SceneObject& camera = Object("World/Airplane/CameraRig");
    Game().Win();
    const bool released = level == FLIGHT_LEVEL;
    EXPECT_EQ(camera.GetTransform().Parent(), released ? &Object("World").GetTransform() : &Airplane());
    EXPECT_EQ(camera.GetComponent<engine::CameraRig>()->Enabled(), !released);
    EXPECT_FALSE(Object("Canvas/DrawPad/TouchColor").ActiveSelf());
    EXPECT_EQ(Game().MStartGame, false);
    EXPECT_EQ(Game().MGameOver, false);
    // A released camera stays where it was while the plane flies on.
    const glm::vec3 before = camera.GetTransform().Position();
    Flight().ChangeFlightAngle(600.0f);
    RunFrames(30);
    // One comparison checks both cases: a released camera must not have moved at all, and one
    // still attached must have moved with the plane.
    EXPECT_EQ(camera.GetTransform().Position() == before, released);
  }
}

TEST_F(ProgressTest, LossShowsTheLosePanelAndReplayKeepsLevelAndNumber) {
  Prefs::SetInt("Level", 2);
  Prefs::SetInt("TextLevel", 6);
  LoadGame();
  Tap("Canvas/PanelStart/StartButton");
  Game().GameOver();
  EXPECT_TRUE(Game().MGameOver);
  EXPECT_TRUE(Object("Canvas/PanelLose").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/PanelWin").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/DrawPad/TouchColor").ActiveSelf());
  // The path itself is part of the check: a loss releases the rig to World as a flight win does,
  // even on a landing level, where a win would keep it on the plane.
  EXPECT_FALSE(Object("World/CameraRig").GetComponent<engine::CameraRig>()->Enabled());
  TapToReload("Canvas/PanelLose/ReplayButton");
  EXPECT_EQ(Prefs::GetInt("Level"), 2);
  EXPECT_EQ(Prefs::GetInt("TextLevel"), 6);
  EXPECT_EQ(ShownLevel(), 2);
  EXPECT_EQ(Labels()[0], "Level 6");
  EXPECT_FALSE(Game().MGameOver);
}

// A landing level is used because the hint shows there, so its disappearance at the start and its
// return after the reload can both be seen.
TEST_F(ProgressTest, StartButtonBeginsPlayAndRestartReloadsAFreshSceneKeepingPreferences) {
  LoadGameAt(LANDING_LEVEL);
  EXPECT_TRUE(Object("Canvas/PanelStart/Hint").ActiveSelf());
  Tap("Canvas/PanelStart/StartButton");
  EXPECT_TRUE(Game().MStartGame);
  EXPECT_FALSE(Object("Canvas/PanelStart").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/PanelStart/Hint").ActiveSelf());
  EXPECT_TRUE(Object("Canvas/RestartButton").ActiveSelf());

  // Some state to lose: a win stored, a crash shown, a cylinder coloured.
  Prefs::SetInt("Plane", 1);
  Game().Explosion(Airplane(), LoseReason::Rock);
  Game().ChangeColorCylinder({0.5f, 0.9f, 0.1f, 0.3f});
  // This handle does not keep the manager alive. It turns false when the old scene is destroyed,
  // which proves that the reload built a new manager and did not reset the old one.
  const engine::Ref<GameManager> before = Game().Self<GameManager>();
  const engine::Color cylinderAtLoad{0.9f, 0.1f, 0.1f, 0.3f};
  TapToReload("Canvas/PanelLose/ReplayButton");

  EXPECT_FALSE(before);
  // A reload counts under both events: one sceneReload, and a second sceneLoad after the first
  // load.
  EXPECT_EQ(Events("sceneReload"), 1);
  EXPECT_EQ(Events("sceneLoad"), 2);
  EXPECT_TRUE(Named("ExplosionRock").empty());
  EXPECT_FALSE(Game().EffectGameOver());
  EXPECT_FALSE(Game().MStartGame);
  EXPECT_TRUE(Object("Canvas/PanelStart").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/PanelLose").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/RestartButton").ActiveSelf());
  EXPECT_TRUE(Object("Canvas/PanelStart/Hint").ActiveSelf());
  EXPECT_EQ(Object("World/Airplane/CameraRig").GetTransform().Parent(), &Airplane());
  EXPECT_EQ(ShownLevel(), LANDING_LEVEL);
  // The plane index stored during play takes effect at this load, so the second model now flies.
  EXPECT_EQ(Game().Plane().Get(), &Object("World/Airplane/OneEngine01"));
  // The material is a shared asset and not part of the scene, so rebuilding the scene alone would
  // leave it in the colour set above. The load has to put the colour back.
  EXPECT_EQ(engine_->Assets().Load<engine::Material>("CylinderZone")->GetColor(), cylinderAtLoad);

  // The restart button reloads during play too.
  Tap("Canvas/PanelStart/StartButton");
  TapToReload("Canvas/RestartButton");
  EXPECT_EQ(Events("sceneReload"), 2);
  EXPECT_TRUE(Object("Canvas/PanelStart").ActiveSelf());
}

TEST_F(ProgressTest, TouchColourIsWhiteByDefaultAndRedAboveTheCeiling) {
  LoadGame();
  const auto image = Object("Canvas/DrawPad/TouchColor").GetComponent<engine::Image>();
  struct Case {
    bool defaultColor;
    engine::Color expected;
  };
  // Red comes first because white is the default: starting with white would pass even if the call
  // did nothing. The last case checks the way back from white.
  for (const Case& c : {Case{false, {1, 0, 0, 1}}, Case{true, {1, 1, 1, 1}}, Case{false, {1, 0, 0, 1}}}) {
    Game().ChangeTouchColor(c.defaultColor);
    EXPECT_EQ(image->GetColor(), c.expected);
  }
  // Through the flight: above 350 the indicator turns red, back below it is white.
  Airplane().SetPosition({0.0f, 351.0f, 0.0f});
  RunFrames(1);
  EXPECT_EQ(image->GetColor(), engine::Color::Red());
  Airplane().SetPosition({0.0f, 200.0f, 0.0f});
  RunFrames(1);
  EXPECT_EQ(image->GetColor(), engine::Color::White());
}

TEST_F(ProgressTest, CylinderZoneTurnsGreenInsideAndRedAfterOnTheSharedMaterial) {
  for (int level : {1, 3, 4}) {
    SCOPED_TRACE("level " + std::to_string(level));
    LoadGameAt(level);
    engine::SceneObject& zone = Volume("Cylinder");
    // The material is held across the zone's two states, so the checks see the shared instance
    // change and would miss a colour set on a private copy.
    const auto material = zone.GetComponent<engine::MeshRenderer>()->SharedMaterial();
    PutPlaneInto(zone);
    EXPECT_EQ(material->GetColor(), (engine::Color{0.5f, 0.9f, 0.1f, 0.3f}));
    // Beyond the box's far top corner, 50 units up and 50 ahead, so that the plane has left the
    // zone's volume.
    Airplane().SetPosition(Bounds(zone).max + glm::vec3(0.0f, 50.0f, 50.0f));
    RunFrames(2);
    EXPECT_EQ(material->GetColor(), (engine::Color{0.9f, 0.1f, 0.1f, 0.3f}));
  }
}

// The level select screen lists the levels reached, each with its best stars, and a
// tap on one plays it under its own number; a stored value that is no number of stars
// shows none.
TEST_F(ProgressTest, TheLevelScreenListsTheLevelsReachedAndPlaysTheOneTapped) {
  // Level index 3 means that four levels are reached. The star stored for index 6 extends this to
  // index 7, the level after a won one, which gives eight buttons.
  Prefs::SetInt("Level", 3);
  // Far from any number the tapped level could have, so the \"Level 2\" expected at the end cannot
  // be left over from this value.
  Prefs::SetInt("TextLevel", 19);
  Prefs::SetInt("Stars.UnderTheArch", 3);
  Prefs::SetInt("Stars.Flight", 2);
  // A bad value on the fourth level; the seventh won once in an earlier round, so the
  // eighth is reached too.
  Prefs::SetInt("Stars." + LevelName(3), 7);
  Prefs::SetInt("Stars." + LevelName(6), 1);
  LoadGame();
  EXPECT_FALSE(Object("Canvas/LevelScreen/PanelLevels").ActiveSelf());
  Tap("Canvas/PanelStart/LevelsButton");
  ASSERT_TRUE(Object("Canvas/LevelScreen/PanelLevels").ActiveSelf());
  std::vector<std::string> labels;
  for (const auto& button : Object("Canvas/LevelScreen").GetComponent<LevelSelect>()->LevelButtons())
    labels.push_back(button->Owner().GetComponentInChildren<engine::Text>()->GetText());
  const std::string none = "\u2606\u2606\u2606";
  // Each label is the level's number, a line break and three stars, filled ones first. The fourth
  // level shows none, because its stored 7 is more than the three stars there are.
  std::vector<std::string> expected = {"1\n\u2605\u2605\u2605", "2\n\u2605\u2605\u2606", "3\n" + none, "4\n" + none};
  for (int level = 5; level <= 8; ++level) expected.push_back(std::to_string(level) + "\n" + none);
  expected[6] = "7\n\u2605\u2606\u2606";
  EXPECT_EQ(labels, expected);

  Tap("Canvas/LevelScreen/PanelLevels/BackButton");
  EXPECT_FALSE(Object("Canvas/LevelScreen/PanelLevels").ActiveSelf());
  Tap("Canvas/PanelStart/LevelsButton");
  const auto& buttons = Object("Canvas/LevelScreen").GetComponent<LevelSelect>()->LevelButtons();
  ASSERT_EQ(buttons.size(), 8u) << "opened again, the same buttons, not twice as many";
  // The position is copied out before the press, so nothing after the tap touches the button list,
  // which belongs to a scene that the tap replaces.
  const glm::vec2 second = buttons[1]->Owner().GetComponent<engine::UIRect>()->GetScreenRect().Center();
  engine_->device.SetPointer(second, true);
  RunFrames(1);
  engine_->device.SetPointer(second, false);
  RunFrames(2);
  EXPECT_EQ(ShownLevel(), FLIGHT_LEVEL);
  // The tap overwrites the stored index 3 with the chosen level's, and the label follows as index
  // 1 plus one.
  EXPECT_EQ(Prefs::GetInt("Level"), FLIGHT_LEVEL);
  EXPECT_EQ(Labels()[0], "Level 2");
  EXPECT_FALSE(Object("Canvas/LevelScreen/PanelLevels").ActiveSelf());
}

}  // namespace
}  // namespace flow_testing
