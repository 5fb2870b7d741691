// What trigger callbacks may do: deactivate, destroy and create objects; what
// deactivation does to pairs; failing and disabled receivers.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

using physics_testing::PhysicsTest;
using physics_testing::TriggerLog;
using physics_testing::TriggerRecord;

// A probe already inside a trigger at the first step; the trigger's object hears of
// each pair first (the trigger is the pair's first collider).
class TriggerCallbackTest : public PhysicsTest {
 protected:
  // The volume spans -1 to 1 on each axis and the probe's sphere of radius 0.5 sits at its centre,
  // so the pair enters on frame 0 without anything moving. Tests set their reactions after this
  // and before the first Steps call, or they would miss that enter.
  void SetUp() override {
    PhysicsTest::SetUp();
    volume_ = BoxTrigger("Volume", {0, 0, 0}, {2, 2, 2}, "Ring");
    probe_ = Probe("Probe", {0, 0, 0}, 0.5f);
    volumeLog_ = Listen(*volume_);
    probeLog_ = Listen(*probe_);
  }

  // A Ref tests false once its object or component is destroyed, which is how the tests see that a
  // destruction took place.
  engine::Ref<engine::SceneObject> volume_;
  engine::Ref<engine::SceneObject> probe_;
  engine::Ref<TriggerLog> volumeLog_;
  engine::Ref<TriggerLog> probeLog_;
};

TEST_F(TriggerCallbackTest, DestroyingTheOtherObjectAtOnceStopsItsCallbacks) {
  // TriggerLog records before it runs the reaction, so the enter is kept although the probe is
  // gone when the reaction returns. The probe's own log dies with it, so only the volume's log is
  // read afterwards.
  volumeLog_->reaction = [&](engine::Collider& other, bool) { World().DestroyImmediate(other.Owner()); };
  Steps(3);
  EXPECT_EQ(volumeLog_->records, (std::vector<TriggerRecord>{{"enter", "Probe", 0}}));
  EXPECT_FALSE(probe_);
  EXPECT_EQ(Physics().TriggerPairCount(), 0u);
  EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(TriggerCallbackTest, DestroyingItsOwnObjectAtOnceStopsTheRestOfTheDelivery) {
  // Added after volumeLog_ on the same object, so it goes down with the volume when the first
  // log's reaction destroys it.
  auto second = volume_->AddComponent<TriggerLog>();
  volumeLog_->reaction = [&](engine::Collider&, bool) { World().DestroyImmediate(*volume_); };
  Steps(2);
  EXPECT_FALSE(second);
  EXPECT_TRUE(probeLog_->records.empty());
  EXPECT_EQ(Physics().TriggerPairCount(), 0u);
}

TEST_F(TriggerCallbackTest, DeferredDestructionEndsThePairSilentlyAtTheEndOfTheFrame) {
  // Destroy only marks the probe here, unlike DestroyImmediate. The two further steps would show a
  // leave in the volume's log if ending the pair sent one.
  probeLog_->reaction = [&](engine::Collider&, bool) { engine::Destroy(probe_); };
  Steps(3);
  // The probe lives until the end of its frame, so both sides hear the enter.
  EXPECT_EQ(volumeLog_->records, (std::vector<TriggerRecord>{{"enter", "Probe", 0}}));
  EXPECT_EQ(Physics().TriggerPairCount(), 0u);
}

TEST_F(PhysicsTest, SwitchingTheOtherSideOffInACallbackEndsThePairAndSwitchingOnEntersAgain) {
  struct SwitchCase {
    const char* name;
    std::function<void(engine::Collider&, bool on)> turn;
  };
  const std::vector<SwitchCase> cases = {
      {"object deactivated", [](engine::Collider& c, bool on) { c.Owner().SetActive(on); }},
      {"collider disabled", [](engine::Collider& c, bool on) { c.SetEnabled(on); }},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case starts the frame count at 0 again, which the expected frames
    // rely on.
    RestartEngine();
    auto volume = BoxTrigger("Volume", {0, 0, 0}, {2, 2, 2});
    auto probe = Probe("Probe", {0, 0, 0}, 0.5f);
    auto volumeLog = Listen(*volume);
    auto probeLog = Listen(*probe);
    volumeLog->reaction = [&](engine::Collider& other, bool) {
      // The record is already added, so the size is 1 only on the first enter. The enter on frame
      // 2 leaves the probe on, and the probe's log then hears it too.
      if (volumeLog->records.size() == 1) c.turn(other, false);
    };
    Steps(2);
    EXPECT_TRUE(probeLog->records.empty());
    EXPECT_EQ(Physics().TriggerPairCount(), 0u);
    c.turn(*probe->GetComponent<engine::Collider>(), true);
    Steps(1);
    EXPECT_EQ(volumeLog->records, (std::vector<TriggerRecord>{{"enter", "Probe", 0}, {"enter", "Probe", 2}}));
    EXPECT_EQ(probeLog->records, (std::vector<TriggerRecord>{{"enter", "Volume", 2}}));
  }
}

TEST_F(TriggerCallbackTest, AColliderSwitchedOffAndOnInACallbackStartsAFreshPair) {
  volumeLog_->reaction = [&](engine::Collider& other, bool) {
    // Without this guard each new enter would switch the collider again and start yet another pair
    // on the following step.
    if (volumeLog_->records.size() > 1) return;
    other.SetEnabled(false);
    other.SetEnabled(true);
  };
  Steps(2);
  EXPECT_EQ(volumeLog_->records, (std::vector<TriggerRecord>{{"enter", "Probe", 0}, {"enter", "Probe", 1}}));
  EXPECT_EQ(probeLog_->records, (std::vector<TriggerRecord>{{"enter", "Volume", 1}}));
}

// One step per state: on at frame 0, collider off at 1, on at 2, volume inactive at 3, active at
// 4. Enters therefore fall on the even frames, and a leave would show up as an extra record.
TEST_F(TriggerCallbackTest, DisablingAColliderOrDeactivatingAnObjectSendsNoLeave) {
  Steps(1);
  probe_->GetComponent<engine::Collider>()->SetEnabled(false);
  Steps(1);
  probe_->GetComponent<engine::Collider>()->SetEnabled(true);
  Steps(1);
  volume_->SetActive(false);
  Steps(1);
  volume_->SetActive(true);
  Steps(1);
  const std::vector<TriggerRecord> expected = {{"enter", "Volume", 0}, {"enter", "Volume", 2}, {"enter", "Volume", 4}};
  EXPECT_EQ(probeLog_->records, expected);
  EXPECT_EQ(volumeLog_->records.size(), 3u);
}

TEST_F(TriggerCallbackTest, ObjectsCreatedInACallbackTakePartFromTheNextStep) {
  engine::Ref<engine::SceneObject> copy;
  engine::Ref<TriggerLog> copyLog;
  volumeLog_->reaction = [&](engine::Collider&, bool enter) {
    // The copy's own enter on frame 1 runs this reaction again; the check on copy stops it from
    // creating a second one. Copy and Probe overlap as well, but neither is a trigger, so copyLog
    // hears only of the volume.
    if (!enter || copy) return;
    copy = Probe("Copy", {0, 0, 0}, 0.5f);
    copyLog = Listen(*copy);
  };
  Steps(3);
  EXPECT_EQ(volumeLog_->records, (std::vector<TriggerRecord>{{"enter", "Probe", 0}, {"enter", "Copy", 1}}));
  EXPECT_EQ(copyLog->records, (std::vector<TriggerRecord>{{"enter", "Volume", 1}}));
}

TEST_F(TriggerCallbackTest, EveryEnabledComponentOfBothObjectsHearsOnce) {
  // The probe now carries three logs. The second step checks that a pair that merely persists is
  // not announced again.
  auto second = Listen(*probe_);
  auto disabled = Listen(*probe_);
  disabled->SetEnabled(false);
  Steps(2);
  const std::vector<TriggerRecord> once = {{"enter", "Volume", 0}};
  EXPECT_EQ(probeLog_->records, once);
  EXPECT_EQ(second->records, once);
  EXPECT_TRUE(disabled->records.empty());
}

TEST_F(TriggerCallbackTest, AFailingCallbackIsLoggedAndDeliveryGoesOn) {
  // The volume hears first, so the probe's record proves that the exception stopped neither the
  // step nor the other side's delivery.
  volumeLog_->reaction = [](engine::Collider&, bool) { throw std::runtime_error("boom"); };
  Steps(1);
  EXPECT_EQ(log_->Count("exception in OnTriggerEnter: boom"), 1);
  EXPECT_EQ(probeLog_->records, (std::vector<TriggerRecord>{{"enter", "Volume", 0}}));
}

TEST_F(TriggerCallbackTest, MovingTheOtherObjectAwayInACallbackLeavesOnTheNextStep) {
  volumeLog_->reaction = [&](engine::Collider& other, bool enter) {
    // At x = 10 the probe spans 9.5 to 10.5, far from the volume's edge at 1. Its own enter on
    // frame 0 still arrives, because the pair was found before the move; the leave follows on
    // frame 1.
    if (enter) other.GetTransform().SetPosition({10, 0, 0});
  };
  Steps(2);
  EXPECT_EQ(probeLog_->records, (std::vector<TriggerRecord>{{"enter", "Volume", 0}, {"leave", "Volume", 1}}));
}

TEST_F(TriggerCallbackTest, ASceneReloadEndsEveryPairWithoutCallbacks) {
  // This step forms the pair, so that the scene change has one to end.
  Steps(1);
  World().ReplaceActiveScene("next", 1);
  Steps(1);
  EXPECT_EQ(Physics().TriggerPairCount(), 0u);
  EXPECT_TRUE(log_->Entries().empty());
}

}  // namespace
