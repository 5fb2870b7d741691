// The run journal: events stamped with their frame, one journal per engine, scene loads,
// and report contributors.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/journal.h"
#include "engine/core/scenes.h"
#include "support/engine_fixture.h"

namespace {

using engine::Journal;
using engine::Json;

class JournalTest : public testing_support::EngineTest {
 protected:
  engine::EngineConfig MakeConfig() override {
    std::filesystem::create_directories(temp_.Path() / "assets" / "scenes");
    std::ofstream(temp_.Path() / "assets" / "scenes" / "build.json") << R"({"scenes": ["a.json", "b.json"]})";
    std::ofstream(temp_.Path() / "assets" / "scenes" / "a.json") << R"({"objects": []})";
    std::ofstream(temp_.Path() / "assets" / "scenes" / "b.json") << R"({"objects": []})";
    auto config = EngineTest::MakeConfig();
    config.assetsDir = temp_.Path() / "assets";
    return config;
  }
};

TEST_F(JournalTest, EventsCarryTheFrameTheyHappenedInAndTheirFieldsInOrder) {
  EXPECT_EQ(Journal::Events(), Json::array());
  Journal::Record("start");
  RunFrames(3);
  Journal::Record("triggerEnter", {{"tag", "Finish"}, {"object", "Plane"}});
  EXPECT_EQ(Journal::Events().dump(),
            R"([{"frame":0,"type":"start"},{"frame":3,"type":"triggerEnter","tag":"Finish","object":"Plane"}])");
}

TEST_F(JournalTest, FieldsThatAreNotAnObjectOrClashWithTheStampAreRejected) {
  EXPECT_THROW(Journal::Record("win", Json::array({1})), std::invalid_argument);
  EXPECT_THROW(Journal::Record("win", {{"frame", 9}}), std::invalid_argument);
  EXPECT_THROW(Journal::Record("win", {{"type", "lost"}}), std::invalid_argument);
  EXPECT_TRUE(Journal::Events().empty());
}

TEST_F(JournalTest, SceneLoadsAreRecordedWithTheirBuildIndex) {
  engine_->Boot();
  RunFrames(2);
  engine::Scenes::Load(1);
  RunFrames(1);
  EXPECT_EQ(Journal::Events().dump(),
            R"([{"frame":0,"type":"sceneLoad","buildIndex":0},{"frame":2,"type":"sceneLoad","buildIndex":1}])");
}

TEST_F(JournalTest, EveryEngineStartsWithAnEmptyJournal) {
  Journal::Record("win");
  RestartEngine();
  EXPECT_TRUE(Journal::Events().empty());
}

}  // namespace
