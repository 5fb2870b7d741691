// Crashes on the real scene: the one explosion per attempt and the single game over,
// whether the plane meets water, rock or the level's wall first; and the smoke effects
// with their level-flight bonus.
#include "flow_game_scene.h"

namespace flow_testing {
namespace {

class CrashTest : public GameSceneTest {
 protected:
  bool PlaneShown() {
    return Object("World/Airplane/TwoEngine").ActiveSelf() && Object("World/Airplane/OtherParts").ActiveSelf();
  }
};

TEST_F(CrashTest, FirstCrashShowsOneExplosionAndLaterOnesOnlyEndTheAttemptOnce) {
  struct Case {
    int level;
    std::vector<std::string> hits;  // tags of the volumes flown into, in order
    const char* explosion;          // the one explosion copy expected, or nullptr
  };
  const Case cases[] = {
      {0, {"Water", "Rock"}, "ExplosionWater"},
      {0, {"Rock", "Water"}, "ExplosionRock"},
      {4, {"Rock"}, "ExplosionRock"},
      // The wall ends the attempt without an explosion; a rock after it still shows one.
      {0, {"wall"}, nullptr},
      {0, {"wall", "Rock"}, "ExplosionRock"},
      {LANDING_LEVEL, {"wall", "Water", "Rock"}, "ExplosionWater"},
  };
  for (const Case& c : cases) {
    std::string trace = "level " + std::to_string(c.level) + ":";
    for (const auto& hit : c.hits) trace += " " + hit;
    SCOPED_TRACE(trace);
    LoadGameAt(c.level);
    Tap("Canvas/PanelStart/StartButton");
    const int gameOversBefore = Events("gameOver");
    for (const auto& tag : c.hits) PutPlaneInto(Volume(tag));
    RunFrames(10);
    EXPECT_EQ(Events("gameOver") - gameOversBefore, 1);
    EXPECT_TRUE(Game().MGameOver);
    EXPECT_TRUE(Object("Canvas/PanelLose").ActiveSelf());
    const std::size_t water = Named("ExplosionWater").size();
    const std::size_t rock = Named("ExplosionRock").size();
    if (c.explosion) {
      EXPECT_EQ(water + rock, 1u);
      EXPECT_EQ(Named(c.explosion).size(), 1u);
      EXPECT_TRUE(Game().EffectGameOver());
      EXPECT_FALSE(PlaneShown());
      EXPECT_EQ(Named(c.explosion).front()->GetTransform().Parent(), nullptr);
    } else {
      EXPECT_EQ(water + rock, 0u);
      EXPECT_FALSE(Game().EffectGameOver());
      EXPECT_TRUE(PlaneShown());
    }
  }
}

TEST_F(CrashTest, ExplosionAppearsAtThePlanesPositionAndHidesThePlane) {
  LoadGame();
  const glm::vec3 at(3.0f, 40.0f, 120.0f);
  Airplane().SetPosition(at);
  Game().Explosion(Airplane(), LoseReason::Rock);
  ASSERT_EQ(Named("ExplosionRock").size(), 1u);
  const engine::Transform& effect = Named("ExplosionRock").front()->GetTransform();
  EXPECT_EQ(effect.Position(), at);
  EXPECT_EQ(effect.Rotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(effect.Parent(), nullptr);
  EXPECT_FALSE(Object("World/Airplane/TwoEngine").ActiveSelf());
  EXPECT_FALSE(Object("World/Airplane/OtherParts").ActiveSelf());
  // The hidden parts include the wings and the smoke.
  EXPECT_FALSE(Object("World/Airplane/OtherParts/LeftWing").ActiveInHierarchy());
  EXPECT_FALSE(Object("World/Airplane/OtherParts/Smoke").ActiveInHierarchy());
  EXPECT_EQ(Events("explosion"), 1);
  EXPECT_EQ(Events("gameOver"), 1);
}

TEST_F(CrashTest, SmokeShowsOneEffectAndPaysTheBonusOnlyWhenSwitchingToLevelFlight) {
  LoadGame();
  const char* smokes[] = {"SmokeClimb", "SmokeDive", "SmokeBoost", "SmokeCruise"};
  auto shown = [&] {
    std::vector<int> active;
    for (int i = 0; i < 4; ++i)
      if (Object(std::string("World/Airplane/OtherParts/Smoke/") + smokes[i]).ActiveSelf()) active.push_back(i);
    return active;
  };
  // Consecutive calls, as the flight controller makes them frame after frame.
  struct Step {
    int smoke;
    int bonus;
  };
  const Step steps[] = {{2, 50}, {2, 0}, {2, 0}, {3, 0}, {2, 50}, {0, 0}, {0, 0},
                        {1, 0},  {3, 0}, {3, 0}, {1, 0}, {2, 50}, {2, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE("SmokeWing(" + std::to_string(step.smoke) + ")");
    EXPECT_EQ(Game().SmokeWing(step.smoke), step.bonus);
    EXPECT_EQ(shown(), std::vector<int>{step.smoke});
  }
}

}  // namespace
}  // namespace flow_testing
