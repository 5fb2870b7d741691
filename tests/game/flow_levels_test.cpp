// The levels and planes of the real scene as data: what each kind of level holds, the
// plane models' parts, and that every level can be won by drawing wings on the pad.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "flow_game_scene.h"
#include "game/flow/level_lesson.h"
#include "game/flow/level_theme.h"
#include "game/flow/plane_parameters.h"

namespace flow_testing {
namespace {

class LevelsTest : public GameSceneTest {
 protected:
  bool IsLanding(int level) { return Game().IsLandingLevel(level); }
  // The levels whose volumes the steering below knows how to aim at; every level also
  // has a winning replay of the level verifier (tests/app/level_verifier_test.cpp).
  static constexpr int STEERED_LEVELS = 5;

  // A level-wide volume (the hard ground under a landing level), not an obstacle.
  static bool IsGround(const Box& box) { return box.max.z - box.min.z > 300.0f; }

  // The height of the level's highest water surface.
  float SeaLevel() {
    float level = -1e30f;
    for (engine::SceneObject* water : Volumes("Water")) level = std::max(level, Bounds(*water).max.y);
    return level;
  }

  // The root height to aim at for the next goal or obstacle ahead of z, if any.
  // Rings: fly through the middle; rocks: pass over the top, or under an overhang; the
  // landing strip: glide down onto it.
  struct Aim {
    float height;
    float atZ;
    bool strip;
  };
  std::optional<Aim> NextAim(float z) {
    std::optional<Aim> best;
    auto consider = [&](const Aim& aim, float start) {
      if (!best || start < best->atZ) best = Aim{aim.height, start, aim.strip};
    };
    for (const char* tag : {"Ring", "Rock", "LandingStrip"})
      for (engine::SceneObject* volume : Volumes(tag)) {
        const Box box = Bounds(*volume);
        if (box.max.z < z || (std::string(tag) == "Rock" && IsGround(box))) continue;
        if (std::string(tag) == "Ring") consider({box.Center().y + 2.0f, 0.0f, false}, box.min.z);
        const bool overhang = box.min.y > SeaLevel() + 20.0f;
        if (std::string(tag) == "Rock")
          consider({overhang ? box.min.y - 8.0f : box.max.y + 7.0f, 0.0f, false}, box.min.z);
        if (std::string(tag) == "LandingStrip") consider({box.max.y + 3.0f, 0.0f, true}, box.min.z + 20.0f);
      }
    return best;
  }

  // Flies on until the attempt is decided or limit seconds have passed; the frames from
  // the call to the win, or -1 when it was not won.
  long FramesToWin(double limit) {
    const long start = engine::Time::FrameCount();
    for (long frame = 0; frame < static_cast<long>(limit * 60.0); ++frame) {
      if (Game().AttemptWon()) return engine::Time::FrameCount() - start;
      if (Game().MGameOver) return -1;
      RunFrames(1);
    }
    return -1;
  }

  // Steers by drawing: a new wing every quarter of a second towards the next aim, until
  // the attempt is won or lost. Returns the seconds flown.
  double FlyByDrawing(int level, double limit) {
    const bool landing = IsLanding(level);
    const double start = engine::Time::Now();
    while (engine::Time::Now() - start < limit && Events("win") == 0 && !Game().MGameOver) {
      if (Game().MFinish) {
        RunFrames(1);
        continue;
      }
      const glm::vec3 p = Airplane().Position();
      float pitch = 0.0f;  // degrees, nose down positive
      if (const auto aim = NextAim(p.z)) {
        if (aim->strip) {
          const float slope = (p.y - aim->height) / std::max(aim->atZ - p.z, 1.0f);
          pitch = std::clamp(glm::degrees(std::atan(slope)), -10.0f, 12.0f);
        } else {
          pitch = std::clamp((p.y - aim->height) * 1.5f, -28.0f, 28.0f);
        }
      }
      const float requested = landing ? pitch * 2.5f : pitch;
      DrawStroke(std::max(10.0f, (80.0f - requested) * 1000.0f / 130.0f));
      RunFrames(10);
    }
    return engine::Time::Now() - start;
  }
};

TEST_F(LevelsTest, EachLevelHoldsTheVolumesOfItsKindAndStartsClearOfThem) {
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    SCOPED_TRACE(LEVELS[level]);
    LoadGameAt(level);
    RunFrames(10);
    std::vector<std::string> needed = {"Water", "Rock", "wall"};
    const std::vector<std::string> kind = IsLanding(level) ? std::vector<std::string>{"LandingStrip"}
                                                           : std::vector<std::string>{"Ring", "Cylinder", "Finish"};
    needed.insert(needed.end(), kind.begin(), kind.end());
    for (const std::string& tag : needed) {
      const auto volumes = Volumes(tag);
      EXPECT_FALSE(volumes.empty()) << tag;
      for (engine::SceneObject* volume : volumes) {
        EXPECT_TRUE(volume->GetTransform().IsChildOf(Object(LEVELS[level]).GetTransform())) << volume->Name();
        for (const auto& collider : volume->GetComponents<engine::Collider>()) EXPECT_TRUE(collider->IsTrigger());
      }
    }
    for (const char* absent : {"Finish", "LandingStrip"}) {
      if (std::find(needed.begin(), needed.end(), absent) == needed.end()) {
        EXPECT_TRUE(Volumes(absent).empty()) << absent;
      }
    }
    // Only the listed spellings are used.
    for (const auto& object : engine_->GetWorld().ActiveScene()->Objects()) {
      if (object->Tag().empty() || object->Tag() == "MainCamera") continue;
      EXPECT_NE(std::string("wall Water Rock Ring Cylinder Finish LandingStrip").find(object->Tag()), std::string::npos)
          << object->Name() << " " << object->Tag();
    }
    EXPECT_EQ(Events("triggerEnter"), 0);
    EXPECT_EQ(Airplane().Position().y < 350.0f, true);
  }
}

TEST_F(LevelsTest, BothPlaneModelsHaveWingAnchorsAndSpinningPropellers) {
  LoadGame();
  for (const char* path : {"World/Airplane/TwoEngine", "World/Airplane/OneEngine01"}) {
    SCOPED_TRACE(path);
    engine::SceneObject& model = Object(path);
    const auto parameters = model.GetComponent<PlaneParameters>();
    ASSERT_TRUE(parameters);
    for (const auto& anchor : {parameters->MPositionLeftWing(), parameters->MPositionRightWing()}) {
      ASSERT_TRUE(anchor);
      EXPECT_TRUE(anchor->IsChildOf(model.GetTransform()));
    }
    EXPECT_LT(parameters->MPositionLeftWing()->Position().x, parameters->MPositionRightWing()->Position().x);
    const auto propellers = model.GetComponentsInChildren<engine::Animator>(true);
    ASSERT_FALSE(propellers.empty());
    for (const auto& propeller : propellers) {
      EXPECT_FLOAT_EQ(propeller->GetFloat("time"), 2.0f);  // set by the flight controller at its first frame
      ASSERT_EQ(propeller->Motions().size(), 1u);
      EXPECT_EQ(propeller->Motions()[0].kind, engine::MotionKind::Spin);
      EXPECT_EQ(propeller->Motions()[0].speedParameter, "time");
    }
  }
}

TEST_F(LevelsTest, EveryLevelCanBeWonByDrawingWings) {
  for (int level = 0; level < STEERED_LEVELS; ++level) {
    SCOPED_TRACE(LEVELS[level]);
    engine::Prefs::DeleteAll();
    RestartEngine();
    LoadGameAt(level);
    const double seconds = FlyByDrawing(level, 90.0);
    EXPECT_EQ(Events("win"), 1);
    EXPECT_EQ(Events("gameOver"), 0);
    EXPECT_TRUE(Object("Canvas/PanelWin").ActiveSelf());
    EXPECT_EQ(engine::Prefs::GetInt("Level"), (level + 1) % LEVEL_COUNT);
    // A level takes a few dozen seconds, not minutes.
    EXPECT_LT(seconds, 60.0);
    if (IsLanding(level)) {
      EXPECT_TRUE(Game().MFinish);
      RunFrames(4 * 60);
      EXPECT_EQ(Named("Passenger").size(), 7u);
    }
  }
}

// The first levels teach one idea each, dive, climb and land: the stroke the finger
// shows wins its level when drawn once, and the start button never dooms the flight. A
// player who presses start and draws two seconds later flies exactly the flight of one
// who draws at once: the plane waits for its first wing.
TEST_F(LevelsTest, EachLessonsStrokeDrawnOnceWinsAlsoAfterTheStartButton) {
  const char* ideas[] = {"dive", "climb", "land"};
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(LEVELS[level]);
    LoadGameAt(level);
    RunFrames(10);
    const LevelLesson* lesson = Game().Lesson();
    ASSERT_TRUE(lesson);
    EXPECT_NE(lesson->Line().find(ideas[level]), std::string::npos) << lesson->Line();
    EXPECT_EQ(IsLanding(level), level == 2);
    const float length = lesson->StrokeLength();
    const int strokesBefore = Events("stroke");
    DrawStroke(length);
    const long atOnce = FramesToWin(60.0);
    EXPECT_GT(atOnce, 0) << "the lesson's stroke of " << length << " units wins";
    EXPECT_EQ(Events("stroke") - strokesBefore, 1);

    LoadGameAt(level);
    RunFrames(10);
    const glm::vec3 start = Airplane().Position();
    Tap("Canvas/PanelStart/StartButton");
    ASSERT_TRUE(Game().MStartGame);
    RunFrames(120);
    EXPECT_EQ(Airplane().Position(), start) << "the plane waits for its first wing";
    EXPECT_FALSE(Game().AttemptOver());
    DrawStroke(length);
    // The same flight, to a frame: fixed steps fall a little differently on the frames
    // two seconds later.
    EXPECT_NEAR(FramesToWin(60.0), atOnce, 1);
  }
}

// The pause button stops the flight where it is: nothing moves and no stroke is taken
// while the pause panel shows, and after resume the flight goes on to the same win, as
// many frames later as the pause lasted.
TEST_F(LevelsTest, APauseStopsTheFlightAndResumeGoesOnWithTheSameFlight) {
  LoadGameAt(FLIGHT_LEVEL);
  RunFrames(10);
  const float length = Game().Lesson()->StrokeLength();
  DrawStroke(length);
  const long straight = FramesToWin(60.0);
  ASSERT_GT(straight, 0);

  LoadGameAt(FLIGHT_LEVEL);
  RunFrames(10);
  DrawStroke(length);
  RunFrames(300);
  ASSERT_TRUE(Object("Canvas/PauseButton").ActiveSelf());
  Tap("Canvas/PauseButton");
  ASSERT_TRUE(Game().Paused());
  EXPECT_TRUE(Object("Canvas/PanelPause").ActiveSelf());
  const glm::vec3 at = Airplane().Position();
  const int strokes = Events("stroke");
  DrawStroke(900.0f);
  RunFrames(120);
  EXPECT_EQ(Airplane().Position(), at) << "the plane stands still";
  EXPECT_EQ(Events("stroke"), strokes) << "a paused game takes no strokes";
  Tap("Canvas/PanelPause/ResumeButton");
  EXPECT_FALSE(Game().Paused());
  EXPECT_FALSE(Object("Canvas/PanelPause").ActiveSelf());
  // The back key (Escape) pauses and resumes too, each press seen by one frame.
  for (const bool paused : {true, false}) {
    engine_->device.PressBack();
    RunFrames(1);
    EXPECT_EQ(Game().Paused(), paused);
    RunFrames(1);
    EXPECT_EQ(Game().Paused(), paused);
  }
  // The frames flown: before the pause, the pause tap's, the frame between the back
  // key's pause and resume, and those after, to a frame or two of the taps.
  EXPECT_NEAR(300 + 2 + 1 + FramesToWin(60.0), straight, 2);
  EXPECT_EQ(Events("pause"), 2);
  EXPECT_EQ(Events("resume"), 2);
}

// The pause panel's Quit asks the platform to end the run after that frame, and says so
// in the journal; where the application cannot end itself (a web page) it is not shown.
TEST_F(LevelsTest, ThePausePanelsQuitEndsTheRunWhereTheApplicationCanQuit) {
  LoadGameAt(FLIGHT_LEVEL);
  RunFrames(10);
  DrawStroke(Game().Lesson()->StrokeLength());
  Tap("Canvas/PauseButton");
  ASSERT_TRUE(Object("Canvas/PanelPause/QuitButton").ActiveInHierarchy());
  EXPECT_FALSE(engine_->device.quitRequested);
  Tap("Canvas/PanelPause/QuitButton");
  EXPECT_TRUE(engine_->device.quitRequested);
  EXPECT_EQ(Events("quit"), 1);

  engine_->device.quitRequested = false;
  engine_->device.canQuit = false;
  LoadGameAt(FLIGHT_LEVEL);
  RunFrames(10);
  DrawStroke(Game().Lesson()->StrokeLength());
  Tap("Canvas/PauseButton");
  EXPECT_TRUE(Object("Canvas/PanelPause/ResumeButton").ActiveInHierarchy());
  EXPECT_FALSE(Object("Canvas/PanelPause/QuitButton").ActiveInHierarchy());
  engine::Application::Quit();
  EXPECT_FALSE(engine_->device.quitRequested) << "nothing to ask where the application cannot quit";
}

// A flight whose window loses the focus pauses, and stays paused when the focus comes
// back, until the player resumes it.
TEST_F(LevelsTest, LosingTheFocusPausesAFlight) {
  LoadGameAt(FLIGHT_LEVEL);
  RunFrames(10);
  DrawStroke(Game().Lesson()->StrokeLength());
  RunFrames(30);
  engine_->device.SetFocus(false);
  RunFrames(1);
  EXPECT_TRUE(Game().Paused());
  EXPECT_TRUE(Object("Canvas/PanelPause").ActiveSelf());
  engine_->device.SetFocus(true);
  RunFrames(5);
  EXPECT_TRUE(Game().Paused()) << "back in focus, the player resumes";
}

// A landing level shows its approach: markers on the glide that meets the strip's near
// end at five degrees, one every 45 units back; a flight level shows none.
TEST_F(LevelsTest, ALandingLevelShowsTheGlidePathToItsStrip) {
  LoadGameAt(LANDING_LEVEL);
  RunFrames(2);
  const Box strip = Bounds(Volume("LandingStrip"));
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    engine::SceneObject& marker = Object("World/GlidePath/Marker" + std::to_string(i));
    ASSERT_TRUE(marker.ActiveSelf());
    const glm::vec3 at = marker.GetTransform().Position();
    const float back = strip.min.z - at.z;
    EXPECT_NEAR(back, 45.0f * static_cast<float>(i + 1), 1e-3f);
    EXPECT_NEAR(glm::degrees(std::atan2(at.y - strip.max.y, back)), 5.0f, 1e-3f);
  }
  LoadGameAt(FLIGHT_LEVEL);
  RunFrames(2);
  EXPECT_FALSE(Object("World/GlidePath/Marker0").ActiveSelf());
}

// The level shown sets the sky, the fog's colour at the horizon and the sun; a level
// without a theme keeps the scene's, also when the level played before had one.
TEST_F(LevelsTest, EachLevelShowsTheSkyFogAndSunOfItsTheme) {
  const auto camera = [&] { return Object("World/Airplane/CameraRig/Main Camera").GetComponent<engine::Camera>(); };
  LoadGameAt(FLIGHT_LEVEL);
  const engine::Color sceneSky = camera()->BackgroundColor();
  const engine::SkyLight sceneLight = camera()->Light();
  EXPECT_FALSE(sceneLight.horizonColor) << "the scene's horizon is its sky's haze";
  for (int level : {LevelIndex("SeaStacks"), LevelIndex("NightCanyon"), 0}) {
    SCOPED_TRACE(LEVELS[level]);
    LoadGameAt(level);
    const auto theme = Object(LEVELS[level]).GetComponent<LevelTheme>();
    const engine::SkyLight light = camera()->Light();
    EXPECT_EQ(camera()->BackgroundColor(), theme ? theme->SkyColor() : sceneSky);
    if (!theme) {
      EXPECT_FALSE(light.horizonColor);
      EXPECT_EQ(light.toSun, sceneLight.toSun);
      continue;
    }
    EXPECT_NE(camera()->BackgroundColor(), sceneSky);
    ASSERT_TRUE(light.horizonColor);
    const engine::Color fog = theme->FogMaterial()->GetColor();
    EXPECT_EQ(*light.horizonColor, (engine::Color{fog.r, fog.g, fog.b, 1.0f}));
    EXPECT_EQ(light.toSun, theme->Light().toSun);
    EXPECT_NE(light.toSun, sceneLight.toSun) << "each theme has a sun of its own";
    EXPECT_NE(light.sunColor, sceneLight.sunColor);
    // The sun or moon, light and disc alike, stands low ahead of the view along +Z,
    // where the view shows it in level flight or in a climb.
    const glm::vec3 toSun = glm::normalize(light.toSun);
    EXPECT_GT(toSun.z, 0.9f);
    EXPECT_GT(toSun.y, 0.0f);
    EXPECT_LT(toSun.y, std::sin(glm::radians(21.0f)));
  }
  EXPECT_FALSE(Object(LEVELS[0]).GetComponent<LevelTheme>()) << "the first level keeps the scene's own sky";
}

// What is drawn of an obstacle is where its volume is: the world bounds of the mesh on
// every tagged rock or wall match its trigger's, whatever shape the mesh has.
TEST_F(LevelsTest, DrawnObstaclesStandExactlyInTheirVolumes) {
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    SCOPED_TRACE(LEVELS[level]);
    LoadGameAt(level);
    int compared = 0;
    for (const char* tag : {"Rock", "wall"})
      for (engine::SceneObject* volume : Volumes(tag)) {
        const auto renderer = volume->GetComponent<engine::MeshRenderer>();
        if (!renderer) continue;
        SCOPED_TRACE(volume->Name());
        const engine::Bounds drawn = renderer->GetBounds();
        const engine::Bounds trigger = volume->GetComponent<engine::Collider>()->WorldBounds();
        for (int axis = 0; axis < 3; ++axis) {
          const float slack = 0.005f * trigger.Size()[axis] + 0.01f;
          EXPECT_NEAR(drawn.Min()[axis], trigger.Min()[axis], slack) << "axis " << axis;
          EXPECT_NEAR(drawn.Max()[axis], trigger.Max()[axis], slack) << "axis " << axis;
        }
        ++compared;
      }
    EXPECT_GT(compared, 0) << "every level has a drawn obstacle";
  }
}

// Only the level played is read and built, where the scene held it (after the plane,
// the fog, the glide path and the seagull under World); a reload copies the same prototype again.
TEST_F(LevelsTest, OnlyTheLevelPlayedIsReadAndBuilt) {
  constexpr std::size_t PLAYED = 5;
  LoadGameAt(static_cast<int>(PLAYED));
  const auto& levels = Game().Levels();
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(LEVEL_COUNT));
  for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].IsLoaded(), i == PLAYED) << levels[i].Name();
  EXPECT_EQ(ShownLevel(), static_cast<int>(PLAYED));
  const engine::Transform& world = Object("World").GetTransform();
  ASSERT_EQ(world.ChildCount(), 5u);
  EXPECT_EQ(&world.Child(4)->Owner(), Game().LevelShown().Get());
  const engine::Ref<engine::SceneObject> prototype = levels[PLAYED].Load();
  EXPECT_NE(Game().LevelShown().Get(), prototype.Get());

  const engine::Ref<engine::SceneObject> before = Game().LevelShown();
  engine::Scenes::Load(0);
  RunFrames(2);
  EXPECT_FALSE(before);
  EXPECT_EQ(ShownLevel(), static_cast<int>(PLAYED));
  const auto& reloaded = Game().Levels();  // the new scene's game manager
  EXPECT_TRUE(reloaded[PLAYED].Load() == prototype);
  for (std::size_t i = 0; i < reloaded.size(); ++i) EXPECT_EQ(reloaded[i].IsLoaded(), i == PLAYED);
}

// A copy of the project's assets whose game scene the test edits before loading it.
class EditedSceneTest : public GameSceneTest {
 protected:
  engine::EngineConfig MakeConfig() override {
    engine::EngineConfig config = GameSceneTest::MakeConfig();
    if (!assets_.empty()) config.assetsDir = assets_;
    return config;
  }

  // Restarts the engine on a copy of the assets with the game manager's field set to value.
  void UseGameManagerField(const std::string& field, const engine::Json& value) {
    assets_ = temp_.Path() / "assets";
    std::filesystem::remove_all(assets_);
    std::filesystem::copy(WINGLINE_ASSETS_DIR, assets_, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = assets_ / "scenes" / "game.json";
    engine::Json scene = engine::Json::parse(std::ifstream(file));
    for (auto& object : scene["objects"])
      if (object["name"] == "GameManager") object["components"][0]["fields"][field] = value;
    std::ofstream(file) << scene.dump(1);
    RestartEngine();
  }

  // The message of the DataError that loading the game scene raises, or "".
  std::string LoadError() {
    try {
      engine_->Scenes().LoadSceneNow(0);
    } catch (const engine::DataError& e) {
      return e.what();
    }
    return "";
  }

  std::filesystem::path assets_;
};

// A level reference is checked where the scene names it; the level's file is read when
// that level is to be played, and a malformed one fails that load, naming the file,
// while the scene on screen stays.
TEST_F(EditedSceneTest, LevelReferencesAreCheckedAtLoadAndALevelFileWhenPlayed) {
  const std::string field = "object 'GameManager', component 'GameManager', field 'm_templateLevels': [1]: ";
  struct Case {
    std::string reference;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"template:levels/Nowhere", "no template named 'levels/Nowhere'"},
      {"template:../scenes/game", "template name '../scenes/game' is not a valid asset name"},
      {"#level_beach", "'#level_beach' is not a template reference (\"template:NAME\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    UseGameManagerField("m_templateLevels", {"template:levels/UnderTheArch", c.reference});
    EXPECT_NE(LoadError().find(field + c.message), std::string::npos) << LoadError();
  }

  UseGameManagerField("m_templateLevels", {"template:levels/UnderTheArch", "template:levels/LandingBeach"});
  const std::filesystem::path beach = assets_ / "templates" / "levels" / "LandingBeach.json";
  std::ofstream(beach) << R"({"objects": [{"name": "LandingBeach", "components": [{"type": "NoSuchComponent"}]}]})";
  LoadGameAt(0);
  EXPECT_EQ(ShownLevel(), 0);
  engine::Prefs::SetInt("Level", 1);
  EXPECT_EQ(LoadError(), beach.string() + ": object 'LandingBeach': unknown component type 'NoSuchComponent'");
  EXPECT_EQ(ShownLevel(), 0);
}

// A stored index that names no level of a short list plays level 0 as level 0 is
// played, even where the index would name a landing level of the full list.
TEST_F(EditedSceneTest, AStoredLevelBeyondAShortListFliesLevelZeroAsAFlightLevel) {
  UseGameManagerField("m_templateLevels", {"template:levels/Flight", "template:levels/LandingBeach"});
  for (const int stored : {2, 3}) {
    SCOPED_TRACE(stored);
    engine::Prefs::SetInt("Level", stored);
    LoadGame();
    RunFrames(2);
    EXPECT_EQ(Game().LevelPlayed(), 0u);
    EXPECT_FALSE(Game().MLanding);
    EXPECT_FALSE(Object("Canvas/PanelStart/Hint").ActiveSelf());
  }
  engine::Prefs::SetInt("Level", 1);
  LoadGame();
  RunFrames(2);
  EXPECT_TRUE(Game().MLanding) << "a level the list holds keeps its own mode";
}

TEST_F(EditedSceneTest, SceneWithoutLevelsOrPlanesIsReportedWithoutACrash) {
  for (const char* field : {"m_allPlane", "m_templateLevels"}) {
    SCOPED_TRACE(field);
    UseGameManagerField(field, engine::Json::array());
    log_->Clear();
    LoadGame();
    RunFrames(30);
    const auto entries = log_->Entries();
    const bool named = std::any_of(entries.begin(), entries.end(), [&](const engine::LogEntry& e) {
      return e.level == engine::LogLevel::Error &&
             e.message.find(std::string("no objects in ") + field) != std::string::npos;
    });
    EXPECT_TRUE(named) << (entries.empty() ? "no log" : entries.front().message);
  }
}

}  // namespace
}  // namespace flow_testing
