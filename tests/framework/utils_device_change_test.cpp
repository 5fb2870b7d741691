/*
 * Checks a component that polls the device and reports changes of screen size and orientation
 * through streams belonging to the class, not to one object. The delay, the subscribers and the
 * running check are shared by all the watchers, so the tests look at how several watchers, a
 * destroyed one and an engine restart affect that state. Time passes only through RunFrames, which
 * makes the moment of each check predictable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "framework/core/utils/device_change.h"
#include "support/engine_fixture.h"

namespace {

using engine::DeviceOrientation;
using Vesko::Core::Utils::DeviceChange;

class DeviceChangeTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Comes after the base set-up, because a new engine starts without subscribers, as the last
    // test shows.
    DeviceChange::OnResolutionChange().Subscribe([this](glm::vec2 size) { sizes_.push_back(size); });
    DeviceChange::OnOrientationChange().Subscribe(
        [this](DeviceOrientation orientation) { orientations_.push_back(orientation); });
  }

  engine::Ref<DeviceChange> MakeWatcher(const char* name = "watcher") {
    return engine::World::Get().CreateObject(name)->AddComponent<DeviceChange>();
  }
  // Frames of 1/60 s covering the given seconds.
  void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0) + 1); }

  std::vector<glm::vec2> sizes_;
  std::vector<DeviceOrientation> orientations_;
};

TEST_F(DeviceChangeTest, ReportsEachChangeOnceAtTheNextCheckTest) {
  MakeWatcher("first");
  MakeWatcher("second");
  // The first frame only takes the starting values and reports nothing.
  RunFrames(1);
  EXPECT_TRUE(sizes_.empty());
  EXPECT_TRUE(orientations_.empty());

  engine_->device.SetScreenSize(960, 540);  // also turns the device to landscape
  RunFrames(10);
  EXPECT_TRUE(sizes_.empty());  // the next check is half a second after the first
  // 0.5 s becomes 30 + 1 = 31 frames, which together with the 10 before reaches the next check.
  RunSeconds(0.5);
  // Two watchers are alive, yet the change is reported once.
  ASSERT_EQ(sizes_.size(), 1u);
  EXPECT_EQ(sizes_[0], glm::vec2(960.0f, 540.0f));
  EXPECT_EQ(orientations_, std::vector<DeviceOrientation>{DeviceOrientation::LandscapeLeft});

  engine_->device.orientation = DeviceOrientation::LandscapeRight;
  RunSeconds(0.5);
  EXPECT_EQ(orientations_,
            (std::vector<DeviceOrientation>{DeviceOrientation::LandscapeLeft, DeviceOrientation::LandscapeRight}));
  EXPECT_EQ(sizes_.size(), 1u);
}

TEST_F(DeviceChangeTest, UndeterminedAndFlatOrientationsAreIgnoredTest) {
  MakeWatcher();
  RunFrames(1);
  for (DeviceOrientation flat : {DeviceOrientation::FaceUp, DeviceOrientation::FaceDown, DeviceOrientation::Unknown}) {
    engine_->device.orientation = flat;
    // Longer than the pause between checks, so each of the three orientations is seen by one.
    RunSeconds(0.5);
  }
  EXPECT_TRUE(orientations_.empty());
  // Back from face down to the orientation seen before is no change either.
  engine_->device.orientation = DeviceOrientation::Portrait;
  RunSeconds(0.5);
  engine_->device.orientation = DeviceOrientation::PortraitUpsideDown;
  RunSeconds(0.5);
  EXPECT_EQ(orientations_, std::vector<DeviceOrientation>{DeviceOrientation::PortraitUpsideDown});
}

TEST_F(DeviceChangeTest, DestroyingOneComponentStopsEveryCheckTest) {
  auto first = MakeWatcher("first");
  MakeWatcher("second");
  RunFrames(1);
  // The second watcher is still alive, but the checks are shared and end with the first one
  // destroyed.
  engine::Destroy(first->OwnerRef());
  RunFrames(1);

  engine_->device.SetScreenSize(600, 800);
  RunSeconds(2.0);
  EXPECT_TRUE(sizes_.empty());
  EXPECT_EQ(engine::World::Get().RunningRoutineCount(), 0u);

  // A component made afterwards ends at its first check without reporting.
  MakeWatcher("late");
  engine_->device.SetScreenSize(700, 900);
  RunSeconds(1.0);
  EXPECT_TRUE(sizes_.empty());
  EXPECT_EQ(engine::World::Get().RunningRoutineCount(), 0u);
}

TEST_F(DeviceChangeTest, APauseKeepsTheDelayReadWhenChecksStartedTest) {
  EXPECT_FLOAT_EQ(DeviceChange::CheckDelay(), 0.5f);
  // Has to come before the first watcher, since the delay is read when the checks start.
  DeviceChange::SetCheckDelay(0.1f);
  MakeWatcher();
  RunFrames(1);
  DeviceChange::SetCheckDelay(100.0f);
  EXPECT_FLOAT_EQ(DeviceChange::CheckDelay(), 100.0f);

  engine_->device.SetScreenSize(541, 961);
  // 13 frames are enough for a delay of 0.1 s but not for the default 0.5 or the new 100, so a
  // report proves that 0.1 is still in use.
  RunSeconds(0.2);
  EXPECT_EQ(sizes_, std::vector<glm::vec2>{glm::vec2(541.0f, 961.0f)});
}

TEST_F(DeviceChangeTest, EveryEngineStartsWithTheInitialValuesTest) {
  // Leaves both a changed delay and stopped checks behind, to show that the restart clears the
  // two.
  DeviceChange::SetCheckDelay(3.0f);
  auto watcher = MakeWatcher();
  RunFrames(1);
  engine::Destroy(watcher->OwnerRef());
  RunFrames(1);

  RestartEngine();
  EXPECT_FLOAT_EQ(DeviceChange::CheckDelay(), 0.5f);
  EXPECT_FALSE(DeviceChange::OnResolutionChange().HasSubscribers());
  // The fixture's subscriptions went with the old engine, so this test collects the sizes itself.
  std::vector<glm::vec2> sizes;
  DeviceChange::OnResolutionChange().Subscribe([&sizes](glm::vec2 size) { sizes.push_back(size); });
  MakeWatcher();
  RunFrames(1);
  engine_->device.SetScreenSize(300, 400);
  RunSeconds(0.5);
  EXPECT_EQ(sizes, std::vector<glm::vec2>{glm::vec2(300.0f, 400.0f)});
}

}  // namespace
