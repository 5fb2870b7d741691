/*
 * Tests tweens by running engine frames of known length and comparing the transform with the value
 * that the elapsed time should give. MakeObject supplies a target, RunTo goes to a total number of
 * frames so that tables can list running totals, and Playing asks the current runner how many
 * tweens are left. The tests go from delays, loops and start values to the ways a tween ends and
 * the arguments it refuses; the easing curves are checked last, without an engine.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"
#include "support/engine_fixture.h"

namespace {

using engine::Transform;

struct TimedValue {
  int frames;
  float value;
};

class TweenTest : public testing_support::EngineTest {
 protected:
  Transform& MakeObject(const std::string& name = "Tweened") {
    return engine_->GetWorld().CreateObject(name)->GetTransform();
  }
  // The angle in degrees between two rotations.
  static float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The dot product is the cosine of half the angle. Its absolute value is taken because q and
    // -q are the same rotation, and the limit of 1 keeps a rounding error from turning acos into
    // NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
  }
  std::size_t Playing() { return tween::TweenRunner::Current().PlayingCount(); }
  // Runs frames until totalFrames have run since the first call of the test.
  void RunTo(int totalFrames, double seconds = engine::Time::kSteadyFrameSeconds) {
    // Runs only the difference: totals of 3 and then 5 run 3 frames and 2 more, so totals must not
    // fall. Direct calls of RunFrames are not counted in framesRun_.
    RunFrames(totalFrames - framesRun_, seconds);
    framesRun_ = totalFrames;
  }

  int framesRun_ = 0;
};

TEST_F(TweenTest, DelayedMoveWaitsThenSlidesOnceAndStopsExactlyAtTheEnd) {
  Transform& t = MakeObject();
  t.SetLocalPosition({0.1f, 0.2f, 0.3f});
  const glm::vec3 end{6.1f, -1.3f, 2.9f};
  // No ease is set, and the rows expect even speed: after 10 frames, 1.0 s less the delay of 0.5 s
  // is half the way.
  tween::Tween move = tween::LocalMove(t, end, 1.0f).SetDelay(0.5f);

  // (total frames of 0.1 s so far, expected share of the way)
  const TimedValue rows[] = {{3, 0.0f}, {5, 0.0f}, {6, 0.1f}, {10, 0.5f}, {14, 0.9f}};
  for (const TimedValue& row : rows) {
    RunTo(row.frames, 0.1);
    const glm::vec3 expected = glm::vec3(0.1f, 0.2f, 0.3f) + (end - glm::vec3(0.1f, 0.2f, 0.3f)) * row.value;
    const glm::vec3 got = t.LocalPosition();
    EXPECT_NEAR(got.x, expected.x, 1e-4) << "after " << row.frames << " frames";
    EXPECT_NEAR(got.y, expected.y, 1e-4) << "after " << row.frames << " frames";
    EXPECT_TRUE(move.IsPlaying());
  }
  RunFrames(1, 0.1);
  // Compared exactly, unlike the rows above: the last step has to give the end value itself,
  // without the rounding of an interpolation.
  EXPECT_EQ(t.LocalPosition(), end);
  EXPECT_FALSE(move.IsPlaying());
  RunFrames(10, 0.1);
  EXPECT_EQ(t.LocalPosition(), end);
  EXPECT_EQ(Playing(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenPlaybackBeginsAfterTheDelay) {
  Transform& t = MakeObject();
  tween::LocalMove(t, {2, 0, 0}, 1.0f).SetDelay(0.5f);
  RunFrames(2, 0.1);
  // Moved at 0.2 s, still within the delay. Halfway from 1 to 2 is 1.5; a start value read when
  // the tween was made would give 1.0.
  t.SetLocalPosition({1, 0, 0});
  RunFrames(8, 0.1);  // 0.5 s into playback
  EXPECT_NEAR(t.LocalPosition().x, 1.5f, 1e-4);
}

TEST_F(TweenTest, EndlessFullTurnRotatesAtConstantSpeedAndRestartsEachCycle) {
  Transform& t = MakeObject();
  tween::Tween spin = tween::LocalRotate(t, {0, 360, 0}, 4.0f).SetEase(tween::Ease::Linear).SetLoops(-1);
  // (total frames of 1/60 s so far, expected value)
  const TimedValue rows[] = {{30, 45}, {60, 90}, {120, 180}, {180, 270}, {239, 358.5f}, {240, 0}, {300, 90}, {6000, 0}};
  // One turn takes 240 frames at 1.5 degrees a frame, so the tolerance of 0.05 catches an error of
  // a single frame. Frame 6000 ends the 25th turn, where drift would have added up.
  for (const TimedValue& row : rows) {
    RunTo(row.frames);
    EXPECT_LT(AngleBetween(t.LocalRotation(), engine::EulerToQuat({0, row.value, 0})), 0.05f)
        << "after " << row.frames << " frames";
  }
  EXPECT_TRUE(spin.IsPlaying());
}

TEST_F(TweenTest, LoopsRestartFromTheStartValueAndEndOnTheEndValue) {
  Transform& t = MakeObject();
  tween::Tween move = tween::LocalMove(t, {1, 0, 0}, 1.0f).SetLoops(3);
  // (total frames of 0.25 s so far, expected value)
  const TimedValue rows[] = {{1, 0.25f}, {3, 0.75f}, {4, 0.0f}, {5, 0.25f}, {11, 0.75f}};
  // A cycle is 4 frames. On frame 4 the value is already back at the start, 0, instead of 1; only
  // the end of the third cycle, frame 12, rests on the end value.
  for (const TimedValue& row : rows) {
    RunTo(row.frames, 0.25);
    EXPECT_NEAR(t.LocalPosition().x, row.value, 1e-5) << "after " << row.frames << " frames";
  }
  RunFrames(1, 0.25);
  EXPECT_EQ(t.LocalPosition().x, 1.0f);
  EXPECT_FALSE(move.IsPlaying());
}

TEST_F(TweenTest, RotationFollowsTheFullEulerDifferenceOverSeveralTurns) {
  Transform& t = MakeObject();
  t.SetLocalEulerAngles({0, 90, 0});
  // 90 and 810 degrees are the same orientation, so a tween taking the shortest way between them
  // would not turn at all. The Euler angles themselves must be interpolated.
  tween::LocalRotate(t, {0, 90 + 720, 0}, 2.0f);
  RunFrames(5, 0.25);  // 1.25 s: 90 + 450 = 540, which is 180
  EXPECT_LT(AngleBetween(t.LocalRotation(), engine::EulerToQuat({0, 180, 0})), 0.05f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameCountsTimeFromTheNextFrame) {
  Transform& t = MakeObject();
  engine_->Frame(engine::Time::kSteadyFrameSeconds);
  struct Maker : engine::Component {
    void OnStart() override { tween::LocalMove(GetTransform(), {1, 0, 0}, 1.0f); }
  };
  t.Owner().AddComponent<Maker>();
  // If the frame that made the tween counted as well, 31 frames would have passed and x would be
  // about 0.517, outside the tolerance.
  RunFrames(1 + 30);  // started in the first of these frames, then 0.5 s
  EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndOnTheFirstStep) {
  Transform& t = MakeObject();
  tween::Tween move = tween::LocalMove(t, {3, 4, 5}, 0.0f);
  RunFrames(1);
  EXPECT_EQ(t.LocalPosition(), glm::vec3(3, 4, 5));
  EXPECT_FALSE(move.IsPlaying());
}

TEST_F(TweenTest, TweenEndsWithItsTargetsObject) {
  Transform& destroyed = MakeObject("Destroyed");
  Transform& unloaded = MakeObject("Unloaded");
  Transform& survivor = MakeObject("Survivor");
  tween::Tween a = tween::LocalMove(destroyed, {1, 0, 0}, 1.0f);
  // Endless, like the survivor's, so it cannot have stopped by running out. The first tween lasts
  // 1 s and is checked after only four frames.
  tween::Tween b = tween::LocalRotate(unloaded, {0, 360, 0}, 1.0f).SetLoops(-1);
  tween::Tween c = tween::LocalRotate(survivor, {0, 360, 0}, 1.0f).SetLoops(-1);
  engine_->GetWorld().SurviveSceneLoads(survivor.Owner());
  RunFrames(2);

  // The two ways for a target to go: destroyed directly, or taken along with the scene it is in.
  // The survivor was exempted from the second.
  engine::Destroy(destroyed.OwnerRef());
  engine_->GetWorld().ReplaceActiveScene("Next", 1);
  RunFrames(2);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_FALSE(b.IsPlaying());
  EXPECT_TRUE(c.IsPlaying());
  EXPECT_EQ(Playing(), 1u);
  a.SetDelay(1.0f).Kill();  // a handle of an ended tween stays harmless
}

TEST_F(TweenTest, KilledTweensStopWhereTheyAre) {
  Transform& t = MakeObject();
  tween::Tween move = tween::LocalMove(t, {1, 0, 0}, 1.0f);
  tween::LocalRotate(t, {0, 90, 0}, 1.0f);
  RunFrames(2, 0.25);
  move.Kill();
  // Left alive, the move would reach 0.75 in this frame.
  RunFrames(1, 0.25);
  EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-5);
  // Kill on a target returns how many tweens it stopped; the move, killed before, no longer
  // counts.
  EXPECT_EQ(tween::Kill(t), 1);  // the rotation was still playing
  EXPECT_EQ(tween::Kill(t), 0);
  RunFrames(1, 0.25);
  EXPECT_EQ(Playing(), 0u);
}

TEST_F(TweenTest, BadArgumentsAreRejected) {
  Transform& t = MakeObject();
  EXPECT_THROW(tween::LocalMove(t, {1, 0, 0}, -1.0f), std::invalid_argument);
  EXPECT_THROW(tween::LocalMove(t, {NAN, 0, 0}, 1.0f), std::invalid_argument);
  // The move itself is valid in this line and the next, so the exception has to come from the
  // setter.
  EXPECT_THROW(tween::LocalMove(t, {1, 0, 0}, 1.0f).SetDelay(-0.1f), std::invalid_argument);
  EXPECT_THROW(tween::LocalMove(t, {1, 0, 0}, 1.0f).SetLoops(-2), std::invalid_argument);
  // Cycles without duration take no time, so an endless number of them could not be stepped
  // through.
  EXPECT_THROW(tween::LocalRotate(t, {0, 360, 0}, 0.0f).SetLoops(-1), std::invalid_argument);
}

TEST(TweenEaseTest, CurvesStartAtZeroEndAtOneAndPassTheirMidpoint) {
  struct Row {
    tween::Ease ease;
    float middle;
  };
  const Row rows[] = {{tween::Ease::Linear, 0.5f},
                      {tween::Ease::InQuad, 0.25f},
                      {tween::Ease::OutQuad, 0.75f},
                      {tween::Ease::InOutQuad, 0.5f},
                      {tween::Ease::InOutSine, 0.5f}};
  for (const Row& row : rows) {
    // The ends are compared exactly, for a tween to start and finish on its own values. In the
    // middle InQuad gives 0.5 * 0.5 = 0.25 and OutQuad the mirrored 0.75.
    EXPECT_EQ(tween::Evaluate(row.ease, 0.0f), 0.0f);
    EXPECT_EQ(tween::Evaluate(row.ease, 1.0f), 1.0f);
    EXPECT_NEAR(tween::Evaluate(row.ease, 0.5f), row.middle, 1e-6);
    // Progress beyond the end counts as the end, as when a long frame overshoots.
    EXPECT_EQ(tween::Evaluate(row.ease, 2.0f), 1.0f);
  }
}

}  // namespace
