/*
 * Checks the debug panel that picks a level and a plane and reloads the scene. Setting a choice
 * stores it in the preferences, logs a line and notifies the subscribers, and only then changes
 * the panel's own field. Loading is a separate call that queues a scene chosen by the stored
 * "SceneLight", so the game takes up new choices only once that load is done. The cases run first
 * on two tiny scenes written to a temporary folder, then on the small game scene, and last through
 * the debug options registered at start-up. Preferences and log are the state through which the
 * panel's effects are seen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "engine/core/scenes.h"
#include "engine/core/world.h"
#include "engine/debug/debug_options.h"
#include "game/flow/cheat_panel.h"
#include "game/flow/game_manager.h"
#include "support/engine_fixture.h"

namespace {

using Levels = CheatPanel::Levels;
using Planes = CheatPanel::Planes;

// A build list of two small scenes, so that a load shows which index it took.
class CheatPanelTest : public testing_support::EngineTest {
 protected:
  // The files must be there before the engine is made from this config. Each scene holds a single
  // object, First or Second, whose name tells which scene was loaded.
  engine::EngineConfig MakeConfig() override {
    const auto assets = temp_.Path() / "assets";
    // Creates the assets folder as well. An output stream does not create missing folders, and its
    // failure would go unnoticed here.
    std::filesystem::create_directories(assets / "scenes");
    Write(assets / "scenes" / "build.json", R"({"scenes": ["first.json", "second.json"]})");
    Write(assets / "scenes" / "first.json", R"({"objects": [{"name": "First"}]})");
    Write(assets / "scenes" / "second.json", R"({"objects": [{"name": "Second"}]})");
    engine::EngineConfig config = EngineTest::MakeConfig();
    config.assetsDir = assets;
    return config;
  }

  // The stream is a temporary, so the file is flushed and closed when the statement ends.
  static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

  CheatPanel panel_;
};

// One property of the panel seen as integers, so that both share one table.
struct PanelProperty {
  // Serves both as the preference key and as the property name expected in the notification.
  const char* key;
  std::function<int(const CheatPanel&)> get;
  // Takes the enum's integer value and goes through the public setter, so storing, logging and
  // notifying all take place.
  std::function<void(CheatPanel&, int)> set;
};

// The cases hold the addresses of these two objects, and the test compares addresses to find out
// which property it was given.
const PanelProperty LEVEL{"Level", [](const CheatPanel& p) { return static_cast<int>(p.Level()); },
                          [](CheatPanel& p, int v) { p.SetLevel(static_cast<Levels>(v)); }};
const PanelProperty PLANE{"Plane", [](const CheatPanel& p) { return static_cast<int>(p.Plane()); },
                          [](CheatPanel& p, int v) { p.SetPlane(static_cast<Planes>(v)); }};

struct ChangeCase {
  const char* name;
  const PanelProperty* property;
  // Set through the setter before anything is recorded, so it is both the field's and the stored
  // value when the change starts.
  int from;
  int to;
  // The whole expected line, with the name and number of the new value, not of the old one.
  const char* logLine;
};

class CheatPanelChangeTest : public CheatPanelTest, public testing::WithParamInterface<ChangeCase> {};

// The order inside the setter can only be seen from a handler, so the handler records the field,
// the stored value and the log size while the setter is still running. For a change from 0 to 2 it
// must read 0 from the panel but 2 from the preferences, with one line already logged.
TEST_P(CheatPanelChangeTest, StoresLogsAndNotifiesBeforeTheFieldChanges) {
  const ChangeCase& c = GetParam();
  const PanelProperty& property = *c.property;
  const char* otherKey = &property == &LEVEL ? "Plane" : "Level";
  property.set(panel_, c.from);
  // With the other key gone and the log empty, whatever appears later comes from the one change
  // under test.
  engine::Prefs::DeleteKey(otherKey);
  log_->Clear();

  struct Seen {
    const CheatPanel* sender;
    std::string propertyName;
    int valueRead;
    int stored;
    std::size_t logLines;
  };
  std::vector<Seen> seen;
  panel_.PropertyChanged.Subscribe([&](CheatPanel& sender, const PropertyChangedEventArgs& args) {
    // The default of -1 tells a missing key from a stored 0, which is a valid choice.
    seen.push_back({&sender, args.propertyName, property.get(sender), engine::Prefs::GetInt(property.key, -1),
                    log_->Entries().size()});
  });
  property.set(panel_, c.to);

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].sender, &panel_);
  EXPECT_EQ(seen[0].propertyName, property.key);
  EXPECT_EQ(seen[0].valueRead, c.from) << "the field changes after the notification";
  EXPECT_EQ(seen[0].stored, c.to) << "the value is stored before the notification";
  EXPECT_EQ(seen[0].logLines, 1u) << "the line is logged before the notification";
  EXPECT_EQ(property.get(panel_), c.to);
  EXPECT_EQ(engine::Prefs::GetInt(property.key, -1), c.to);
  EXPECT_FALSE(engine::Prefs::HasKey(otherKey));
  // The panel writes its choice under its own key only and leaves this one alone.
  EXPECT_FALSE(engine::Prefs::HasKey("TextLevel"));
  ASSERT_EQ(log_->Entries().size(), 1u);
  EXPECT_EQ(log_->Entries()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(log_->Entries()[0].message, c.logLine);
}

// The case from 2 to 2 shows that setting an equal value is not skipped: it still stores, logs and
// notifies once.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheatPanelChangeTest,
    testing::Values(
        ChangeCase{"LevelToLandingBase", &LEVEL, 0, 2, "[DebugOptions] Level LandingBase value changed to + int 2"},
        ChangeCase{"LevelToLandingBeach", &LEVEL, 2, 1, "[DebugOptions] Level LandingBeach value changed to + int 1"},
        ChangeCase{"LevelBackToFlight", &LEVEL, 1, 0, "[DebugOptions] Level Flight value changed to + int 0"},
        ChangeCase{"LevelToTheSameValue", &LEVEL, 2, 2, "[DebugOptions] Level LandingBase value changed to + int 2"},
        ChangeCase{"PlaneToOneEngine01", &PLANE, 0, 1, "[DebugOptions] Plane OneEngine01 value changed to + int 1"},
        ChangeCase{"PlaneBackToTwoEngine", &PLANE, 1, 0, "[DebugOptions] Plane TwoEngine value changed to + int 0"}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Both stored values differ from the starting choices, so a panel that read the preferences when
// constructed would fail here.
TEST_F(CheatPanelTest, StartsAtFlightAndTwoEngineWhateverIsStored) {
  engine::Prefs::SetInt("Level", 2);
  engine::Prefs::SetInt("Plane", 1);
  const CheatPanel fresh;
  EXPECT_EQ(fresh.Level(), Levels::Flight);
  EXPECT_EQ(fresh.Plane(), Planes::TwoEngine);
}

TEST_F(CheatPanelTest, HandlersRunInOrderUntilUnsubscribed) {
  std::vector<std::string> calls;
  const auto first = panel_.PropertyChanged.Subscribe(
      [&](CheatPanel&, const PropertyChangedEventArgs& args) { calls.push_back("first " + args.propertyName); });
  const auto second = panel_.PropertyChanged.Subscribe(
      [&](CheatPanel&, const PropertyChangedEventArgs& args) { calls.push_back("second " + args.propertyName); });
  panel_.SetLevel(Levels::LandingBeach);
  EXPECT_TRUE(panel_.PropertyChanged.Unsubscribe(first));
  panel_.SetPlane(Planes::OneEngine01);
  EXPECT_TRUE(panel_.PropertyChanged.Unsubscribe(second));
  // A subscription can be removed once; a second attempt reports false and changes nothing.
  EXPECT_FALSE(panel_.PropertyChanged.Unsubscribe(second));
  panel_.SetLevel(Levels::Flight);
  // The level change reaches both handlers in the order they subscribed, the plane change only the
  // second, and the last change none.
  EXPECT_EQ(calls, (std::vector<std::string>{"first Level", "second Level", "second Plane"}));
  // With nobody listening the change is still stored and logged.
  EXPECT_EQ(engine::Prefs::GetInt("Level", -1), 0);
  EXPECT_EQ(log_->Count("[DebugOptions] Level Flight value changed to + int 0"), 1);
}

struct LoadCase {
  const char* name;
  // When false the key is left absent and sceneLight is not used.
  bool stored;
  int sceneLight;
  int expectedIndex;
  const char* expectedObject;
};

class CheatPanelLoadTest : public CheatPanelTest, public testing::WithParamInterface<LoadCase> {};

// An absent or zero "SceneLight" selects index 0 and every other value tried selects index 1, so
// -4 and 99 are never used as indices themselves.
TEST_P(CheatPanelLoadTest, LoadParamsReplacesTheSceneAtTheEndOfTheFrame) {
  const LoadCase& c = GetParam();
  if (c.stored) engine::Prefs::SetInt("SceneLight", c.sceneLight);
  // This load takes effect at once. Without it a case could pass because the expected scene was
  // already active.
  engine_->Scenes().LoadSceneNow(c.expectedIndex == 0 ? 1 : 0);  // start from the other scene
  panel_.LoadParams();
  // The request is only queued at this point; the frame below carries it out.
  EXPECT_TRUE(engine_->Scenes().HasPendingLoad());
  RunFrames(1);
  EXPECT_EQ(engine::Scenes::ActiveBuildIndex(), c.expectedIndex);
  EXPECT_TRUE(engine_->GetWorld().Find(c.expectedObject));
  EXPECT_EQ(engine::Prefs::HasKey("SceneLight"), c.stored) << "the key is only read";
}

INSTANTIATE_TEST_SUITE_P(Cases, CheatPanelLoadTest,
                         testing::Values(LoadCase{"SceneLightAbsent", false, 0, 0, "First"},
                                         LoadCase{"SceneLightZero", true, 0, 0, "First"},
                                         LoadCase{"SceneLightOne", true, 1, 1, "Second"},
                                         LoadCase{"SceneLightNegative", true, -4, 1, "Second"},
                                         LoadCase{"SceneLightLarge", true, 99, 1, "Second"}),
                         [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// The project's own build list: index 1, the light scene, is the game scene again, so
// that a stored "SceneLight" still starts the game.
TEST(CheatPanelBuildList, BothSceneIndicesNameTheGameScene) {
  // Declared before the engine, so the folder with the preferences file is removed only after the
  // engine has been destroyed. No assets folder is set, which leaves the config's default in use.
  testing_support::TempDir temp;
  engine::EngineConfig config;
  config.prefsPath = temp.Path() / "prefs.sqlite";
  engine::Engine engine(config);
  EXPECT_EQ(engine.Scenes().BuildList(), (std::vector<std::string>{"game.json", "game.json"}));
}

// In the small game scene of the tests: a choice shows only after the next load.
class CheatPanelGameTest : public testing_support::EngineTest {
 protected:
  engine::EngineConfig MakeConfig() override {
    engine::EngineConfig config = EngineTest::MakeConfig();
    config.assetsDir = WINGLINE_TEST_DATA_DIR "/game/data";
    return config;
  }
};

TEST_F(CheatPanelGameTest, APlaneChoiceFliesFromTheNextSceneLoad) {
  engine::Prefs::SetInt("TextLevel", 5);
  engine_->Boot();
  RunFrames(2);
  // Copied as a string, because the plane it belongs to is replaced by the later load.
  const std::string before = GameManager::Instance()->Plane()->Name();
  CheatPanel panel;
  panel.SetPlane(Planes::OneEngine01);
  panel.SetLevel(Levels::LandingBase);
  RunFrames(2);
  // Two frames pass with both choices stored, yet the running game keeps its plane and its flight
  // mode.
  EXPECT_EQ(GameManager::Instance()->Plane()->Name(), before);
  EXPECT_FALSE(GameManager::Instance()->MLanding);

  // "SceneLight" is not set, so this loads index 0, the game scene, whose new manager takes up the
  // stored plane and level. The manager is looked up again in each check since the old one goes
  // with its scene.
  panel.LoadParams();
  RunFrames(2);
  EXPECT_NE(GameManager::Instance()->Plane()->Name(), before);
  EXPECT_TRUE(GameManager::Instance()->Plane()->ActiveSelf());
  EXPECT_TRUE(GameManager::Instance()->MLanding);
  EXPECT_EQ(engine::Prefs::GetInt("TextLevel"), 5);
}

// Registration happens at start-up after the first scene, in DEV_MARKETING builds only.
TEST_F(CheatPanelTest, StartUpRegistersTheEntriesOnlyInDevMarketingBuilds) {
  auto& options = engine::DebugOptions::Current();
  EXPECT_FALSE(options.HasOptions());
  engine_->Boot();
#ifdef DEV_MARKETING
  const auto categories = options.Categories();
  ASSERT_EQ(categories.size(), 3u);
  const std::vector<std::pair<std::string, std::string>> expected{
      {"SetLevel", "Level"}, {"SetPlane", "Plane"}, {"LoadParams", "LoadParams"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(categories[i].name, expected[i].first);
    ASSERT_EQ(categories[i].entries.size(), 1u);
    EXPECT_EQ(categories[i].entries[0].option->name, expected[i].second);
  }
  // std::get throws if an entry holds another kind, so these lines also check that the first two
  // are choices and the third is an operation.
  const auto& level = std::get<engine::DebugChoice>(categories[0].entries[0].option->entry);
  const auto& plane = std::get<engine::DebugChoice>(categories[1].entries[0].option->entry);
  const auto& load = std::get<engine::DebugOperation>(categories[2].entries[0].option->entry);
  EXPECT_EQ(level.names, (std::vector<std::string>{"Flight", "LandingBeach", "LandingBase"}));
  EXPECT_EQ(plane.names, (std::vector<std::string>{"TwoEngine", "OneEngine01"}));
  EXPECT_EQ(level.SelectedName(), "Flight");
  EXPECT_EQ(plane.SelectedName(), "TwoEngine");

  // The index picked equals the enum value, so entry 2 is LandingBase and is stored as 2. The
  // selection goes through the panel's setter, as the stored values and log lines show.
  level.Select(2);
  plane.Select(1);
  EXPECT_EQ(level.SelectedName(), "LandingBase");
  EXPECT_EQ(plane.SelectedName(), "OneEngine01");
  EXPECT_EQ(engine::Prefs::GetInt("Level"), 2);
  EXPECT_EQ(engine::Prefs::GetInt("Plane"), 1);
  EXPECT_EQ(log_->Count("[DebugOptions] Level LandingBase value changed to + int 2"), 1);
  EXPECT_EQ(log_->Count("[DebugOptions] Plane OneEngine01 value changed to + int 1"), 1);

  // Starting from index 1 makes the load visible: with no "SceneLight" stored, the operation must
  // bring back index 0.
  engine_->Scenes().LoadSceneNow(1);
  load.Run();
  RunFrames(1);
  EXPECT_EQ(engine::Scenes::ActiveBuildIndex(), 0);

  // A new engine starts with its own single panel.
  RestartEngine();
  engine_->Boot();
  // Three again and not six: entries do not pile up from one engine to the next.
  EXPECT_EQ(engine::DebugOptions::Current().Categories().size(), 3u);
#else
  // Without the macro, booting leaves the options as empty as they were before it.
  EXPECT_FALSE(options.HasOptions());
  EXPECT_TRUE(options.Categories().empty());
#endif
}

}  // namespace
