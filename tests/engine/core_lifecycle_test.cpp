// Lifecycle callbacks across a scene: creation, enabling, first frame, per frame,
// fixed step, late, destruction; inactive objects; components made during a frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "core_probe.h"
#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/core/scenes.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "support/allocation_counter.h"

namespace core_test {
namespace {

using engine::Ref;
using engine::SceneObject;
using Events = std::vector<std::string>;

// The events without fixed-step calls, for tests about the other phases.
Events NoFixed(const Events& events) {
  Events kept;
  for (const auto& event : events)
    if (event.find(":fixed") == std::string::npos) kept.push_back(event);
  return kept;
}

std::ptrdiff_t IndexOf(const Events& events, const std::string& event) {
  auto it = std::find(events.begin(), events.end(), event);
  return it == events.end() ? -1 : it - events.begin();
}

class LifecycleTest : public CoreSceneTest {};

TEST_F(LifecycleTest, EveryCreationCallbackOfASceneRunsBeforeAnyFirstFrameCallback) {
  engine_->Scenes().LoadSceneNow(0);
  // Active objects in file order, parents before children; a disabled component is
  // created but not enabled; an inactive object waits.
  EXPECT_EQ(Probe::Events(),
            (Events{"a:create", "a:enable", "c:create", "c:enable", "d:create", "d:enable", "e:create"}));

  RunFrames(1);
  EXPECT_EQ(Probe::Events(),
            (Events{"a:create", "a:enable", "c:create", "c:enable", "d:create", "d:enable", "e:create", "a:start",
                    "c:start", "d:start", "a:update", "c:update", "d:update", "a:late", "c:late", "d:late"}));
}

TEST_F(LifecycleTest, BootRunsTheFirstSceneOfTheBuildList) {
  engine_->Boot();
  EXPECT_EQ(engine_->Scenes().ActiveBuildIndex(), 0);
  EXPECT_EQ(engine_->GetWorld().ActiveScene()->Name(), "order.json");
  EXPECT_EQ(IndexOf(Probe::Events(), "a:create"), 0);
}

TEST_F(LifecycleTest, AnInactiveObjectIsCreatedWhenFirstActivatedAndStartsInTheNextFrame) {
  engine_->Scenes().LoadSceneNow(0);
  RunFrames(2);
  Probe::Events().clear();
  auto b = engine_->GetWorld().ActiveScene()->Objects()[1];
  ASSERT_EQ(b->Name(), "B");
  b->SetActive(true);
  EXPECT_EQ(NoFixed(Probe::EventsOf("b:")), (Events{"b:create", "b:enable"}));
  RunFrames(1);
  EXPECT_EQ(NoFixed(Probe::EventsOf("b:")), (Events{"b:create", "b:enable", "b:start", "b:update", "b:late"}));

  // Deactivating and activating again only disables and enables.
  b->SetActive(false);
  b->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(NoFixed(Probe::EventsOf("b:")), (Events{"b:create", "b:enable", "b:start", "b:update", "b:late",
                                                    "b:disable", "b:enable", "b:update", "b:late"}));
}

TEST_F(LifecycleTest, AChildOfAnInactiveParentWaitsForItsParent) {
  auto parent = MakeProbe("parent");
  parent->Owner().SetActive(false);
  auto child = MakeProbe("child", &parent->GetTransform());
  EXPECT_FALSE(child->Owner().ActiveInHierarchy());
  EXPECT_TRUE(child->Owner().ActiveSelf());
  EXPECT_TRUE(Probe::EventsOf("child:").empty());
  parent->Owner().SetActive(true);
  EXPECT_EQ(Probe::EventsOf("child:"), (Events{"child:create", "child:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentsAndInactiveObjectsGetNoFrameCallbacks) {
  auto a = MakeProbe("a");
  auto b = MakeProbe("b");
  auto child = MakeProbe("child", &b->GetTransform());
  RunFrames(1);
  Probe::Events().clear();

  a->SetEnabled(false);
  b->Owner().SetActive(false);
  EXPECT_EQ(Probe::Events(), (Events{"a:disable", "b:disable", "child:disable"}));
  EXPECT_FALSE(a->IsActiveAndEnabled());
  RunFrames(3);
  EXPECT_EQ(Probe::Events().size(), 3u);

  a->SetEnabled(true);
  b->Owner().SetActive(true);
  RunFrames(1);
  // No second first-frame call.
  EXPECT_EQ(NoFixed(Probe::Events()),
            (Events{"a:disable", "b:disable", "child:disable", "a:enable", "b:enable", "child:enable", "a:update",
                    "b:update", "child:update", "a:late", "b:late", "child:late"}));
}

// A component disabled for a few frames and enabled again from another one's per-frame
// call: it keeps its place in creation order, so it is still visited in that frame when
// its place comes after the caller's, and from the next frame when it came before.
TEST_F(LifecycleTest, AComponentEnabledAgainDuringAFrameKeepsItsPlaceInCreationOrder) {
  struct Case {
    std::string enabler;
    Events frameOfEnabling;
  };
  const std::vector<Case> cases = {
      {"a", {"a:update", "b:enable", "b:update", "c:update", "a:late", "b:late", "c:late"}},
      {"c", {"a:update", "c:update", "b:enable", "a:late", "b:late", "c:late"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE("enabled from " + test.enabler);
    RestartEngine();
    auto a = MakeProbe("a");
    auto b = MakeProbe("b");
    auto c = MakeProbe("c");
    RunFrames(1);
    b->SetEnabled(false);
    RunFrames(3);
    Probe::Events().clear();
    bool enabled = false;
    Probe::OnEvent() = [&](Probe& probe, const std::string& event) {
      if (enabled || probe.m_label != test.enabler || event != "update") return;
      enabled = true;
      b->SetEnabled(true);
    };
    RunFrames(1);
    EXPECT_EQ(NoFixed(Probe::Events()), test.frameOfEnabling);
    Probe::Events().clear();
    RunFrames(1);
    EXPECT_EQ(NoFixed(Probe::Events()), (Events{"a:update", "b:update", "c:update", "a:late", "b:late", "c:late"}));
    Probe::OnEvent() = nullptr;
  }
}

// Records its per-frame calls; with napping set, each of them stops its updates.
class Napper : public engine::Component {
 public:
  bool napping = true;

 protected:
  void OnUpdate() override {
    Probe::Events().push_back("napper:update");
    if (napping) StopUpdates();
  }
};

// A component that stopped its updates gets no per-frame call until it resumes them,
// whatever its enabling does meanwhile; resumed from another one's per-frame call, it
// is visited at its place in creation order, in that frame when it comes after the
// caller and from the next when it came before.
TEST_F(LifecycleTest, StoppedUpdatesComeBackWhenResumedAtTheirPlaceInCreationOrder) {
  struct Case {
    std::string resumer;
    bool disabledMeanwhile;
    Events frameOfResuming;
  };
  const std::vector<Case> cases = {
      {"a", false, {"a:update", "napper:update", "c:update"}},
      {"c", false, {"a:update", "c:update"}},
      {"a", true, {"a:update", "napper:update", "c:update"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE("resumed from " + test.resumer + (test.disabledMeanwhile ? ", disabled meanwhile" : ""));
    RestartEngine();
    auto a = MakeProbe("a");
    auto napper = engine_->GetWorld().CreateObject("napper")->AddComponent<Napper>();
    auto c = MakeProbe("c");
    RunFrames(2);
    if (test.disabledMeanwhile) {
      napper->SetEnabled(false);
      RunFrames(1);
      napper->SetEnabled(true);
    }
    Probe::Events().clear();
    RunFrames(2);
    EXPECT_EQ(Probe::EventsOf("napper"), Events{}) << "stopped";
    napper->napping = false;
    bool resumed = false;
    Probe::OnEvent() = [&](Probe& probe, const std::string& event) {
      if (resumed || probe.m_label != test.resumer || event != "update") return;
      resumed = true;
      napper->ResumeUpdates();
    };
    Probe::Events().clear();
    RunFrames(1);
    Probe::OnEvent() = nullptr;
    auto updates = [] {
      Events found;
      for (const auto& event : Probe::Events())
        if (event.ends_with(":update")) found.push_back(event);
      return found;
    };
    EXPECT_EQ(updates(), test.frameOfResuming);
    Probe::Events().clear();
    RunFrames(1);
    EXPECT_EQ(updates(), (Events{"a:update", "napper:update", "c:update"}));
  }
}

// Updates resumed while the component is disabled come back when it is enabled.
TEST_F(LifecycleTest, UpdatesResumedWhileDisabledRunOnceEnabled) {
  auto napper = engine_->GetWorld().CreateObject("napper")->AddComponent<Napper>();
  RunFrames(2);
  napper->SetEnabled(false);
  napper->napping = false;
  napper->ResumeUpdates();
  Probe::Events().clear();
  RunFrames(2);
  EXPECT_EQ(Probe::Events(), Events{}) << "disabled";
  napper->SetEnabled(true);
  RunFrames(2);
  EXPECT_EQ(Probe::Events(), (Events{"napper:update", "napper:update"}));
}

TEST_F(LifecycleTest, AComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
  auto a = MakeProbe("a");
  a->SetEnabled(false);
  RunFrames(2);
  EXPECT_EQ(Probe::Events(), (Events{"a:create", "a:enable", "a:disable"}));
  a->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(NoFixed(Probe::Events()),
            (Events{"a:create", "a:enable", "a:disable", "a:enable", "a:start", "a:update", "a:late"}));
}

// Frames of exactly one fixed step, so that every phase runs once per frame.
constexpr double kStepFrame = 0.02;

// A component added from inside each phase of a frame is created at once and gets its
// first-frame call before any frame callback of its own.
TEST_F(LifecycleTest, AComponentCreatedDuringAFrameStartsBeforeItsFirstFrameCallback) {
  struct Case {
    const char* phase;
  };
  for (const Case& c : {Case{"start"}, Case{"fixed"}, Case{"update"}, Case{"late"}, Case{"routine"}}) {
    SCOPED_TRACE(c.phase);
    Probe::Events().clear();
    auto host = MakeProbe("host");
    bool added = false;
    auto add = [&] {
      if (added) return;
      added = true;
      auto late = std::make_shared<Probe>();
      late->m_label = "new";
      host->Owner().Attach(late);
    };
    Probe::OnEvent() = [&](Probe& probe, const std::string& event) {
      if (probe.m_label == "host" && event == c.phase) add();
      if (probe.m_label == "host" && event == "start" && std::string(c.phase) == "routine") {
        probe.StartRoutine([](std::function<void()> onStep) -> engine::Routine {
          co_await engine::WaitForNextFrame{};
          onStep();
        }(add));
      }
    };
    RunFrames(3, kStepFrame);
    const Events events = Probe::EventsOf("new:");
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "new:create");
    EXPECT_EQ(events[1], "new:enable");
    EXPECT_EQ(events[2], "new:start");
    EXPECT_EQ(std::count(events.begin(), events.end(), "new:start"), 1);
    engine::Destroy(host->OwnerRef());
    RunFrames(1, kStepFrame);
    Probe::OnEvent() = nullptr;
  }
}

TEST_F(LifecycleTest, FramePhasesRunInTheDocumentedOrder) {
  auto a = MakeProbe("a");
  a->StartRoutine([](Probe& probe) -> engine::Routine {
    for (;;) {
      co_await engine::WaitForNextFrame{};
      Probe::Events().push_back(probe.m_label + ":routine");
    }
  }(*a));
  RunFrames(1, kStepFrame);
  Probe::Events().clear();
  RunFrames(1, kStepFrame);
  EXPECT_EQ(Probe::Events(), (Events{"a:fixed", "a:update", "a:routine", "a:late"}));
}

// Components with only some of the phase callbacks, among others with none: each gets
// exactly its own callbacks, in every frame, in creation order, also once the world
// has stopped visiting the components that have no work in a phase.
class OnlyUpdate : public engine::Component {
 protected:
  void OnUpdate() override { Probe::Events().push_back("only-update"); }
};
class OnlyLate : public engine::Component {
 protected:
  void OnLateUpdate() override { Probe::Events().push_back("only-late"); }
};
class OnlyFixed : public engine::Component {
 protected:
  void OnFixedUpdate() override { Probe::Events().push_back("only-fixed"); }
};
class NoWork : public engine::Component {};

TEST_F(LifecycleTest, EachComponentGetsTheCallbacksItHasInEveryFrame) {
  engine::World& world = engine_->GetWorld();
  world.CreateObject("idle")->AddComponent<NoWork>();
  world.CreateObject("late")->AddComponent<OnlyLate>();
  auto a = MakeProbe("a");
  world.CreateObject("idle")->AddComponent<NoWork>();
  world.CreateObject("fixed")->AddComponent<OnlyFixed>();
  world.CreateObject("update")->AddComponent<OnlyUpdate>();
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    Probe::Events().clear();
    RunFrames(1, kStepFrame);
    const Events expected =
        frame == 0 ? Events{"a:start", "a:fixed", "only-fixed", "a:update", "only-update", "only-late", "a:late"}
                   : Events{"a:fixed", "only-fixed", "a:update", "only-update", "only-late", "a:late"};
    EXPECT_EQ(Probe::Events(), expected);
  }
  // A component made later with callbacks of its own is visited from its first frame.
  world.CreateObject("late too")->AddComponent<OnlyLate>();
  Probe::Events().clear();
  RunFrames(1, kStepFrame);
  EXPECT_EQ(Probe::Events(),
            (Events{"a:fixed", "only-fixed", "a:update", "only-update", "only-late", "a:late", "only-late"}));
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulator) {
  auto a = MakeProbe("a");
  RunFrames(60);
  EXPECT_EQ(Probe::EventsOf("a:fixed").size(), 50u);
  EXPECT_EQ(Probe::EventsOf("a:update").size(), 60u);
}

TEST_F(LifecycleTest, TemplateCopiesMadeMidFrameAreCreatedAtOnceAndStartNextFrame) {
  auto pair = engine_->Assets().Template("pair");
  auto host = MakeProbe("host");
  RunFrames(1);
  Probe::Events().clear();
  Ref<SceneObject> copy;
  Probe::OnEvent() = [&](Probe& probe, const std::string& event) {
    if (probe.m_label == "host" && event == "update" && !copy) copy = engine::Instantiate(pair);
  };
  RunFrames(1);
  // Root and active child are created inside the host's per-frame call; the inactive
  // child is not; nothing of the copy runs per frame in the frame it was made.
  EXPECT_EQ(NoFixed(Probe::Events()),
            (Events{"host:update", "t1:create", "t1:enable", "t2:create", "t2:enable", "host:late"}));
  Probe::Events().clear();
  RunFrames(1);
  EXPECT_EQ(NoFixed(Probe::Events()), (Events{"t1:start", "t2:start", "host:update", "t1:update", "t2:update",
                                              "host:late", "t1:late", "t2:late"}));
}

// A parachutist leaving the plane: an object moved under another and a tree with a
// body and its collider destroyed in the middle of a frame, the way a flight does it,
// with every callback still run.
TEST_F(LifecycleTest, MovingAndDestroyingObjectsDuringAFrameAllocatesNothing) {
  if (!testing_support::AllocationsCounted()) GTEST_SKIP() << "a sanitizer build counts no allocations";
  auto host = MakeProbe("h");
  auto moved = MakeProbe("m");
  auto doomed = MakeProbe("d");
  auto child = MakeProbe("c", &doomed->Owner().GetTransform());
  doomed->Owner().AddComponent<engine::Rigidbody>();
  doomed->Owner().AddComponent<engine::BoxCollider>();
  // The host's child list has held a child before, as the plane's parent has: growing a
  // list for a first child is the one allocation a move may need.
  moved->Owner().GetTransform().SetParent(&host->Owner().GetTransform());
  moved->Owner().GetTransform().SetParent(nullptr);
  RunFrames(2);
  Probe::Events().clear();
  Probe::Events().reserve(64);  // short labels: every recorded text fits its string
  Probe::OnEvent() = [&](Probe& probe, const std::string& event) {
    if (probe.m_label != "h" || event != "update") return;
    moved->Owner().GetTransform().SetParent(&host->Owner().GetTransform());
    engine_->GetWorld().Destroy(doomed->Owner());
  };
  const std::uint64_t before = testing_support::AllocationsSoFar();
  RunFrames(1);
  EXPECT_EQ(testing_support::AllocationsSoFar() - before, 0u);
  EXPECT_EQ(moved->Owner().GetTransform().Parent(), &host->Owner().GetTransform());
  EXPECT_NE(IndexOf(Probe::Events(), "d:destroy"), -1);
  EXPECT_NE(IndexOf(Probe::Events(), "c:destroy"), -1);
  EXPECT_FALSE(doomed);
}

TEST_F(LifecycleTest, AFrameRunsInstalledSubsystemsAtTheirPhasesBetweenTheCallbacks) {
  class Recording : public engine::System {
   public:
    void BeforeFrame() override { Probe::Events().push_back("system:before"); }
    void FixedStep() override { Probe::Events().push_back("system:fixed"); }
    void AfterUpdate() override { Probe::Events().push_back("system:after"); }
    void MixSound() override { Probe::Events().push_back("system:mixSound"); }
  };
  engine_->AddSystem(std::make_unique<Recording>());
  MakeProbe("p");
  Probe::Events().clear();
  RunFrames(1, 0.03);  // one fixed step of 0.02 s
  EXPECT_EQ(Probe::Events(), (Events{"system:before", "p:start", "p:fixed", "system:fixed", "p:update", "system:after",
                                     "p:late", "system:mixSound"}));
}

// Look-ups are kept, so a system added after a look-up that missed must still be found.
TEST_F(LifecycleTest, GetSystemFindsASystemAddedAfterALookUpMissedIt) {
  class Added : public engine::System {};
  class AddedLater : public Added {};
  EXPECT_EQ(engine_->GetSystem<Added>(), nullptr);
  EXPECT_EQ(engine_->GetSystem<Added>(), nullptr);
  auto owned = std::make_unique<AddedLater>();
  AddedLater* added = owned.get();
  engine_->AddSystem(std::move(owned));
  EXPECT_EQ(engine_->GetSystem<Added>(), added) << "a subclass answers for its base";
  EXPECT_EQ(engine_->GetSystem<AddedLater>(), added);
}

TEST_F(LifecycleTest, AFrameLeftByAnExceptionIsOverAndFramesDoNotNest) {
  class Failing : public engine::System {
   public:
    void AfterUpdate() override { throw std::runtime_error("subsystem failed"); }
  };
  auto a = MakeProbe("a");
  Probe::OnEvent() = [this](Probe&, const std::string& event) {
    if (event == "start") engine_->Frame(0.01);
  };
  RunFrames(1);
  Probe::OnEvent() = nullptr;
  EXPECT_EQ(log_->Messages(),
            (std::vector<std::string>{"exception in OnStart: Engine::Frame called from inside a frame"}));

  engine_->AddSystem(std::make_unique<Failing>());
  EXPECT_THROW(RunFrames(1), std::runtime_error);
  EXPECT_FALSE(engine_->GetWorld().InFrame());
  engine::Destroy(a->OwnerRef());
  EXPECT_FALSE(a);
}

}  // namespace
}  // namespace core_test
