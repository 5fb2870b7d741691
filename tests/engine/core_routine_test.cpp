// Frame-stepped routines: first step at once, waits in scaled game time, nesting,
// stopping, and the end of every routine of a host with its object or scene.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "core_probe.h"
#include "engine/core/routine.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace core_test {
namespace {

using engine::Routine;
using engine::WaitForSeconds;

// Sets its flag when the routine's frame is freed, whether it finished or was stopped.
struct FrameGuard {
  // Points at the test's local, which must outlive the routine's frame because the destructor
  // writes through it.
  bool* freed;
  ~FrameGuard() { *freed = true; }
};

// Counts its steps: one before the first wait, one per wait.
Routine Ticker(int* steps, bool* freed, float seconds) {
  // The guard lives in the coroutine frame, so destroying a frame suspended at the wait below runs
  // its destructor too.
  FrameGuard guard{freed};
  for (;;) {
    ++*steps;
    co_await WaitForSeconds{seconds};
  }
}

// Leaves the target untouched until the wait ends, so a caller that starts it at -1 can tell that
// the routine has not resumed.
Routine WaitOnce(float seconds, long* resumedAtFrame) {
  co_await WaitForSeconds{seconds};
  *resumedAtFrame = engine::Time::FrameCount();
}

class RoutineTest : public CoreSceneTest {
 protected:
  engine::World& World() { return engine_->GetWorld(); }
};

TEST_F(RoutineTest, TheFirstStepRunsAtOnceAndTheRoutineEndsWhenItReturns) {
  auto host = MakeProbe("host");
  int steps = 0;
  bool freed = false;
  // The lambda takes pointers instead of capturing. Parameters are copied into the coroutine
  // frame, while the closure is a temporary that is gone before the second step, so captures would
  // dangle.
  auto handle = host->StartRoutine([](int* s, bool* f) -> Routine {
    FrameGuard guard{f};
    ++*s;
    co_await engine::WaitForNextFrame{};
    ++*s;
  }(&steps, &freed));
  EXPECT_TRUE(handle);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(World().RunningRoutineCount(), 1u);
  RunFrames(1);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(freed);
  EXPECT_EQ(World().RunningRoutineCount(), 0u);
}

// A wait started in one frame ends in the first frame whose scaled time has advanced
// by the wait; frames are 1/60 s.
TEST_F(RoutineTest, WaitsCountScaledGameTime) {
  // The expected count is seconds / timeScale * 60, for example 0.5 / 2 * 60 = 15 frames. A wait
  // of zero still takes one frame.
  struct Case {
    float timeScale;
    float seconds;
    long framesLater;
  };
  for (const Case& c : {Case{1.0f, 0.5f, 30}, Case{2.0f, 0.5f, 15}, Case{0.5f, 0.5f, 60}, Case{1.0f, 0.0f, 1},
                        Case{1.0f, 1.0f / 60.0f, 1}, Case{1.0f, 2.0f, 120}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", wait " << c.seconds);
    engine::Time::SetTimeScale(c.timeScale);
    auto host = MakeProbe("host");
    long startedAt = -1;
    long resumedAt = -1;
    // Starting from inside an update fixes the frame the wait is counted from. The check on
    // startedAt keeps later updates from starting a second routine.
    Probe::OnEvent() = [&](Probe& probe, const std::string& event) {
      if (&probe == host.Get() && event == "update" && startedAt < 0) {
        startedAt = engine::Time::FrameCount();
        probe.StartRoutine(WaitOnce(c.seconds, &resumedAt));
      }
    };
    // Long enough for the longest wait in the table, 120 frames.
    RunFrames(200);
    // The hook refers to locals of this loop pass, so it is cleared before they go out of scope.
    Probe::OnEvent() = nullptr;
    EXPECT_EQ(resumedAt - startedAt, c.framesLater);
    engine::DestroyImmediate(host->OwnerRef());
  }
}

TEST_F(RoutineTest, AWaitNeverEndsWhileTimeStands) {
  auto host = MakeProbe("host");
  long resumedAt = -1;
  host->StartRoutine(WaitOnce(0.1f, &resumedAt));
  engine::Time::SetTimeScale(0.0f);
  RunFrames(100);
  EXPECT_EQ(resumedAt, -1);
  engine::Time::SetTimeScale(1.0f);
  // The full wait of 0.1 s is still to run: 6 frames at 1/60 s. Together with the 100 frozen
  // frames that makes 106, and the last one has number 105 when counting from 0.
  RunFrames(6);
  EXPECT_EQ(resumedAt, 105);
}

TEST_F(RoutineTest, ARoutineStartedFromARoutineRunsOnItsOwn) {
  auto host = MakeProbe("host");
  std::vector<std::string> trace;
  host->StartRoutine([](Probe* probe, std::vector<std::string>* out) -> Routine {
    out->push_back("outer 1");
    // StartRoutine runs the inner routine up to its first wait before it returns, which puts
    // "inner 1" between the two outer entries.
    probe->StartRoutine([](std::vector<std::string>* out) -> Routine {
      out->push_back("inner 1");
      co_await WaitForSeconds{0.05f};
      out->push_back("inner 2");
    }(out));
    out->push_back("outer 2");
    co_await WaitForSeconds{0.1f};
    out->push_back("outer 3");
  }(host.Get(), &trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"outer 1", "inner 1", "outer 2"}));
  // 0.05 s is 3 frames and 0.1 s is 6, so the inner routine resumes halfway through the outer
  // one's wait.
  RunFrames(3);
  EXPECT_EQ(trace.back(), "inner 2");
  RunFrames(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer 1", "inner 1", "outer 2", "inner 2", "outer 3"}));
  EXPECT_EQ(World().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthers) {
  auto host = MakeProbe("host");
  int a = 0;
  int b = 0;
  bool aFreed = false;
  bool bFreed = false;
  // With a wait of zero a ticker steps once at the start and once a frame: 3 steps after two
  // frames. The one left running reaches 5 after two more.
  auto first = host->StartRoutine(Ticker(&a, &aFreed, 0.0f));
  host->StartRoutine(Ticker(&b, &bFreed, 0.0f));
  RunFrames(2);
  host->StopRoutine(first);
  // The frame is freed inside StopRoutine, not at the next frame.
  EXPECT_TRUE(aFreed);
  host->StopRoutine(first);  // stopping twice is harmless
  RunFrames(2);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  EXPECT_FALSE(bFreed);
  host->StopAllRoutines();
  EXPECT_TRUE(bFreed);
}

// Keeps a block of locals in its frame across waits and checks them on every step.
Routine Counter(int seed, int* steps, int* intact) {
  std::array<int, 200> locals{};  // a frame larger than the pool's smaller sizes
  for (std::size_t i = 0; i < locals.size(); ++i) locals[i] = seed + static_cast<int>(i);
  for (int step = 0; step < 3; ++step) {
    ++*steps;
    co_await engine::WaitForNextFrame{};
  }
  bool same = true;
  for (std::size_t i = 0; i < locals.size(); ++i) same = same && locals[i] == seed + static_cast<int>(i);
  if (same) ++*intact;
}

// Ended routines leave their entries and frames to the next ones: a handle of an
// ended routine stops nothing that came after it, and many routines at once, more
// than are kept ready, each keep their own frame.
TEST_F(RoutineTest, RoutinesStartedAfterOthersEndedRunOnTheirOwn) {
  auto host = MakeProbe("host");
  int a = 0;
  int b = 0;
  bool aFreed = false;
  bool bFreed = false;
  auto ended = host->StartRoutine(Ticker(&a, &aFreed, 0.0f));
  host->StopRoutine(ended);
  RunFrames(1);
  host->StartRoutine(Ticker(&b, &bFreed, 0.0f));
  host->StopRoutine(ended);
  RunFrames(2);
  EXPECT_EQ(b, 3);
  EXPECT_FALSE(bFreed);
  host->StopAllRoutines();

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    int steps = 0;
    int intact = 0;
    constexpr int kRoutines = 300;
    for (int i = 0; i < kRoutines; ++i) host->StartRoutine(Counter(i * 1000, &steps, &intact));
    RunFrames(4);
    EXPECT_EQ(steps, 3 * kRoutines);
    EXPECT_EQ(intact, kRoutines);
    EXPECT_EQ(World().RunningRoutineCount(), 0u);
  }
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
  auto host = MakeProbe("host");
  int steps = 0;
  bool freed = false;
  host->StartRoutine([](Probe* probe, int* s, bool* f) -> Routine {
    FrameGuard guard{f};
    for (;;) {
      // The call comes from the routine's own running step, so that step still goes on to the wait
      // below. The third step is the last: one at the start and one in each of the first two
      // frames.
      if (++*s == 3) probe->StopAllRoutines();
      co_await engine::WaitForNextFrame{};
    }
  }(host.Get(), &steps, &freed));
  RunFrames(5);
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(freed);
}

// Every routine of a host ends, and its frame is freed, when the host's object is
// deactivated (also through a parent) or destroyed, the host component is destroyed,
// or the host's scene unloads. Activating the object again does not resume it.
TEST_F(RoutineTest, RoutinesEndWithTheirHost) {
  enum class End { Deactivate, DeactivateParent, DestroyObject, DestroyComponent, DestroyNow, UnloadScene };
  struct Case {
    const char* name;
    End end;
  };
  for (const Case& c : {Case{"deactivate", End::Deactivate}, Case{"deactivate parent", End::DeactivateParent},
                        Case{"destroy object", End::DestroyObject}, Case{"destroy component", End::DestroyComponent},
                        Case{"destroy at once", End::DestroyNow}, Case{"unload scene", End::UnloadScene}}) {
    SCOPED_TRACE(c.name);
    // Every case begins with a fresh load of scene 1. The unload case asks for the same index
    // again, so reloading the active scene has to end its routines as well.
    engine_->Scenes().LoadSceneNow(1);
    auto parent = MakeProbe("parent");
    // The host is a child so that deactivating the parent reaches it, while the parent's own
    // update is what triggers the end.
    auto host = MakeProbe("host", &parent->GetTransform());
    int steps = 0;
    bool freed = false;
    host->StartRoutine(Ticker(&steps, &freed, 0.0f));
    RunFrames(2);
    EXPECT_EQ(steps, 3);
    // The end is asked for from a per-frame call, as game code does.
    bool asked = false;
    // The action itself can cause further callbacks, such as a disable or destroy, and these come
    // through the same hook. The filter on the event name and the asked flag let the action run
    // once only.
    Probe::OnEvent() = [&](Probe& probe, const std::string& event) {
      if (&probe != parent.Get() || event != "update" || asked) return;
      asked = true;
      switch (c.end) {
        case End::Deactivate:
          host->Owner().SetActive(false);
          break;
        case End::DeactivateParent:
          parent->Owner().SetActive(false);
          break;
        case End::DestroyObject:
          engine::Destroy(host->OwnerRef());
          break;
        case End::DestroyComponent:
          // Names the component instead of its object, so only the host probe is destroyed and its
          // object is not asked to go.
          engine::Destroy(engine::Ref<engine::Component>(host));
          break;
        case End::DestroyNow:
          engine::DestroyImmediate(host->OwnerRef());
          break;
        case End::UnloadScene:
          engine::Scenes::Load(1);
          break;
      }
    };
    RunFrames(1);
    Probe::OnEvent() = nullptr;
    EXPECT_TRUE(freed);
    const int stepsAtEnd = steps;
    // A handle tests false once its target is destroyed, so only survivors are activated again. If
    // a routine were merely paused, it would resume here and change the step count.
    if (host) host->Owner().SetActive(true);
    if (parent) parent->Owner().SetActive(true);
    RunFrames(3);
    EXPECT_EQ(steps, stepsAtEnd);
    EXPECT_EQ(World().RunningRoutineCount(), 0u);
  }
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnHostEndsAtItsNextWait) {
  auto host = MakeProbe("host");
  int steps = 0;
  bool freed = false;
  host->StartRoutine([](Probe* probe, int* s, bool* f) -> Routine {
    FrameGuard guard{f};
    co_await engine::WaitForNextFrame{};
    // The raw probe pointer must not be used after this call, because the host is gone. The
    // routine touches only its own parameters from here on.
    engine::World::Get().DestroyImmediate(probe->Owner());
    ++*s;  // the step goes on to its next wait
    co_await engine::WaitForNextFrame{};
    ++*s;
  }(host.Get(), &steps, &freed));
  RunFrames(3);
  // One step shows that the code after the destruction ran up to the wait, and that the increment
  // after that wait did not.
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(freed);
  EXPECT_FALSE(host);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
  auto host = MakeProbe("host");
  host->Owner().SetActive(false);
  int steps = 0;
  bool freed = false;
  // Calling Ticker only creates the coroutine; its body waits for StartRoutine to run it. A
  // refused routine therefore never builds its guard, and freed says nothing here.
  EXPECT_FALSE(host->StartRoutine(Ticker(&steps, &freed, 0.0f)));
  EXPECT_EQ(steps, 0);
  ASSERT_EQ(log_->Entries().size(), 1u);
  EXPECT_EQ(log_->Entries()[0].level, engine::LogLevel::Error);
  // The context is the object's name followed by the component's registered type name.
  EXPECT_EQ(log_->Entries()[0].context, "host (CoreTestProbe)");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutineAndIsLoggedWithTheHost) {
  auto host = MakeProbe("host");
  int steps = 0;
  bool freed = false;
  host->StartRoutine(Ticker(&steps, &freed, 0.0f));
  host->StartRoutine([]() -> Routine {
    co_await engine::WaitForNextFrame{};
    throw std::runtime_error("boom");
  }());
  RunFrames(2);
  // One step at the start and one in each of two frames: the ticker misses none, although the
  // other routine throws in the first of them.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(World().RunningRoutineCount(), 1u);
  ASSERT_EQ(log_->Messages(), (std::vector<std::string>{"exception in routine: boom"}));
  EXPECT_EQ(log_->Entries()[0].context, "host (CoreTestProbe)");
  host->StopAllRoutines();
  EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace core_test
