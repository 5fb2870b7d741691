/*
 * Tests timers and scheduled actions on two clocks. With ManualScheduler, time is a variable and
 * nothing runs until the test calls Pump, so due times, order and cancelling can be checked step
 * by step. With MainThreadTimer, whole engine frames of a chosen length drive the main thread's
 * scheduler, and the tests check in which frame a timer fires.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "platform/rx/scheduler.h"
#include "platform/rx/timer.h"
#include "support/engine_fixture.h"

namespace {

// A scheduler on a clock that the test moves by hand.
class ManualScheduler : public ::testing::Test {
 protected:
  double now_ = 100.0;
  // The clock reads now_ at every call, so assigning now_ is enough to move time. now_ is declared
  // first and so has its value before the scheduler is built.
  rx::Scheduler scheduler_{[this] { return now_; }};
};

TEST_F(ManualScheduler, ATimerFiresAtTheFirstPumpAtOrAfterItsDueTime) {
  struct Case {
    double seconds;
    std::vector<double> pumpsAt;  // seconds after subscribing
    int firesAtPump;              // index into pumpsAt
  };
  // Zero and negative delays still wait for a pump. In the fourth case the pump at 0.5 s is too
  // early, the one at 3.0 s fires late, and the one at 4.0 s must not fire again.
  const std::vector<Case> cases = {
      {0.0, {0.0}, 0},           {-1.0, {0.0}, 0},          {1.0, {0.5, 0.999, 1.0}, 2},
      {1.0, {0.5, 3.0, 4.0}, 1}, {0.3, {0.1, 0.2, 0.3}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s");
    const double start = now_;
    std::vector<std::string> seen;
    // The returned subscription is dropped, and the timer is still expected to fire: only Dispose
    // cancels.
    rx::Timer(c.seconds, scheduler_)
        .Subscribe([&seen](rx::Unit) { seen.push_back("tick"); }, {}, [&seen] { seen.push_back("done"); });
    EXPECT_TRUE(seen.empty()) << "fired during subscribe";
    for (std::size_t i = 0; i < c.pumpsAt.size(); ++i) {
      now_ = start + c.pumpsAt[i];
      scheduler_.Pump();
      const bool shouldHaveFired = static_cast<int>(i) >= c.firesAtPump;
      EXPECT_EQ(seen.empty(), !shouldHaveFired) << "pump " << i;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"tick", "done"}));
    EXPECT_EQ(scheduler_.PendingCount(), 0u);
  }
}

TEST_F(ManualScheduler, DisposingCancelsBeforeFiringAndIsHarmlessAfter) {
  int fired = 0;
  auto cancelled = rx::Timer(1.0, scheduler_).Subscribe([&fired](rx::Unit) { ++fired; });
  // The two add different amounts, so a sum of 10 proves that the kept timer alone fired, and
  // once.
  auto kept = rx::Timer(1.0, scheduler_).Subscribe([&fired](rx::Unit) { fired += 10; });
  cancelled.Dispose();
  EXPECT_EQ(scheduler_.PendingCount(), 1u);
  now_ += 2.0;
  scheduler_.Pump();
  EXPECT_EQ(fired, 10);
  EXPECT_NO_THROW(kept.Dispose());
}

TEST_F(ManualScheduler, DueActionsRunInDueThenSchedulingOrder) {
  std::vector<int> order;
  // Scheduled first but due last. The other two share a due time and must keep the order they were
  // scheduled in, although one pump runs all three.
  scheduler_.Schedule(2.0, [&order] { order.push_back(3); });
  scheduler_.Schedule(1.0, [&order] { order.push_back(1); });
  scheduler_.Schedule(1.0, [&order] { order.push_back(2); });
  now_ += 5.0;
  scheduler_.Pump();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ManualScheduler, WorkScheduledWhilePumpingWaitsForTheNextPump) {
  int chained = 0;
  // The inner action is due at once, since the clock stands still, yet it must wait. Otherwise an
  // action that reschedules itself without delay could keep a pump from ending.
  scheduler_.Schedule(0.0, [this, &chained] { scheduler_.Schedule(0.0, [&chained] { ++chained; }); });
  scheduler_.Pump();
  EXPECT_EQ(chained, 0);
  scheduler_.Pump();
  EXPECT_EQ(chained, 1);
}

TEST_F(ManualScheduler, AnActionMayCancelAnotherDueInTheSamePump) {
  int second = 0;
  rx::Subscription later;
  // Captured by reference, because later is assigned only on the next line. This action runs first
  // as the due times are equal.
  scheduler_.Schedule(1.0, [&later] { later.Dispose(); });
  later = scheduler_.Schedule(1.0, [&second] { ++second; });
  now_ += 1.0;
  scheduler_.Pump();
  EXPECT_EQ(second, 0);
}

TEST_F(ManualScheduler, ADelayThatIsNotANumberIsRejected) {
  EXPECT_THROW(scheduler_.Schedule(std::nan(""), [] {}), std::invalid_argument);
}

class MainThreadTimer : public testing_support::EngineTest {};

TEST_F(MainThreadTimer, FiresInTheFrameThatReachesTheDueTimeInRealSeconds) {
  struct Case {
    double seconds;
    float timeScale;
    int firesInFrame;  // 1-based, frames after the subscribing frame
    double frameSeconds = engine::Time::kSteadyFrameSeconds;
  };
  // Frames longer than the game's clamp count in full: 30 one-second frames are 30 seconds.
  const std::vector<Case> cases = {{0.3, 1.0f, 18},     {0.3, 0.0f, 18},       {1.0, 2.0f, 60},
                                   {0.01, 1.0f, 1},     {30.0, 1.0f, 30, 1.0}, {30.0, 0.5f, 30, 1.0},
                                   {2.0, 1.0f, 1, 5.0}, {1.0, 1.0f, 4, 0.25}};
  // The due frame is the delay divided by the frame length, whatever the time scale: 0.3 s in
  // steady frames is frame 18 even at scale 0, and 1 s in frames of 0.25 s is frame 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at scale " << c.timeScale << " in frames of "
                                    << c.frameSeconds);
    engine::Time::SetTimeScale(c.timeScale);
    int firedInFrame = 0;
    int frame = 0;
    rx::Timer(c.seconds).Subscribe([&](rx::Unit) { firedInFrame = frame; });
    // The callback records the loop's own counter. Five frames more than needed would let a second
    // firing overwrite the result.
    for (frame = 1; frame <= c.firesInFrame + 5; ++frame) RunFrames(1, c.frameSeconds);
    EXPECT_EQ(firedInFrame, c.firesInFrame);
  }
}

TEST_F(MainThreadTimer, ACancelledTimerNeverFires) {
  bool fired = false;
  auto timer = rx::Timer(0.5).Subscribe([&fired](rx::Unit) { fired = true; });
  // 10 of the 30 frames to the due time; the 60 after Dispose run well past it.
  RunFrames(10);
  timer.Dispose();
  RunFrames(60);
  EXPECT_FALSE(fired);
  EXPECT_EQ(rx::Scheduler::MainThread().PendingCount(), 0u);
}

TEST_F(MainThreadTimer, EachEngineHasItsOwnScheduler) {
  rx::Timer(1.0).Subscribe([](rx::Unit) {});
  EXPECT_EQ(rx::Scheduler::MainThread().PendingCount(), 1u);
  // The timer still waiting belongs to the old engine's scheduler and must not reach the new one.
  RestartEngine();
  EXPECT_EQ(rx::Scheduler::MainThread().PendingCount(), 0u);
}

}  // namespace
