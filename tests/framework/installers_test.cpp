/*
 * Tests three parts of the installer framework: sorting by order, managers limited to one instance
 * per class, and installers that bind a new copy of a template component in a container. The
 * ordering tests need only shared pointers, while the others run an engine on a temporary assets
 * folder. The template tests write JSON first, load it through the engine and then drive the
 * container by hand. That JSON names components by string, so RegisterInstallersTypes has to run
 * before those tests.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/scenes.h"
#include "engine/core/transform.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "framework/core/installers/order_extension.h"
#include "framework/core/installers/root_singleton_manager.h"
#include "framework/core/installers/template_installer.h"
#include "framework/installers_test_assets.h"
#include "platform/di/container.h"

namespace installers_test {

using Vesko::Core::Installers::TemplateInstaller;
using Vesko::Core::Interfaces::IOrder;
using Vesko::Core::Utils::OrderExtension;
using Vesko::Core::Utils::RootSingletonManager;

// ---- ordering ----

struct Unordered {
  // Makes the class polymorphic, so that a pointer to it can be cast across to IOrder at run time.
  virtual ~Unordered() = default;
  std::string name;
  explicit Unordered(std::string n) : name(std::move(n)) {}
};
// The lists below hold pointers to Unordered, which say nothing of IOrder, so an order can only be
// found from the run-time class of the item.
struct Ordered : Unordered, IOrder {
  Ordered(std::string n, std::int32_t o) : Unordered(std::move(n)), order(o) {}
  std::int32_t Order() const override { return order; }
  std::int32_t order;
};

// The result is exactly -1, 0 or 1, not just a sign. An item without IOrder counts as 0: loader
// (-100) against none gives -1, and zero against none gives 0.
TEST(OrderExtensionTest, SorterComparesOrdersWithMissingOnesAsZero) {
  const auto none = std::make_shared<Unordered>("none");
  const auto other = std::make_shared<Unordered>("other");
  const auto loader = std::make_shared<Ordered>("loader", -100);
  const auto tie = std::make_shared<Ordered>("tie", -100);
  const auto early = std::make_shared<Ordered>("early", -200);
  const auto zero = std::make_shared<Ordered>("zero", 0);
  // Stays null on purpose. A null entry has to compare like an item of order 0, so against loader
  // at -100 it gives 1.
  const std::shared_ptr<Unordered> missing;
  struct Case {
    std::shared_ptr<Unordered> x, y;
    int expected;
  };
  const std::vector<Case> cases = {
      {none, other, 0}, {loader, none, -1}, {none, loader, 1},  {loader, early, 1},   {early, loader, -1},
      {loader, tie, 0}, {zero, none, 0},    {missing, none, 0}, {missing, loader, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OrderExtension::Sorter(c.x, c.y), c.expected)
        << (c.x ? c.x->name : "missing") << " against " << (c.y ? c.y->name : "missing");
}

// The input order is a=0, late=5, loader=-100, b=0, early=-101. Items with equal orders keep their
// places relative to each other, so a still comes before b.
TEST(OrderExtensionTest, SortPutsLowerOrdersFirstInPlace) {
  const auto a = std::make_shared<Unordered>("a");
  const auto loader = std::make_shared<Ordered>("loader", -100);
  const auto b = std::make_shared<Unordered>("b");
  const auto early = std::make_shared<Ordered>("early", -101);
  const auto late = std::make_shared<Ordered>("late", 5);
  std::vector<std::shared_ptr<Unordered>> list = {a, late, loader, b, early};
  OrderExtension::Sort(list);
  std::vector<std::string> names;
  for (const auto& item : list) names.push_back(item->name);
  EXPECT_EQ(names, (std::vector<std::string>{"early", "loader", "a", "b", "late"}));
}

// ---- root singletons ----

class RootManager : public RootSingletonManager<RootManager> {
 public:
  static engine::Ref<RootManager> Registered() { return Instance(); }
};

// A second class on the same base template, which no test creates. Its Registered() must stay
// empty even while a RootManager exists.
class OtherRootManager : public RootSingletonManager<OtherRootManager> {
 public:
  static engine::Ref<OtherRootManager> Registered() { return Instance(); }
};

class RootSingletonTest : public framework_test_support::TempAssetsTest {};

TEST_F(RootSingletonTest, TheFirstOneMovesToTheRootTakesItsClassNameAndSurvivesSceneLoads) {
  // Holder is created after this load, so it belongs to what the load of scene 1 below replaces.
  engine_->Scenes().LoadSceneNow(0);
  engine::World& world = engine::World::Get();
  auto holder = world.CreateObject("Holder");
  holder->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  auto child = world.CreateObject("Child", &holder->GetTransform());
  child->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  // The component goes on a child rather than a root object, so it has to be detached from Holder.
  // All the effects checked next have happened by the time AddComponent returns; no frame is run
  // in between.
  const auto manager = child->AddComponent<RootManager>();

  EXPECT_EQ(RootManager::Registered(), manager);
  EXPECT_EQ(child->Name(), "RootManager");
  EXPECT_EQ(child->GetTransform().Parent(), nullptr);
  // Detaching keeps the world position: 10 + 1 gives x = 11. Had the local position been kept
  // instead, x would be 1.
  EXPECT_EQ(child->GetTransform().Position(), glm::vec3(11.0f, 2.0f, 3.0f));
  EXPECT_TRUE(child->SurvivesSceneLoads());
  EXPECT_FALSE(OtherRootManager::Registered());  // one instance per class

  // Index 1 is second.json in the build list that the fixture writes. A Ref tests false once its
  // object is destroyed, which is how the lost holder and the surviving manager are told apart.
  engine_->Scenes().LoadSceneNow(1);
  EXPECT_TRUE(world.Find("SecondSceneObject"));
  EXPECT_FALSE(holder);
  EXPECT_TRUE(manager);
  EXPECT_EQ(RootManager::Registered(), manager);
}

// The object that carries the duplicate goes too, along with its children, so nothing else should
// be kept on an object that may turn out to hold a second manager.
TEST_F(RootSingletonTest, ALaterOneDestroysItsWholeObjectAtOnceAndSilently) {
  engine::World& world = engine::World::Get();
  const auto first = world.CreateObject("First")->AddComponent<RootManager>();
  auto duplicate = world.CreateObject("Duplicate");
  world.CreateObject("DuplicateChild", &duplicate->GetTransform());
  // The object is destroyed inside this call, so the returned Ref is already empty. Callers that
  // may create a duplicate have to test the result before using it.
  const auto second = duplicate->AddComponent<RootManager>();

  EXPECT_FALSE(second);
  EXPECT_FALSE(duplicate);
  EXPECT_FALSE(world.Find("DuplicateChild"));
  EXPECT_EQ(RootManager::Registered(), first);
  EXPECT_TRUE(log_->Entries().empty());

  // Once the first is gone, a new one registers.
  world.DestroyImmediate(first->Owner());
  // Destroying the first manager is enough to free the place of its class; no separate reset is
  // called.
  const auto third = world.CreateObject("Third")->AddComponent<RootManager>();
  EXPECT_TRUE(third);
  EXPECT_EQ(RootManager::Registered(), third);
}

// Makes a duplicate manager from inside a frame.
class DuplicateSpawner : public engine::Component {
 public:
  engine::Ref<RootManager> spawned;
  // Proves that OnUpdate ran. Without it, an empty spawned could also mean that the duplicate was
  // never attempted.
  bool spawnedWhileRunning = false;

 protected:
  void OnUpdate() override {
    // Limits the component to one attempt, however many frames are run.
    if (spawnedWhileRunning) return;
    spawnedWhileRunning = true;
    spawned = engine::World::Get().CreateObject("Spawned")->AddComponent<RootManager>();
  }
};

// Destruction must not wait for the end of the frame or for a later one, even when the duplicate
// is created by another component's update.
TEST_F(RootSingletonTest, ADuplicateMadeDuringAFrameIsGoneAtOnce) {
  engine::World& world = engine::World::Get();
  const auto first = world.CreateObject("First")->AddComponent<RootManager>();
  const auto spawner = world.CreateObject("Spawner")->AddComponent<DuplicateSpawner>();
  RunFrames(1);
  EXPECT_TRUE(spawner->spawnedWhileRunning);
  EXPECT_FALSE(spawner->spawned);
  EXPECT_FALSE(world.Find("Spawned"));
  EXPECT_EQ(RootManager::Registered(), first);
}

// ---- template installers ----

class IGreeter {
 public:
  virtual ~IGreeter() = default;
  virtual std::string Greet() const = 0;
};
class ILabelled {
 public:
  virtual ~ILabelled() = default;
};

// The type the installer is declared with. The container must end up with no binding for it, only
// for the class found on the template.
class BaseService : public engine::Component {};

// The class actually placed on the template. Contracts names the interfaces to bind beside the
// class itself.
class SpecialService : public BaseService, public IGreeter, public ILabelled {
 public:
  using Contracts = di::ContractList<IGreeter, ILabelled>;
  std::string Greet() const override { return "hello from " + Owner().Name(); }
  // Shared by all instances, so it counts every OnCreate call and keeps its value from test to
  // test until SetUp clears it.
  static int creations;

 protected:
  void OnCreate() override { ++creations; }
};
int SpecialService::creations = 0;

// Gives the class template a concrete class that can be registered under a name and used in JSON.
class ServiceInstaller : public TemplateInstaller<BaseService> {};

class TemplateInstallerTest : public framework_test_support::TempAssetsTest {
 protected:
  void SetUp() override {
    TempAssetsTest::SetUp();
    SpecialService::creations = 0;
  }
};

TEST_F(TemplateInstallerTest, BindsTheRunTimeClassAndItsInterfacesToOneNewCopyMadeAtOnce) {
  WriteTemplate("Service", R"({"objects": [{"name": "Service", "components": [{"type": "F2TestSpecialService"}]}]})");
  WriteTemplate("ServiceInstaller", R"({"objects": [{"name": "ServiceInstaller", "components": [
      {"type": "F2TestServiceInstaller", "fields": {"m_template": "template:Service"}}]}]})");
  // Loading the templates must not run OnCreate on the service; the count of 0 checked below
  // covers this load as well as the install.
  const auto installer = engine_->Assets().Template("ServiceInstaller")->GetComponent<ServiceInstaller>();
  ASSERT_TRUE(installer);

  di::Container container;
  // Only records the bindings. The copy is made by FinishInstalling, which is why the count is
  // checked on both sides of that call.
  installer->InstallBindings(container);
  EXPECT_EQ(SpecialService::creations, 0);
  container.FinishInstalling();
  EXPECT_EQ(SpecialService::creations, 1);  // non-lazy: made before anyone asks

  const auto special = container.Resolve<SpecialService>();
  EXPECT_TRUE(special->Owner().IsLive());
  // The container must hand out the live copy, not the component that sits on the template itself.
  EXPECT_NE(special.get(), engine_->Assets().Template("Service")->GetComponent<SpecialService>().Get());
  EXPECT_EQ(container.Resolve<IGreeter>()->Greet(), special->Greet());
  // ILabelled has no methods to compare by, so the pointer is cast back to the concrete class to
  // show that both contracts lead to the same object.
  EXPECT_EQ(dynamic_cast<SpecialService*>(container.Resolve<ILabelled>().get()), special.get());
  EXPECT_FALSE(container.HasBinding<BaseService>());  // the run-time class, not the declared one
  EXPECT_EQ(SpecialService::creations, 1);            // single
}

// Covers two separate checks: the installer reports its own unset field as a DataError with the
// object's name, and the static function reports an empty reference as a BindingError.
TEST_F(TemplateInstallerTest, AnInstallerWithoutATemplateFailsTheComposition) {
  WriteTemplate("EmptyInstaller", R"({"objects": [{"name": "EmptyInstaller", "components": [
      {"type": "F2TestServiceInstaller"}]}]})");
  const auto installer = engine_->Assets().Template("EmptyInstaller")->GetComponent<ServiceInstaller>();
  di::Container container;
  try {
    installer->InstallBindings(container);
    ADD_FAILURE() << "no error";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("template installer 'EmptyInstaller' has no m_template"), std::string::npos)
        << e.what();
  }
  try {
    // Calls the static function directly, so the installer's check on m_template is not what stops
    // it.
    TemplateInstaller<>::BindTemplate(container, engine::Ref<BaseService>());
    ADD_FAILURE() << "no error";
  } catch (const di::BindingError& e) {
    EXPECT_NE(std::string(e.what()).find("has no template set"), std::string::npos) << e.what();
  }
}

// The classes this file's tests name in data or reach by their run-time class.
void RegisterInstallersTypes() {
  // The strings for SpecialService and ServiceInstaller have to match the "type" values in the
  // JSON above.
  engine::RegisterComponent<RootManager>("F2TestRootManager");
  engine::RegisterComponent<OtherRootManager>("F2TestOtherRootManager");
  engine::RegisterComponent<DuplicateSpawner>("F2TestDuplicateSpawner");
  engine::RegisterComponent<BaseService>("F2TestBaseService");
  engine::RegisterComponent<SpecialService>("F2TestSpecialService");
  // The installer knows this class only as a BaseService, so its type is not named at the point
  // where it is bound.
  di::Injectables::Ensure<SpecialService>();
  engine::RegisterComponent<ServiceInstaller>("F2TestServiceInstaller");
}

}  // namespace installers_test
