/*
 * Checks that stopping a routine through its handle ends that routine alone and empties the
 * handle, and that an empty handle changes nothing. Each Ticker counts the frames its routine
 * runs, so a frozen counter means stopped and a growing one means running, with the world's
 * routine count as a second witness.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "framework/core/utils/behaviour_extension.h"
#include "support/engine_fixture.h"

namespace {

using Vesko::Core::Utils::BehaviourExtension;

// Counts frames in a routine until stopped.
class Ticker : public engine::Component {
 public:
  int ticks = 0;
  engine::Routine Count() {
    // The loop has no end of its own, so only a stop from outside can freeze the counter.
    for (;;) {
      ++ticks;
      co_await engine::WaitForNextFrame{};
    }
  }
};

class BehaviourExtensionTest : public testing_support::EngineTest {
 protected:
  engine::Ref<Ticker> MakeTicker() { return engine::World::Get().CreateObject("ticker")->AddComponent<Ticker>(); }
};

TEST_F(BehaviourExtensionTest, StopsTheRoutineAndClearsTheHandleTest) {
  auto stopped = MakeTicker();
  auto running = MakeTicker();
  engine::RoutineHandle routine = stopped->StartRoutine(stopped->Count());
  running->StartRoutine(running->Count());
  RunFrames(3);
  const int stoppedAt = stopped->ticks;
  const int runningAt = running->ticks;

  BehaviourExtension::TryStopRoutine(*stopped, routine);
  EXPECT_FALSE(routine);
  RunFrames(3);
  EXPECT_EQ(stopped->ticks, stoppedAt);
  EXPECT_GT(running->ticks, runningAt);
  // Of the two routines started, only the other ticker's is left.
  EXPECT_EQ(engine::World::Get().RunningRoutineCount(), 1u);
}

TEST_F(BehaviourExtensionTest, AnEmptyHandleDoesNothingTest) {
  auto ticker = MakeTicker();
  ticker->StartRoutine(ticker->Count());
  engine::RoutineHandle none;
  BehaviourExtension::TryStopRoutine(*ticker, none);
  EXPECT_FALSE(none);
  EXPECT_EQ(engine::World::Get().RunningRoutineCount(), 1u);
  const int before = ticker->ticks;
  RunFrames(3);
  EXPECT_GT(ticker->ticks, before);
}

}  // namespace
