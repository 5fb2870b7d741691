// The frame clock with its fixed-step accumulator, and the pointer and screen feed.
#include <gtest/gtest.h>

#include <limits>

#include "core_probe.h"
#include "engine/core/input.h"
#include "engine/core/time.h"

namespace core_test {
namespace {

using engine::Input;
using engine::Screen;
using engine::Time;

class TimeTest : public CoreTest {
 protected:
  // Runs frames of seconds each and returns the fixed steps of each frame, with the
  // frame and fixed delta times that callbacks saw.
  std::vector<int> StepsPerFrame(int frames, double seconds) {
    auto probe = MakeProbe("clock");
    int steps = 0;
    Probe::OnEvent() = [&](Probe& seen, const std::string& event) {
      if (&seen != probe.Get()) return;
      if (event == "fixed") {
        ++steps;
        fixedDeltas.push_back(Time::DeltaTime());
      }
      if (event == "update") frameDeltas.push_back(Time::DeltaTime());
    };
    std::vector<int> perFrame;
    for (int i = 0; i < frames; ++i) {
      steps = 0;
      engine_->Frame(seconds);
      perFrame.push_back(steps);
    }
    Probe::OnEvent() = nullptr;
    return perFrame;
  }
  std::vector<float> fixedDeltas;
  std::vector<float> frameDeltas;
};

int Sum(const std::vector<int>& values) {
  int total = 0;
  for (int v : values) total += v;
  return total;
}

TEST_F(TimeTest, SixtyFramesPerSecondGiveFiftyFixedStepsPerSecond) {
  const auto perFrame = StepsPerFrame(60, 1.0 / 60.0);
  EXPECT_EQ(Sum(perFrame), 50);
  // Five frames in six take one step, none takes two; the first frame takes none.
  EXPECT_EQ(perFrame[0], 0);
  for (int steps : perFrame) EXPECT_LE(steps, 1);
  for (float delta : fixedDeltas) EXPECT_FLOAT_EQ(delta, 0.02f);
  for (float delta : frameDeltas) EXPECT_FLOAT_EQ(delta, 1.0f / 60.0f);
  EXPECT_EQ(Time::FrameCount(), 60);
  EXPECT_NEAR(Time::Now(), 1.0, 1e-9);
  // Over ten seconds nothing drifts.
  EXPECT_EQ(Sum(StepsPerFrame(540, 1.0 / 60.0)), 450);
}

TEST_F(TimeTest, TimeScaleSlowsGameTimeButNotUnscaledTime) {
  struct Case {
    float scale;
    int steps;
  };
  for (const Case& c : {Case{1.0f, 50}, Case{0.5f, 25}, Case{2.0f, 100}, Case{0.0f, 0}}) {
    SCOPED_TRACE(c.scale);
    Time::SetTimeScale(c.scale);
    const double before = Time::Now();
    const double unscaledBefore = Time::UnscaledNow();
    const double realBefore = Time::RealNow();
    fixedDeltas.clear();
    frameDeltas.clear();
    EXPECT_EQ(Sum(StepsPerFrame(60, 1.0 / 60.0)), c.steps);
    EXPECT_NEAR(Time::Now() - before, c.scale, 1e-6);
    EXPECT_NEAR(Time::UnscaledNow() - unscaledBefore, 1.0, 1e-6);
    EXPECT_NEAR(Time::RealNow() - realBefore, 1.0, 1e-6);
    EXPECT_FLOAT_EQ(frameDeltas.back(), c.scale / 60.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
  }
  Time::SetTimeScale(-1.0f);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

// A long stall, a clock that went backwards or a broken reading is clamped once,
// before it reaches the accumulator. Real time keeps a stall in full and counts a
// broken reading as no time.
TEST_F(TimeTest, FrameTimeIsClampedBeforeItFeedsTheFixedSteps) {
  struct Case {
    double seconds;
    float delta;
    int steps;
    double real;
  };
  for (const Case& c : {Case{5.0, Time::kMaximumDeltaTime, 16, 5.0}, Case{1.0, Time::kMaximumDeltaTime, 16, 1.0},
                        Case{0.25, 0.25f, 12, 0.25}, Case{-1.0, 0.0f, 0, 0.0},
                        Case{std::numeric_limits<double>::quiet_NaN(), 0.0f, 0, 0.0},
                        Case{std::numeric_limits<double>::infinity(), 0.0f, 0, 0.0}}) {
    SCOPED_TRACE(c.seconds);
    RestartEngine();
    frameDeltas.clear();
    EXPECT_EQ(Sum(StepsPerFrame(1, c.seconds)), c.steps);
    EXPECT_FLOAT_EQ(frameDeltas.at(0), c.delta);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), c.delta);
    EXPECT_EQ(Time::RealDeltaTime(), c.real);
    EXPECT_EQ(Time::RealNow(), c.real);
    StepsPerFrame(2, 0.5);
    EXPECT_EQ(Time::RealNow(), c.real + 1.0) << "real seconds add up unclamped";
  }
}

TEST_F(TimeTest, TargetFrameRateIsKept) {
  EXPECT_EQ(Time::TargetFrameRate(), -1);
  Time::SetTargetFrameRate(60);
  EXPECT_EQ(Time::TargetFrameRate(), 60);
}

class InputTest : public CoreTest {
 protected:
  engine::Device& Device() { return engine_->device; }
  struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
  };
  // The pointer state that a per-frame callback reads in the next frame.
  Seen NextFrame() {
    engine_->Frame(1.0 / 60.0);
    return {Input::PointerHeld(), Input::PointerDown(), Input::PointerUp()};
  }
};

TEST_F(InputTest, PointerEdgesLastExactlyOneFrame) {
  EXPECT_EQ(NextFrame(), (Seen{false, false, false}));
  Device().SetPointer({10, 20}, true);
  EXPECT_EQ(NextFrame(), (Seen{true, true, false}));
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 20));
  EXPECT_EQ(NextFrame(), (Seen{true, false, false}));
  Device().SetPointer({30, 40}, true);
  EXPECT_EQ(NextFrame(), (Seen{true, false, false}));
  Device().SetPointer({30, 40}, false);
  EXPECT_EQ(NextFrame(), (Seen{false, false, true}));
  EXPECT_EQ(NextFrame(), (Seen{false, false, false}));
}

TEST_F(InputTest, ATapShorterThanAFrameStillGoesDownAndUp) {
  Device().SetPointer({5, 5}, true);
  Device().SetPointer({6, 5}, false);
  EXPECT_EQ(NextFrame(), (Seen{false, true, true}));
  EXPECT_EQ(NextFrame(), (Seen{false, false, false}));
  // Lifting and pressing again within a frame while held.
  Device().SetPointer({5, 5}, true);
  NextFrame();
  Device().SetPointer({5, 5}, false);
  Device().SetPointer({5, 5}, true);
  EXPECT_EQ(NextFrame(), (Seen{true, true, true}));
}

// What a per-frame callback reads of the application's focus, frame by frame.
TEST_F(InputTest, FocusChangesLastExactlyOneFrame) {
  struct Seen {
    bool has, lost, gained;
    bool operator==(const Seen&) const = default;
  };
  const auto nextFrame = [this] {
    engine_->Frame(1.0 / 60.0);
    return Seen{engine::Application::HasFocus(), engine::Application::FocusLost(), engine::Application::FocusGained()};
  };
  EXPECT_EQ(nextFrame(), (Seen{true, false, false})) << "an application starts with the focus";
  Device().SetFocus(false);
  EXPECT_EQ(nextFrame(), (Seen{false, true, false}));
  EXPECT_EQ(nextFrame(), (Seen{false, false, false}));
  Device().SetFocus(true);
  EXPECT_EQ(nextFrame(), (Seen{true, false, true}));
  EXPECT_EQ(nextFrame(), (Seen{true, false, false}));
  // Gone and back between two frames: no change to act on.
  Device().SetFocus(false);
  Device().SetFocus(true);
  EXPECT_EQ(nextFrame(), (Seen{true, false, false}));
}

TEST_F(InputTest, ScreenFollowsTheConfiguredSize) {
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);
  EXPECT_EQ(Screen::Orientation(), engine::DeviceOrientation::Portrait);
  EXPECT_EQ(Screen::Platform(), engine::RuntimePlatform::Desktop);
  EXPECT_STREQ(engine::RuntimePlatformName(Screen::Platform()), "Desktop");
  Device().SetScreenSize(960, 540);
  EXPECT_EQ(Screen::Orientation(), engine::DeviceOrientation::LandscapeLeft);
  Device().SetScreenSize(0, -5);
  EXPECT_EQ(Screen::Width(), 1);
  EXPECT_EQ(Screen::Height(), 1);
}

}  // namespace
}  // namespace core_test
