// The timed series on the real scene: parachutists jumping at a ring and passengers
// stepping out after a landing, with their timing, parenting and placement.
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "flow_game_scene.h"

namespace flow_testing {
namespace {

constexpr double FRAME = engine::Time::kSteadyFrameSeconds;
constexpr long SECOND = 60;  // frames
constexpr long HALF_SECOND = SECOND / 2;

class SequencesTest : public GameSceneTest {
 protected:
  // One copy seen over the frames it lived (frame numbers as the journal counts them).
  struct Copy {
    engine::Ref<engine::SceneObject> object;
    long born = 0;
    long released = -1;  // re-parented under the plane's grandparent
    long gone = -1;
    bool alwaysWithPlaneBeforeRelease = true;
    glm::vec3 bornAt{0.0f};
    float bornVelocityX = 0.0f;
  };

  // Runs frames, following the copies of the templates whose names start with prefix;
  // copies appears in order of appearance, across calls.
  void Follow(std::vector<Copy>& copies, const std::string& prefix, double seconds) {
    const engine::Transform* world = &Object("World").GetTransform();
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds / FRAME)); ++frame) {
      const long now = engine::Time::FrameCount();
      RunFrames(1);
      for (engine::SceneObject* object : Named(prefix)) {
        const bool known =
            std::any_of(copies.begin(), copies.end(), [&](const Copy& c) { return c.object.Get() == object; });
        if (known) continue;
        Copy copy{object->Self(), now};
        copy.bornAt = object->GetTransform().Position();
        if (auto body = object->GetComponent<engine::Rigidbody>()) copy.bornVelocityX = body->Velocity().x;
        copies.push_back(copy);
      }
      for (Copy& copy : copies) {
        if (copy.gone >= 0) continue;
        if (!copy.object) {
          copy.gone = now;
          continue;
        }
        const engine::Transform* parent = copy.object->GetTransform().Parent();
        if (copy.released < 0 && parent == world) copy.released = now;
        if (copy.released < 0 && parent != &Airplane()) copy.alwaysWithPlaneBeforeRelease = false;
      }
    }
  }

  // The frames of the journal's events of a type (and tag, for trigger events).
  static std::vector<long> EventFrames(const std::string& type, const std::string& tag = "") {
    std::vector<long> frames;
    for (const auto& event : engine::Journal::Events())
      if (event["type"] == type && (tag.empty() || event.value("tag", "") == tag))
        frames.push_back(event["frame"].get<long>());
    return frames;
  }
};

TEST_F(SequencesTest, OneRingDropsFourParachutistsThatRideOneSecondAndGoAfterThree) {
  engine::Random::InitState(11);
  LoadGame();
  Tap("Canvas/PanelStart/StartButton");
  Flight().ChangeFlightAngle(615.0f);  // level flight, so that the plane carries them along
  Airplane().SetPosition(Bounds(Volume("Ring")).Center() + glm::vec3(0.0f, 2.0f, 0.0f));
  std::vector<Copy> jumpers;
  Follow(jumpers, "Parachutist", 5.0);
  ASSERT_EQ(EventFrames("triggerEnter", "Ring").size(), 1u);
  const long ringEntered = EventFrames("triggerEnter", "Ring")[0];

  ASSERT_EQ(jumpers.size(), 4u);
  for (std::size_t i = 0; i < jumpers.size(); ++i) {
    SCOPED_TRACE("jump " + std::to_string(i));
    const Copy& jumper = jumpers[i];
    EXPECT_NEAR(jumper.born - ringEntered, static_cast<long>(i) * HALF_SECOND, 1);
    EXPECT_TRUE(jumper.alwaysWithPlaneBeforeRelease);
    EXPECT_NEAR(jumper.released - jumper.born, SECOND, 1);
    EXPECT_NEAR(jumper.gone - jumper.born, 3 * SECOND, 1);
    // The push along world x, at the jump place below the plane.
    EXPECT_GT(jumper.bornVelocityX, 6.0f);
    EXPECT_LE(jumper.bornVelocityX, 7.0f);
    EXPECT_LT(jumper.bornAt.y, Airplane().Position().y - 3.0f);
  }
  EXPECT_EQ(Game().CountParachutist(), 0);
  EXPECT_EQ(Events("parachutist"), 4);
}

TEST_F(SequencesTest, RingEnteredDuringASeriesStartsASecondChainOnTheSameCounter) {
  LoadGameAt(FLIGHT_LEVEL);
  engine::SceneObject& ring = Volume("Ring");
  const glm::vec3 inside = Bounds(ring).Center() + glm::vec3(0.0f, 2.0f, 0.0f);
  Airplane().SetPosition(inside);
  std::vector<Copy> jumpers;
  Follow(jumpers, "Parachutist", 0.2);
  Airplane().SetPosition(inside + glm::vec3(0.0f, 30.0f, 0.0f));
  Follow(jumpers, "Parachutist", 0.05);
  Airplane().SetPosition(inside);
  Follow(jumpers, "Parachutist", 4.0);
  const std::vector<long> entries = EventFrames("triggerEnter", "Ring");
  ASSERT_EQ(entries.size(), 2u);
  // The chains share one counter: the second stops at the first wrap, the first runs
  // on until the counter wraps again.
  const long second = entries[1] - entries[0];
  const long expected[] = {0, second, 30, 30 + second, 60, 90, 120, 150};
  ASSERT_EQ(jumpers.size(), std::size(expected));
  for (std::size_t i = 0; i < jumpers.size(); ++i)
    EXPECT_NEAR(jumpers[i].born - entries[0], expected[i], 1) << "jump " << i;
  EXPECT_EQ(Game().CountParachutist(), 0);
}

TEST_F(SequencesTest, LandingWinLetsSevenPassengersOutBesideThePlane) {
  bool sides[2] = {false, false};
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::Random::InitState(seed);
    LoadGameAt(LANDING_LEVEL);
    Tap("Canvas/PanelStart/StartButton");
    Flight().ChangeFlightAngle(615.0f);
    // Just inside the top of the strip, nose level.
    const Box strip = Bounds(Volume("LandingStrip"));
    Airplane().SetPosition({0.0f, strip.max.y + 3.0f - 0.2f, strip.min.z + 30.0f});
    const int winsBefore = Events("win");
    for (int frame = 0; frame < 180 && Events("win") == winsBefore; ++frame) RunFrames(1);
    ASSERT_EQ(Events("win") - winsBefore, 1);
    ASSERT_FALSE(Game().MGameOver);
    const long won = EventFrames("win").back();
    const glm::vec3 plane = Airplane().Position();

    std::vector<Copy> passengers;
    Follow(passengers, "Passenger", 5.0);
    ASSERT_EQ(passengers.size(), 7u);
    EXPECT_EQ(Game().ValuePassenger(), 7);
    for (std::size_t i = 0; i < passengers.size(); ++i) {
      SCOPED_TRACE("passenger " + std::to_string(i));
      const Copy& passenger = passengers[i];
      EXPECT_NEAR(passenger.born - won, static_cast<long>(i) * HALF_SECOND, 1);
      EXPECT_EQ(passenger.gone, -1);
      EXPECT_EQ(passenger.object->GetTransform().Parent(), nullptr);
      EXPECT_EQ(passenger.bornAt, plane - glm::vec3(0.0f, 3.0f, 0.0f));
      const float yaw = std::fmod(passenger.object->GetTransform().EulerAngles().y + 360.0f, 360.0f);
      const bool right = yaw >= 89.99f && yaw <= 119.01f;
      const bool left = yaw >= 240.99f && yaw <= 270.01f;
      EXPECT_TRUE(right || left) << yaw;
      EXPECT_NEAR(yaw, std::round(yaw), 0.01f);
      sides[right ? 0 : 1] = true;
    }
    // The count is never reset: a later start lets out one more and stops.
    Game().StartRoutine(Game().ExitPassenger());
    Follow(passengers, "Passenger", 2.0);
    EXPECT_EQ(passengers.size(), 8u);
    EXPECT_EQ(Game().ValuePassenger(), 8);
  }
  EXPECT_TRUE(sides[0] && sides[1]);
}

}  // namespace
}  // namespace flow_testing
