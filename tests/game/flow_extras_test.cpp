/*
 * Checks a follower that trails a target, tweens that move and turn an object, and an animation
 * trigger fired at the start, all on a running engine. The small cases describe their objects as
 * JSON, activate them in the live scene, then advance frames of a chosen length and compare the
 * result with values worked out in the test. Setup happens at the first frame, so a field changed
 * by code has to be set between loading and that frame. The last test loads the game scene and
 * watches the follower and the tweens at work there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/prefs.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "flow_game_scene.h"
#include "game/flight/move_controller.h"
#include "game/flow/camera_follow.h"
#include "game/flow/game_manager.h"
#include "platform/tween/tween_runner.h"
#include "support/engine_fixture.h"

namespace {

using engine::Json;

constexpr float EPS = 1e-4f;

class SceneExtrasTest : public testing_support::EngineTest {
 protected:
  // Builds the objects of a scene text (the same form the scene files use) in the live scene.
  void Load(const Json& objects) {
    auto loaded = engine::LoadObjectJson(Json{{"objects", objects}}, "extras test", engine_->Assets());
    // Activating the objects in the active scene is what lets Find and the following frames reach
    // them.
    engine_->GetWorld().Activate(loaded.objects, *engine_->GetWorld().ActiveScene());
  }
  // The result is dereferenced unchecked, so the name must belong to a living object, and the
  // reference is good only as long as that object.
  engine::Transform& Find(const std::string& name) { return engine_->GetWorld().Find(name)->GetTransform(); }
  // Frames of one fixed step each.
  void RunFixedSteps(int count) { RunFrames(count, engine::Time::kFixedDeltaTime); }
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = EPS) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- CameraFollow ----------------------------------------------------------

struct FollowCase {
  const char* name;
  // When true, the offset comes from the starting positions at the first frame and replaces one
  // set by code.
  bool takeOffsetFromInitialPos;
  float laziness;
  bool lookAtTarget;
  glm::vec3 offsetSetByCode;
  glm::vec3 expectedOffset;
  // Equals 1 / max(laziness, 1): 40 gives 0.025, while 0, 0.25 and 1 all give 1.
  float sharePerStep;  // of the remaining distance to the goal
};

class CameraFollowTest : public SceneExtrasTest, public testing::WithParamInterface<FollowCase> {
 protected:
  static constexpr glm::vec3 TARGET_START{10.0f, 0.0f, 20.0f};
  static constexpr glm::vec3 FOLLOWER_START{10.0f, 2.0f, 15.0f};  // 5 behind and 2 above

  void LoadFollower(const FollowCase& c) {
    Load(Json::array(
        {{{"id", "target"}, {"name", "Target"}, {"position", {TARGET_START.x, TARGET_START.y, TARGET_START.z}}},
         {{"name", "Follower"},
          {"position", {FOLLOWER_START.x, FOLLOWER_START.y, FOLLOWER_START.z}},
          {"components",
           {{{"type", "CameraFollow"},
             {"fields",
              {{"m_target", "#target"},
               {"laziness", c.laziness},
               {"lookAtTarget", c.lookAtTarget},
               {"takeOffsetFromInitialPos", c.takeOffsetFromInitialPos}}}}}}}}));
    // This must come after Load, which creates the instance, and before the first frame, when an
    // offset taken from the starting positions overwrites it. The row with {7, 7, 7} relies on
    // that order.
    CameraFollow::Instance()->generalOffset = c.offsetSetByCode;
  }
};

// Runs a small model of the follower beside the real one. With laziness 10 and the offset from the
// start, the first step has no distance to cover; then the target jumps 30 along z and the
// follower closes 3, 2.7 and 2.43, so 21.87 is left over when the next move comes.
TEST_P(CameraFollowTest, HoldsTheOffsetAndClosesOnTheGoalAtTheLazinessRate) {
  const FollowCase& c = GetParam();
  LoadFollower(c);
  engine::Transform& target = Find("Target");
  engine::Transform& follower = Find("Follower");
  CameraFollow& follow = *CameraFollow::Instance();

  glm::vec3 expected = FOLLOWER_START;
  auto step = [&] {
    const glm::vec3 goal = target.Position() + c.expectedOffset;
    expected += (goal - expected) * c.sharePerStep;
    RunFixedSteps(1);
    // Checked after each step, so an offset recomputed while the follower lags behind would fail.
    ExpectNear(follow.generalOffset, c.expectedOffset);
    ExpectNear(follow.WhereCameraShouldBe(), goal);
    ExpectNear(follower.Position(), expected, 1e-3f);
    if (c.lookAtTarget) {
      // The direction is measured from the position after the step, so the turn has to account for
      // that step's movement.
      ExpectNear(follower.Forward(), glm::normalize(target.Position() - follower.Position()));
      // Forward alone says nothing about roll; this rules out an upside-down camera.
      EXPECT_GE(follower.Up().y, 0.0f);
    } else {
      ExpectNear(follower.Forward(), {0, 0, 1});
    }
  };
  step();  // first frame: the offset is fixed, then one step
  for (const glm::vec3 move : {glm::vec3(0, 0, 30), glm::vec3(-8, 4, 12), glm::vec3(0, 0, 0), glm::vec3(3, 0, -6)}) {
    target.SetPosition(target.Position() + move);
    for (int i = 0; i < 3; ++i) step();
  }
}

// FOLLOWER_START minus TARGET_START: (10 - 10, 2 - 0, 15 - 20). Changing either start means
// changing this too.
constexpr glm::vec3 BEHIND_ABOVE{0.0f, 2.0f, -5.0f};

// The zero-offset row has lookAtTarget off: as the follower nears the target, the direction
// between them shrinks towards a zero vector, which cannot be normalized. gtest needs each case
// name to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFollowTest,
    testing::Values(FollowCase{"OffsetFromStartLaziness10", true, 10.0f, true, {}, BEHIND_ABOVE, 0.1f},
                    FollowCase{"OffsetFromStartLaziness1Snaps", true, 1.0f, true, {}, BEHIND_ABOVE, 1.0f},
                    FollowCase{"Laziness0SnapsLike1", true, 0.0f, false, {}, BEHIND_ABOVE, 1.0f},
                    FollowCase{"LazinessBelow1Snaps", true, 0.25f, true, {}, BEHIND_ABOVE, 1.0f},
                    FollowCase{"Laziness40", true, 40.0f, false, {}, BEHIND_ABOVE, 0.025f},
                    FollowCase{"StartOffsetReplacesOneSetByCode", true, 10.0f, true, {7, 7, 7}, BEHIND_ABOVE, 0.1f},
                    FollowCase{"NoOffsetConvergesOntoTheTarget", false, 10.0f, false, {}, {0, 0, 0}, 0.1f},
                    FollowCase{"OffsetSetByCodeIsKept", false, 4.0f, true, {1, 3, -2}, {1, 3, -2}, 0.25f}),
    [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST_F(SceneExtrasTest, CameraFollowNoOffsetEndsOnTheTarget) {
  Load(Json::array(
      {{{"id", "target"}, {"name", "Target"}, {"position", {4, 5, 6}}},
       {{"name", "Follower"},
        {"position", {0, 0, 0}},
        {"components",
         {{{"type", "CameraFollow"},
           {"fields", {{"m_target", "#target"}, {"laziness", 10}, {"takeOffsetFromInitialPos", false}}}}}}}}));
  // Each step leaves nine tenths of the distance, so the starting 8.8 units fall below 0.001 after
  // about 87 steps.
  RunFixedSteps(300);
  ExpectNear(Find("Follower").Position(), {4, 5, 6}, 1e-3f);
}

// The follower moves on physics steps only: frames too short for a step leave it where
// it is, and a long frame with several steps closes in once per step.
TEST_F(SceneExtrasTest, CameraFollowMovesOncePerPhysicsStep) {
  Load(Json::array(
      {{{"id", "target"}, {"name", "Target"}, {"position", {0, 0, 10}}},
       {{"name", "Follower"},
        {"position", {0, 0, 0}},
        {"components",
         {{{"type", "CameraFollow"},
           {"fields", {{"m_target", "#target"}, {"laziness", 2}, {"takeOffsetFromInitialPos", false}}}}}}}}));
  RunFixedSteps(1);
  ExpectNear(Find("Follower").Position(), {0, 0, 5});
  // Three quarters of a step: no step yet.
  RunFrames(3, engine::Time::kFixedDeltaTime / 4.0);
  ExpectNear(Find("Follower").Position(), {0, 0, 5});
  // Then three steps in one frame, each halving the rest.
  RunFrames(1, engine::Time::kFixedDeltaTime / 4.0 + 2.0 * engine::Time::kFixedDeltaTime);
  // The stored three quarters plus 2.25 steps make three: 5 goes to 7.5, 8.75 and 9.375.
  ExpectNear(Find("Follower").Position(), {0, 0, 10.0f - 5.0f / 8.0f});
}

struct MissingTargetCase {
  const char* name;
  bool withTarget;  // a target at first, destroyed after some steps
};

class CameraFollowMissingTargetTest : public SceneExtrasTest, public testing::WithParamInterface<MissingTargetCase> {};

// The warning must come once, not once per frame, and the follower must then stay put. A Target
// object is loaded in both cases, so NeverSet also shows that its mere presence does not give the
// follower a target.
TEST_P(CameraFollowMissingTargetTest, WarnsExactlyOnceWithTheObjectAsContext) {
  Json follow = {{"type", "CameraFollow"}, {"fields", {{"laziness", 1}}}};
  if (GetParam().withTarget) follow["fields"]["m_target"] = "#target";
  Load(Json::array({{{"id", "target"}, {"name", "Target"}, {"position", {0, 0, 10}}},
                    {{"name", "Follower"}, {"position", {1, 1, 1}}, {"components", {follow}}}}));
  if (GetParam().withTarget) {
    RunFixedSteps(5);
    // Silence while the target lives is checked first, so the single warning counted later belongs
    // to the loss.
    EXPECT_EQ(log_->Count(CameraFollow::MISSING_TARGET_MESSAGE), 0);
    engine_->GetWorld().Destroy(*engine_->GetWorld().Find("Target"));
  }
  const glm::vec3 before = Find("Follower").Position();
  RunFixedSteps(100);

  EXPECT_EQ(log_->Count(CameraFollow::MISSING_TARGET_MESSAGE), 1);
  for (const auto& entry : log_->Entries())
    if (entry.message == CameraFollow::MISSING_TARGET_MESSAGE) {
      EXPECT_EQ(entry.level, engine::LogLevel::Warning);
      // The operator turns the handle into the object, so the address compared is the object's,
      // not the handle's.
      EXPECT_EQ(entry.contextObject, &engine_->GetWorld().Find("Follower").operator*());
      EXPECT_EQ(entry.context, "Follower");
    }
  ExpectNear(Find("Follower").Position(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraFollowMissingTargetTest,
                         testing::Values(MissingTargetCase{"NeverSet", false},
                                         MissingTargetCase{"DestroyedLater", true}),
                         [](const testing::TestParamInfo<MissingTargetCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- TweenManager ----------------------------------------------------------

struct TweenSample {
  double seconds;  // of tween time: frames after the first
  glm::vec3 position;
  // Only the facing direction is compared, so whole turns cancel out: 450 is written as 90.
  float yaw;  // degrees about the vertical axis
};

struct TweenCase {
  const char* name;
  // Seconds for one pass of endRotate, which then repeats; 0 starts no rotation.
  float timeRotation;
  glm::vec3 endRotate;
  // Seconds the slide takes once the delay is over; 0 starts no move.
  float timeMoving;
  glm::vec3 endPosition;
  // Holds back the move but not the rotation: the turning rows reach 90 degrees after 1 s in spite
  // of a delay of 1.
  float delay;
  std::size_t tweensStarted;
  std::vector<TweenSample> samples;  // in time order
};

class TweenManagerTest : public SceneExtrasTest, public testing::WithParamInterface<TweenCase> {};

// Sample times have to be multiples of this, or rounding would check them at another moment.
constexpr double TWEEN_FRAME = 0.1;

TEST_P(TweenManagerTest, StartsTheConfiguredMotionsAtTheFirstFrame) {
  const TweenCase& c = GetParam();
  Load(Json::array({{{"name", "Windmill"},
                     {"position", {1, 2, 3}},
                     {"components",
                      {{{"type", "TweenManager"},
                        {"fields",
                         {{"m_endValueRotate", {c.endRotate.x, c.endRotate.y, c.endRotate.z}},
                          {"m_timeRotation", c.timeRotation},
                          {"m_endValuePosition", {c.endPosition.x, c.endPosition.y, c.endPosition.z}},
                          {"m_timeMoving", c.timeMoving},
                          {"m_delay", c.delay}}}}}}}}));
  engine::Transform& windmill = Find("Windmill");
  RunFrames(1, TWEEN_FRAME);  // the first frame starts the tweens; they count from the next
  EXPECT_EQ(tween::TweenRunner::Current().PlayingCount(), c.tweensStarted);

  long framesRun = 0;
  for (const TweenSample& sample : c.samples) {
    // Rounded, because 0.1 has no exact binary form: 0.3 / 0.1 comes out just below 3, and
    // truncation would lose a frame.
    const long frames = std::lround(sample.seconds / TWEEN_FRAME);
    // Runs only the frames since the last sample, which is why samples must be in time order; from
    // 0.5 s to 1 s that is 5 more.
    RunFrames(static_cast<int>(frames - framesRun), TWEEN_FRAME);
    framesRun = frames;
    SCOPED_TRACE(testing::Message() << "after " << sample.seconds << " s");
    ExpectNear(windmill.LocalPosition(), sample.position, 1e-3f);
    ExpectNear(windmill.Forward(), engine::EulerToQuat({0, sample.yaw, 0}) * glm::vec3(0, 0, 1), 1e-3f);
  }
}

// Has to match the position written into the Windmill's JSON above.
const glm::vec3 START{1, 2, 3};
const glm::vec3 END{1, 6, -1};
// The slide has constant speed, so a share of its time is the same share of the way: Along(0.25f)
// is (1, 3, 2).
glm::vec3 Along(float share) { return START + (END - START) * share; }

// With a delay of 1 s and a move of 2 s, the sample at 1.5 s sits at (1.5 - 1) / 2 = 0.25 of the
// way. A turn of 4 s means 90 degrees a second, so 6.5 s gives 585, or 225 after a full turn. The
// late samples show that the move holds its end while the rotation goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenManagerTest,
    testing::Values(
        TweenCase{"BothZeroStartNothing", 0, {0, 360, 0}, 0, END, 1, 0, {{0.5, START, 0}, {6, START, 0}}},
        TweenCase{"MoveWaitsTheDelaySlidesOnceAndStays",
                  0,
                  {0, 360, 0},
                  2,
                  END,
                  1,
                  1,
                  {{0.5, START, 0},
                   {1, START, 0},
                   {1.5, Along(0.25f), 0},
                   {2, Along(0.5f), 0},
                   {2.5, Along(0.75f), 0},
                   {3, END, 0},
                   {8, END, 0}}},
        TweenCase{"MoveWithoutDelayStartsAtOnce", 0, {}, 1, END, 0, 1, {{0.5, Along(0.5f), 0}, {4, END, 0}}},
        TweenCase{
            "RotationTurnsOnceEvery4SecondsWithoutEnd",
            4,
            {0, 360, 0},
            0,
            END,
            1,
            1,
            {{1, START, 90}, {2, START, 180}, {3, START, 270}, {5, START, 90}, {6.5, START, 225}, {42, START, 180}}},
        TweenCase{"BothRunTogether",
                  4,
                  {0, 360, 0},
                  2,
                  END,
                  1,
                  2,
                  {{1, START, 90}, {2, Along(0.5f), 180}, {3, END, 270}, {9, END, 90}}}),
    [](const testing::TestParamInfo<TweenCase>& info) { return std::string(info.param.name); });

TEST_F(SceneExtrasTest, TweenRotationKeepsPlayingAfterManyTurns) {
  Load(Json::array(
      {{{"name", "Ring"},
        {"components",
         {{{"type", "TweenManager"}, {"fields", {{"m_endValueRotate", {0, 360, 0}}, {"m_timeRotation", 4}}}}}}}}));
  // The extra frame starts the tween; the other 600 last 60 s, which at 4 s a turn brings the ring
  // back to facing +z.
  RunFrames(1 + 600, TWEEN_FRAME);  // fifteen turns
  EXPECT_EQ(tween::TweenRunner::Current().PlayingCount(), 1u);
  ExpectNear(Find("Ring").Forward(), {0, 0, 1}, 1e-3f);
}

// ---- PeopleController ------------------------------------------------------

TEST_F(SceneExtrasTest, PeopleControllerNamesItsObjectAndFiresItsTriggerOnce) {
  Load(Json::array(
      {{{"id", "swimmer"},
        {"name", "Swimmer"},
        {"components",
         {{{"type", "Animator"},
           {"fields",
            {{"motions",
              {{{"kind", "clip"}, {"trigger", "Wave"}, {"rate", 1}, {"duration", 1}, {"angles", {0, 0, 40}}}}}}}},
          {{"type", "PeopleController"},
           {"fields", {{"m_nameTriggerAnimation", "Wave"}, {"m_animator", "#swimmer"}}}}}}}}));
  auto animator = engine_->GetWorld().Find("Swimmer")->GetComponent<engine::Animator>();
  RunFrames(1);
  EXPECT_TRUE(animator->IsClipPlaying("Wave"));
  RunFrames(120);
  // The clip has ended and the trigger is used up, so nothing is left to start it again.
  EXPECT_FALSE(animator->IsClipPlaying("Wave"));
  EXPECT_FALSE(animator->IsTriggerSet("Wave"));
  EXPECT_EQ(log_->Count("Swimmer"), 1);
}

// A missing animator costs only the animation: the name is still logged, along with one message
// that carries the trigger's name.
TEST_F(SceneExtrasTest, PeopleControllerWithoutAnimatorSaysSo) {
  Load(Json::array(
      {{{"name", "Walker"},
        {"components", {{{"type", "PeopleController"}, {"fields", {{"m_nameTriggerAnimation", "Walk"}}}}}}}}));
  RunFrames(1);
  EXPECT_EQ(log_->Count("Walker"), 1);
  EXPECT_EQ(log_->Count("PeopleController: m_animator is not set, so trigger 'Walk' was not fired"), 1);
}

// ---- The game scene ----------------------------------------------------------

TEST_F(SceneExtrasTest, TheGameSceneExtrasMove) {
  struct Case {
    int level;
    const char* object;  // one that a tween moves or turns
  };
  using flow_testing::GameSceneTest;
  for (const Case c : {Case{GameSceneTest::LevelIndex("Flight"), "Sailboat"},
                       Case{GameSceneTest::LevelIndex("LandingBase"), "Rotor"}}) {
    SCOPED_TRACE(c.object);
    // Stored before the load, so that the scene comes up at this level.
    engine::Prefs::SetInt("Level", c.level);
    engine_->Scenes().LoadSceneNow(0);
    // Drops what loading and the previous pass logged, so the level check at the end covers just
    // the frames that follow.
    log_->Clear();
    RunFrames(2);
    engine::Transform& airplane = engine_->GetWorld().Find("Airplane")->GetTransform();
    engine::Transform& follower = CameraFollow::Instance()->GetTransform();
    const glm::vec3 offset = follower.Position() - airplane.Position();
    engine::Transform& extra = Find(c.object);
    // A copy of the whole matrix, so the later comparison catches both sliding and turning.
    const glm::mat4 before = extra.LocalToWorld();

    GameManager::Instance()->StartGame(false, true);
    MoveController::Instance()->ChangeFlightAngle(615.0f);
    RunFrames(120);
    EXPECT_GT(glm::length(airplane.Position()), 20.0f) << "the plane flies";
    // The follower closes a share of the gap per step, so it trails a moving plane; a lag below 5
    // units passes.
    EXPECT_LT(glm::length(follower.Position() - (airplane.Position() + offset)), 5.0f) << "the follower keeps up";
    EXPECT_NE(extra.LocalToWorld(), before);
    // A warning, such as the follower's missing target, would fail here.
    for (const auto& entry : log_->Entries()) EXPECT_EQ(entry.level, engine::LogLevel::Info) << entry.message;
  }
}

}  // namespace
