// Scene singletons: registration at creation, the first instance staying in service,
// a duplicate removing its own component at the end of the frame, stale slots after a
// reload; and the settings component's unset values.
#include <functional>
#include <utility>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "flow_game_scene.h"
#include "game/flow/settings.h"
#include "game/wing/line_manager.h"

namespace flow_testing {
namespace {

// Counts runs of InitSingleton, so a test can tell an instance that took the slot from a duplicate
// that did not.
class Probe : public Singleton<Probe> {
 public:
  int hookRuns = 0;

 protected:
  void InitSingleton() override { ++hookRuns; }
};

// None of the tests creates one, so its slot is null whichever tests ran before.
class NeverCreated : public Singleton<NeverCreated> {};

// Runs an action in its first per-frame callback, that is inside a frame.
class InFrame : public engine::Component {
 public:
  std::function<void()> action;

 protected:
  void OnUpdate() override {
    // The exchange empties the member before the call, so the action runs once and later frames
    // find nothing to do. The test also leaves action empty on purpose, and calling an empty
    // std::function would throw.
    if (action) std::exchange(action, nullptr)();
  }
};

class SingletonTest : public GameSceneTest {
 protected:
  engine::World& World() { return engine_->GetWorld(); }
  // Runs action inside the next frame.
  void DuringFrame(std::function<void()> action) {
    World().CreateObject("InFrame")->AddComponent<InFrame>()->action = std::move(action);
    // Returns after the whole frame, so the caller sees what its end has removed. The action may
    // capture the caller's locals by reference because it runs before this returns.
    RunFrames(1);
  }
};

TEST_F(SingletonTest, InstanceIsEmptyUntilAComponentRegisters) {
  EXPECT_EQ(NeverCreated::Instance(), nullptr);
  auto settings = World().CreateObject("Settings")->AddComponent<Settings>();
  EXPECT_EQ(Settings::Instance(), settings.Get());
  // A component created in code, without a scene's values, reads zero. The loaded scene gives 50
  // for the same speed in the reload test below.
  EXPECT_EQ(settings->MFlightSpeed(), 0.0f);
  EXPECT_EQ(settings->MFlightAngleSpeed(), 0.0f);
}

TEST_F(SingletonTest, FirstInstanceStaysAndADuplicateRemovesItsOwnComponentAtTheEndOfTheFrame) {
  engine::Ref<Probe> first;
  engine::Ref<Probe> second;
  engine::Ref<engine::SceneObject> secondObject;
  bool secondAliveDuringFrame = false;
  DuringFrame([&] {
    first = World().CreateObject("First")->AddComponent<Probe>();
    secondObject = World().CreateObject("Second");
    // A bystander without an action. It has to survive, which shows that the duplicate removes its
    // component and not the object that carries it.
    secondObject->AddComponent<InFrame>();
    second = secondObject->AddComponent<Probe>();
    // Sampled inside the frame, because the reference is already empty once DuringFrame returns.
    secondAliveDuringFrame = static_cast<bool>(second);
  });
  EXPECT_TRUE(secondAliveDuringFrame);
  EXPECT_FALSE(second);
  ASSERT_TRUE(secondObject);
  EXPECT_TRUE(secondObject->GetComponent<InFrame>());
  ASSERT_TRUE(first);
  EXPECT_EQ(Probe::Instance(), first.Get());
  EXPECT_EQ(first->hookRuns, 1);
  RunFrames(2);
  EXPECT_EQ(first->hookRuns, 1);
  EXPECT_TRUE(log_->Messages().empty());
}

TEST_F(SingletonTest, SecondGameManagerInTheSceneNeverRunsItsHookNorStarts) {
  LoadGame();
  GameManager* first = GameManager::Instance();
  // Set after the load, when the first manager's hook has already chosen a plane. Only a second
  // run of the hook could then bring in OneEngine01, which is what the ActiveSelf checks look for.
  engine::Prefs::SetInt("Plane", 1);  // the hook would switch planes
  engine::Ref<GameManager> duplicate;
  DuringFrame([&] { duplicate = Object("Canvas").AddComponent<GameManager>(); });
  RunFrames(2);
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_TRUE(Object("Canvas").GetComponent<engine::Canvas>());
  EXPECT_TRUE(Object("World/Airplane/TwoEngine").ActiveSelf());
  EXPECT_FALSE(Object("World/Airplane/OneEngine01").ActiveSelf());
  EXPECT_TRUE(log_->Messages().empty()) << log_->Messages().front();
}

TEST_F(SingletonTest, AfterAReloadEveryControllerIsTheNewScenes) {
  LoadGame();
  // References are kept rather than raw pointers because they turn empty when the component is
  // destroyed, so they can be tested after the reload.
  const engine::Ref<GameManager> oldGame = Game().Self<GameManager>();
  const engine::Ref<LineManager> oldLine = LineManager::Instance()->Self<LineManager>();
  const engine::Ref<MoveController> oldFlight = Flight().Self<MoveController>();
  const engine::Ref<Settings> oldSettings = Settings::Instance()->Self<Settings>();
  Game().Restart();
  RunFrames(1);
  EXPECT_FALSE(oldGame);
  EXPECT_FALSE(oldLine);
  EXPECT_FALSE(oldFlight);
  EXPECT_FALSE(oldSettings);
  const engine::Scene* scene = engine_->GetWorld().ActiveScene();
  // The casts to the common base let four different component types share one list.
  for (const engine::Component* controller : {static_cast<const engine::Component*>(GameManager::Instance()),
                                              static_cast<const engine::Component*>(LineManager::Instance()),
                                              static_cast<const engine::Component*>(MoveController::Instance()),
                                              static_cast<const engine::Component*>(Settings::Instance())}) {
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Owner().GetScene(), scene);
  }
  EXPECT_EQ(Settings::Instance()->MFlightSpeed(), 50.0f);
}

}  // namespace
}  // namespace flow_testing
