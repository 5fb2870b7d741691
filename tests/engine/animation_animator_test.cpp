/*
 * Drives animators through whole engine frames and checks poses, parameters, triggers, events and
 * warnings. Objects come either from scene JSON, which also exercises field loading, or from code
 * with motions added by hand. Each motion advances by scaled game time, so the expected poses
 * follow from frame count times frame length. Events go by name to the components of the
 * animator's object, where a listener logs them with the frame number. Frame numbers start at 0 in
 * each test, and the expected strings rely on that.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/animator_system.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "support/engine_fixture.h"

namespace {

using engine::Animator;
using engine::AnimatorMotion;
using engine::MotionKind;
using engine::Ref;
using engine::SceneObject;

constexpr double FRAME = 0.02;  // a frame that is exactly one fixed step

// Receives animation events by name, as a listener component would.
class EventLog : public engine::Component {
 public:
  // Returning false for other names is what lets an event count as having no receiver. The owner
  // is switched off only after the event is logged, so the event that caused it still shows up in
  // received.
  bool HandleMessage(const std::string& name) override {
    if (name != "OnGiftOpenFinished" && name != "OnLidUp") return false;
    received.push_back(name + "@" + std::to_string(engine::Time::FrameCount()));
    if (disableOwnerOnEvent) Owner().SetActive(false);
    return true;
  }
  std::vector<std::string> received;
  bool disableOwnerOnEvent = false;
};

// Holds only for a rotation purely about z, where z = sin(a/2) and w = cos(a/2): for 30 degrees, 2
// * atan2(sin 15, cos 15) gives 30 back.
float AngleAboutZ(const engine::Transform& t) {
  const glm::quat q = t.LocalRotation();
  return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

class AnimatorTest : public testing_support::EngineTest {
 protected:
  // Loaded objects take part in frames only once activated in the active scene. Errors from
  // parsing or loading pass through to the caller, which the unknown motion kind check needs.
  std::vector<Ref<SceneObject>> Load(const std::string& text) {
    auto loaded = engine::LoadObjectJson(engine::Json::parse(text), "test scene", engine_->Assets());
    engine_->GetWorld().Activate(loaded.objects, *engine_->GetWorld().ActiveScene());
    return {loaded.objects.begin(), loaded.objects.end()};
  }

  // The name 'Gift' appears in the warnings that the tests count, so changing it here breaks those
  // checks.
  Ref<Animator> MakeAnimator() {
    auto animator = engine_->GetWorld().CreateObject("Gift")->AddComponent<Animator>();
    animator->AddParameter("time", 1.0f);
    return animator;
  }

  // Lasts five frames of 0.02 s and raises the object by 1, so each frame adds 0.2. The events are
  // listed latest first, yet the trigger test expects the one at 0.04 before the one at 0.1, so
  // the order of delivery must come from their times.
  static AnimatorMotion OpenClip() {
    AnimatorMotion clip;
    clip.kind = MotionKind::Clip;
    clip.trigger = "open";
    clip.rate = 1.0f;
    clip.duration = 0.1f;
    clip.offset = {0, 1, 0};
    clip.events = {{0.1f, "OnGiftOpenFinished"}, {0.04f, "OnLidUp"}};
    return clip;
  }
};

TEST_F(AnimatorTest, PropellerSpinsAtItsRateScaledByTheTimeParameter) {
  const auto objects = Load(R"({"objects": [{"name": "Propeller", "components": [
    {"type": "Animator", "fields": {
      "parameters": [{"name": "time", "value": 1}],
      "motions": [{"kind": "spin", "target": "Blades", "axis": [0, 0, 1], "rate": 100,
                   "speedParameter": "time"}]}}],
    "children": [{"name": "Blades"}]}]})");
  auto animator = objects[0]->GetComponent<Animator>();
  const engine::Transform& blades = *objects[0]->GetTransform().Child(0);
  // 100 degrees a second over 5 * 0.02 s gives 10 degrees.
  RunFrames(5, FRAME);
  EXPECT_NEAR(AngleAboutZ(blades), 10.0f, 1e-3f);
  EXPECT_EQ(objects[0]->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)) << "only the target turns";

  animator->SetFloat("time", 3.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat("time"), 3.0f);
  // At speed 3 the same 0.1 s adds 30 degrees to the 10 already turned; the new speed does not
  // rescale the earlier turn.
  RunFrames(5, FRAME);
  EXPECT_NEAR(AngleAboutZ(blades), 40.0f, 1e-3f);

  // Scaled game time drives it: a paused game stops the propeller.
  engine::Time::SetTimeScale(0.0f);
  RunFrames(5, FRAME);
  EXPECT_NEAR(AngleAboutZ(blades), 40.0f, 1e-3f);
  // Time runs again before the animator is disabled, so only the disabled state can hold the angle
  // at 40.
  engine::Time::SetTimeScale(1.0f);
  animator->SetEnabled(false);
  RunFrames(5, FRAME);
  EXPECT_NEAR(AngleAboutZ(blades), 40.0f, 1e-3f);
}

// Sets the propeller speed in its per-frame callback, as the flight controller does.
class PropellerDriver : public engine::Component {
 public:
  Ref<Animator> animator;
  float speed = 0.0f;

 protected:
  void OnUpdate() override { animator->SetFloat("time", speed); }
};

// The callback must run before the motions are applied. Speed 2 gives 100 * 2 * 0.02 = 4 degrees
// in the first frame, where a parameter read one frame late would give 2. At speed 0 the angle
// stays at 4.
TEST_F(AnimatorTest, ParameterSetInAPerFrameCallbackDrivesTheSameFrame) {
  auto animator = MakeAnimator();
  // Kind, axis and target keep their defaults; the checks expect these to mean a spin about z of
  // the animator's own object.
  AnimatorMotion spin;
  spin.rate = 100.0f;
  spin.speedParameter = "time";
  animator->AddMotion(spin);
  auto driver = animator->Owner().AddComponent<PropellerDriver>();
  driver->animator = animator;
  driver->speed = 2.0f;
  RunFrames(1, FRAME);
  EXPECT_NEAR(AngleAboutZ(animator->GetTransform()), 4.0f, 1e-3f);
  driver->speed = 0.0f;
  RunFrames(1, FRAME);
  EXPECT_NEAR(AngleAboutZ(animator->GetTransform()), 4.0f, 1e-3f);
}

// The swing is a sine added to the pose the object had before: y is 2 + 0.5 * sin(90) = 2.5 after
// 0.25 s and 2 + 0.5 * sin(270) = 1.5 after 0.75 s. The angle follows the same phase.
TEST_F(AnimatorTest, WaveSwingsAroundTheStartingPose) {
  auto animator = MakeAnimator();
  animator->GetTransform().SetLocalPosition({0, 2, 0});
  AnimatorMotion wave;
  wave.kind = MotionKind::Wave;
  wave.rate = 1.0f;  // one cycle a second
  wave.offset = {0, 0.5f, 0};
  wave.angles = {0, 0, 30};
  animator->AddMotion(wave);
  RunFrames(1, 0.25);  // a quarter cycle: the peak
  EXPECT_NEAR(animator->GetTransform().LocalPosition().y, 2.5f, 1e-4f);
  EXPECT_NEAR(AngleAboutZ(animator->GetTransform()), 30.0f, 1e-3f);
  RunFrames(2, 0.25);  // three quarters: the other peak
  EXPECT_NEAR(animator->GetTransform().LocalPosition().y, 1.5f, 1e-4f);
  EXPECT_NEAR(AngleAboutZ(animator->GetTransform()), -30.0f, 1e-3f);
}

TEST_F(AnimatorTest, ParametersByNameAndUnknownNamesWarnOnce) {
  auto animator = MakeAnimator();
  EXPECT_TRUE(animator->HasParameter("time"));
  EXPECT_FALSE(animator->HasParameter("Time")) << "names are exact";
  EXPECT_FLOAT_EQ(animator->GetFloat("time"), 1.0f);
  // Two writes and a later read of the undeclared name leave a single warning between them, and
  // the read falls back to 0.
  animator->SetFloat("speed", 2.0f);
  animator->SetFloat("speed", 3.0f);
  EXPECT_FALSE(animator->HasParameter("speed")) << "setting does not declare";
  EXPECT_EQ(animator->GetFloat("speed"), 0.0f);
  EXPECT_EQ(log_->Count("Animator has no float parameter 'speed' (on 'Gift')"), 1);
  animator->SetTrigger("close");
  animator->SetTrigger("close");
  EXPECT_FALSE(animator->IsTriggerSet("close"));
  EXPECT_EQ(log_->Count("Animator has no clip started by trigger 'close' (on 'Gift')"), 1);
}

TEST_F(AnimatorTest, TriggerStartsTheClipOnceAndItsEventsReachTheObjectsComponents) {
  auto animator = MakeAnimator();
  auto listener = animator->Owner().AddComponent<EventLog>();
  animator->AddMotion(OpenClip());

  // These are frames 0 to 2, so the trigger set next is taken up on frame 3.
  RunFrames(3, FRAME);
  EXPECT_TRUE(listener->received.empty()) << "a clip waits for its trigger";
  EXPECT_EQ(animator->GetTransform().LocalPosition(), glm::vec3(0.0f));

  animator->SetTrigger("open");
  EXPECT_TRUE(animator->IsTriggerSet("open"));
  RunFrames(1, FRAME);  // frame 3: clip time 0.02
  EXPECT_FALSE(animator->IsTriggerSet("open")) << "the clip consumed it";
  EXPECT_TRUE(animator->IsClipPlaying("open"));
  EXPECT_NEAR(animator->GetTransform().LocalPosition().y, 0.2f, 1e-4f);
  RunFrames(4, FRAME);  // frames 4-7: 0.04 passes on frame 4, the end on frame 7
  EXPECT_EQ(listener->received, (std::vector<std::string>{"OnLidUp@4", "OnGiftOpenFinished@7"}));
  EXPECT_FALSE(animator->IsClipPlaying("open"));
  EXPECT_NEAR(animator->GetTransform().LocalPosition().y, 1.0f, 1e-4f);
  RunFrames(5, FRAME);
  EXPECT_EQ(listener->received.size(), 2u) << "a one-shot clip stays at its end";

  // Set again it plays again from its start pose.
  animator->SetTrigger("open");
  RunFrames(1, FRAME);
  // 0.2 and not 1.2: a replay starts from the original pose, not from where the last run ended.
  EXPECT_NEAR(animator->GetTransform().LocalPosition().y, 0.2f, 1e-4f);
  // Set at clip time 0.02, the trigger waits through four more frames while the clip reaches its
  // end at 0.1. The frame after that consumes it and starts the clip again.
  animator->SetTrigger("open");
  RunFrames(4, FRAME);
  EXPECT_TRUE(animator->IsTriggerSet("open")) << "kept while its clip plays";
  RunFrames(1, FRAME);
  EXPECT_FALSE(animator->IsTriggerSet("open"));
  EXPECT_TRUE(animator->IsClipPlaying("open")) << "and replayed once it ended";
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingStart) {
  auto animator = MakeAnimator();
  animator->AddMotion(OpenClip());
  animator->SetTrigger("open");
  // No frame runs between set and reset, so the clip never gets to consume the trigger.
  animator->ResetTrigger("open");
  RunFrames(2, FRAME);
  EXPECT_FALSE(animator->IsClipPlaying("open"));
  EXPECT_EQ(animator->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

// With zero duration all three events fall due on frame 0, in the order listed. The first has no
// receiver and only warns; the second reaches the listener, which deactivates the object, so the
// third is dropped.
TEST_F(AnimatorTest, EventWithoutReceiverWarnsAndAReceiverMayStopTheAnimator) {
  auto animator = MakeAnimator();
  AnimatorMotion clip = OpenClip();
  clip.duration = 0.0f;  // everything at once
  clip.events = {{0.0f, "Missing"}, {0.0f, "OnLidUp"}, {0.0f, "OnGiftOpenFinished"}};
  animator->AddMotion(clip);
  auto listener = animator->Owner().AddComponent<EventLog>();
  listener->disableOwnerOnEvent = true;
  animator->SetTrigger("open");
  RunFrames(1, FRAME);
  EXPECT_EQ(log_->Count("Animation event 'Missing' on 'Gift' has no receiver"), 1);
  EXPECT_EQ(listener->received, std::vector<std::string>{"OnLidUp@0"}) << "no events once the object is inactive";
  // The animator left the system while its own events were being delivered, so the system must
  // cope with its list shrinking in the middle of an update.
  EXPECT_EQ(engine::AnimatorSystem::Current().AnimatorCount(), 0u);
}

TEST_F(AnimatorTest, InvalidMotionsAreReportedAndNeverRun) {
  const auto objects = Load(R"({"objects": [{"name": "Broken", "components": [
    {"type": "Animator", "fields": {"motions": [
      {"kind": "spin", "axis": [0, 0, 0]},
      {"kind": "clip", "duration": 1},
      {"kind": "clip", "trigger": "t", "duration": -1}]}}]}]})");
  // Counted before any frame runs: loading alone reports each bad motion, with its own reason.
  EXPECT_EQ(log_->Count("Animator motion on 'Broken' cannot run: a spin needs a non-zero axis"), 1);
  EXPECT_EQ(log_->Count("Animator motion on 'Broken' cannot run: a clip needs a trigger"), 1);
  EXPECT_EQ(log_->Count("Animator motion on 'Broken' cannot run: a clip's duration cannot be negative"), 1);
  RunFrames(2, FRAME);
  EXPECT_EQ(objects[0]->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));

  // An unknown kind is treated more strictly than bad values: the load throws instead of logging
  // and skipping the motion.
  EXPECT_THROW(Load(R"({"objects": [{"name": "x", "components": [
    {"type": "Animator", "fields": {"motions": [{"kind": "twirl"}]}}]}]})"),
               std::exception);
}

TEST_F(AnimatorTest, MissingTargetIsReportedOnce) {
  auto animator = MakeAnimator();
  AnimatorMotion spin;
  spin.target = "Hub/Blades";
  animator->AddMotion(spin);
  // The lookup fails without ending the run, and three frames still leave one warning.
  RunFrames(3, FRAME);
  EXPECT_EQ(log_->Count("Animator on 'Gift' finds no child 'Hub/Blades' to move"), 1);
}

}  // namespace
