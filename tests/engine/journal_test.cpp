// The run journal: events stamped with their frame, one journal per engine, scene loads,
// and report contributors.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/journal.h"
#include "engine/core/scenes.h"
#include "support/allocation_counter.h"
#include "support/engine_fixture.h"

namespace {

using engine::Journal;
using engine::Json;

class JournalTest : public testing_support::EngineTest {
 protected:
  // Each stream is a temporary, so its file is closed at the end of its own statement, before the
  // engine can read it. The folders come first because an ofstream creates a file but no
  // directory. The build list gives a.json index 0 and b.json index 1, which the scene load test
  // relies on.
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
  // The stamp counts frames already run: 0 before the first, 3 after these.
  RunFrames(3);
  Journal::Record("triggerEnter", {{"tag", "Finish"}, {"object", "Plane"}});
  // Comparing the dumped text makes key order count as well as the values: the stamp's frame and
  // type first, then the fields as passed.
  EXPECT_EQ(Journal::Events().dump(),
            R"([{"frame":0,"type":"start"},{"frame":3,"type":"triggerEnter","tag":"Finish","object":"Plane"}])");
}

TEST_F(JournalTest, FieldsThatRepeatAKeyOrClashWithTheStampAreRejected) {
  EXPECT_THROW(Journal::Record("win", {{"planeUnlocked", true}, {"planeUnlocked", false}}), std::invalid_argument);
  // The keys frame and type belong to the stamp, so a field may not take them, whatever its value.
  EXPECT_THROW(Journal::Record("win", {{"frame", 9}}), std::invalid_argument);
  EXPECT_THROW(Journal::Record("win", {{"type", "lost"}}), std::invalid_argument);
  // A rejected call must leave no partial event behind.
  EXPECT_TRUE(Journal::Events().empty());
}

// The compact records read back as the JSON values the fields would have made directly.
TEST_F(JournalTest, FieldValuesReadBackAsTheirJsonValues) {
  const std::string tag = "Ring";
  Journal::Record("stroke", {{"length", 0.1f},
                             {"points", std::size_t{7}},
                             {"count", -3},
                             {"frameOfStart", 9L},
                             {"won", true},
                             {"tag", tag},
                             {"reason", "water"}});
  const Json expected = {{"frame", 0},       {"type", "stroke"},   {"length", 0.1f}, {"points", std::size_t{7}},
                         {"count", -3},      {"frameOfStart", 9L}, {"won", true},    {"tag", tag},
                         {"reason", "water"}};
  const Json& event = Journal::Events().at(0);
  EXPECT_EQ(event.dump(), expected.dump());
  // The dump prints 7 alike for a signed and an unsigned number, so the number kinds need checks
  // of their own.
  EXPECT_TRUE(event["points"].is_number_unsigned());
  // In nlohmann's library is_number_integer also holds for unsigned numbers, hence the second
  // half.
  EXPECT_TRUE(event["count"].is_number_integer() && !event["count"].is_number_unsigned());
  EXPECT_TRUE(event["length"].is_number_float());
}

// Events are made JSON as they are read; reading between records loses nothing.
TEST_F(JournalTest, EventsRecordedAfterAReadShowInTheNextRead) {
  Journal::Record("start");
  EXPECT_EQ(Journal::Events().size(), 1u);
  RunFrames(1);
  // Both events fall in frame 1, so they must come back in the order of recording.
  for (const char* object : {"RingA", "RingB"}) Journal::Record("triggerEnter", {{"tag", "Ring"}, {"object", object}});
  EXPECT_EQ(Journal::Events().dump(),
            R"([{"frame":0,"type":"start"},{"frame":1,"type":"triggerEnter","tag":"Ring","object":"RingA"},)"
            R"({"frame":1,"type":"triggerEnter","tag":"Ring","object":"RingB"}])");
}

// A type matches whole: "win" is neither "winner" nor "wi", and a type never recorded
// counts none and has no frame.
TEST_F(JournalTest, LookUpsByTypeFindTheCountAndTheFirstAndLastFrames) {
  Journal::Record("winner");
  RunFrames(2);
  Journal::Record("win", {{"allLevelsFlown", false}});
  Journal::Record("stroke");
  RunFrames(3);
  Journal::Record("win");
  Journal::Record("wi");
  // Frames run before each record add up: "win" comes at 2 and again at 2 + 3 = 5, so it counts 2,
  // with first 2 and last 5. A missing type gives -1, which no recorded frame can be.
  const struct {
    const char* type;
    long count, first, last;
  } cases[] = {{"win", 2, 2, 5}, {"winner", 1, 0, 0}, {"stroke", 1, 2, 2}, {"wi", 1, 5, 5}, {"gameOver", 0, -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(Journal::Count(c.type), c.count);
    EXPECT_EQ(Journal::FirstFrame(c.type), c.first);
    EXPECT_EQ(Journal::LastFrame(c.type), c.last);
  }
}

TEST_F(JournalTest, RecordingEventsAllocatesNothing) {
  if (!testing_support::AllocationsCounted()) GTEST_SKIP() << "a sanitizer build counts no allocations";
  const std::string tag = "Ring";
  // The middle name has 32 characters, too long for the usual small-string buffers, so copying it
  // into a std::string would allocate and show in the count.
  const std::vector<std::string> objects = {"Ring", "Ring (12) of the long canyon run", "Finish"};
  const std::uint64_t before = testing_support::AllocationsSoFar();
  for (int i = 0; i < 100; ++i) {
    const std::string& object = objects[static_cast<std::size_t>(i) % objects.size()];
    Journal::Record("triggerEnter", {{"tag", tag}, {"object", object}});
    Journal::Record("triggerLeave", {{"tag", tag}, {"object", object}});
  }
  // This check comes before Events() is read, since building the JSON allocates. The loop's 100
  // turns record two events each, hence 200.
  EXPECT_EQ(testing_support::AllocationsSoFar() - before, 0u);
  EXPECT_EQ(Journal::Events().size(), 200u);
}

TEST_F(JournalTest, SceneLoadsAreRecordedWithTheirBuildIndex) {
  engine_->Boot();
  RunFrames(2);
  // The load is asked for after two frames and must be stamped 2, though one more frame runs
  // before the read.
  engine::Scenes::Load(1);
  RunFrames(1);
  EXPECT_EQ(Journal::Events().dump(),
            R"([{"frame":0,"type":"sceneLoad","buildIndex":0},{"frame":2,"type":"sceneLoad","buildIndex":1}])");
}

TEST_F(JournalTest, EveryEngineStartsWithAnEmptyJournal) {
  Journal::Record("win");
  // Journal's functions are static, so this shows that they follow the current engine and carry
  // nothing over from the one before.
  RestartEngine();
  EXPECT_TRUE(Journal::Events().empty());
}

}  // namespace
