/*
 * Tests the CoreLoaderConfigs resource: loading it, editing its list of waiters, binding them in a
 * container, rejecting empty entries, and the content of the real asset. Each test puts JSON in a
 * temporary assets folder before it loads anything. Loaded resources are shared, so tests that
 * need several versions of the one resource restart the engine between them. RegisterLoadingTypes
 * has to run first, because the JSON names the waiter class by string.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/types.h"
#include "framework/core/loading/core_loader_configs.h"
#include "framework/core/waiting/waiting.h"
#include "framework/installers_test_assets.h"
#include "platform/di/container.h"

namespace loading_test {

using Vesko::Core::Interfaces::IWaiter;
using Vesko::Core::Loading::CoreLoaderConfigs;

// A waiter asset with an injected member.
class GreetingWaiter : public Vesko::Core::Waiting::Waiting {
 public:
  static void DescribeInjection(di::InjectBuilder<GreetingWaiter>& b) {
    // Optional, so a container without this binding leaves the default text in place; that text
    // then shows that no injection took place.
    b.Field(&GreetingWaiter::m_greeting).Optional().WithId("greeting");
  }
  // No test here waits on anything, so no command is needed.
  std::shared_ptr<Vesko::Core::Commands::AbstractCommand> GetWaiter() override { return nullptr; }
  std::string m_greeting = "not injected";
};

class CoreLoaderConfigsTest : public framework_test_support::TempAssetsTest {
 protected:
  void WriteWaiter(const std::string& name) const { WriteResource(name, R"({"type": "F2TestGreetingWaiter"})"); }
  // The argument is pasted in as raw JSON and must be a whole array, such as ["First"].
  void WriteConfigs(const std::string& waiters) const {
    WriteResource("CoreLoaderConfigs", R"({"type": "CoreLoaderConfigs", "fields": {"m_waiters": )" + waiters + R"(}})");
  }
  // Gives the same object that the loaded config lists under that name, which the comparisons in
  // the add and remove test depend on.
  std::shared_ptr<GreetingWaiter> Waiter(const std::string& name) const {
    return engine::Resources::Load<GreetingWaiter>(name);
  }
};

TEST_F(CoreLoaderConfigsTest, LoadReturnsTheNamedResourceOrNone) {
  // The file does not exist yet. This miss must not be remembered, as the next Load has to find
  // the file written in between.
  EXPECT_EQ(CoreLoaderConfigs::Load(), nullptr);
  WriteConfigs("[]");
  const auto configs = CoreLoaderConfigs::Load();
  ASSERT_NE(configs, nullptr);
  EXPECT_EQ(CoreLoaderConfigs::Load(), configs);
  EXPECT_EQ(configs->Order(), -100);
  EXPECT_TRUE(configs->Waiters().empty());
  EXPECT_TRUE(configs->TemplateInstallers().empty());
}

TEST_F(CoreLoaderConfigsTest, AddAndRemoveWaiterChangeTheListOnlyWhenThereIsSomethingToChange) {
  WriteWaiter("First");
  WriteWaiter("Second");
  WriteConfigs(R"(["First"])");
  const auto configs = CoreLoaderConfigs::Load();
  const auto first = Waiter("First");
  const auto second = Waiter("Second");
  // Already listed through the JSON, so the list must still hold it just once.
  configs->AddWaiter(first);
  EXPECT_EQ(configs->Waiters(), (std::vector<std::shared_ptr<Vesko::Core::Waiting::Waiting>>{first}));
  configs->AddWaiter(second);
  // A new object that was never added. Removal goes by identity, so the two listed waiters of the
  // same class stay.
  configs->RemoveWaiter(std::make_shared<GreetingWaiter>());
  EXPECT_EQ(configs->Waiters(), (std::vector<std::shared_ptr<Vesko::Core::Waiting::Waiting>>{first, second}));
  configs->RemoveWaiter(first);
  EXPECT_EQ(configs->Waiters(), (std::vector<std::shared_ptr<Vesko::Core::Waiting::Waiting>>{second}));
}

TEST_F(CoreLoaderConfigsTest, BindsItselfAndOneInjectedIWaiterPerListedWaiter) {
  struct Case {
    std::string waiters;
    std::vector<std::string> expected;
  };
  WriteWaiter("First");
  WriteWaiter("Second");
  // The second case lists the names against their alphabetical and writing order, to show that
  // bindings follow the list.
  for (const Case& c : std::vector<Case>{{"[]", {}}, {R"(["Second", "First"])", {"Second", "First"}}}) {
    // Drops the config loaded in the previous round, which Load would otherwise return again. The
    // waiter files written before the loop remain in the folder.
    RestartEngine();
    WriteConfigs(c.waiters);
    const auto configs = CoreLoaderConfigs::Load();
    di::Container container;
    container.Bind<std::string>().WithId("greeting").FromInstance(std::string("hello"));
    configs->InstallBindings(container);
    container.FinishInstalling();

    EXPECT_EQ(container.Resolve<CoreLoaderConfigs>(), configs);
    // An empty list creates no IWaiter binding at all, and ResolveAll must then give an empty
    // result rather than fail.
    EXPECT_EQ(container.HasBinding<IWaiter>(), !c.expected.empty());
    std::vector<std::string> bound;
    for (const auto& waiter : container.ResolveAll<IWaiter>()) {
      // A cast to a reference throws if the bound object is of another class, so no null check is
      // needed.
      const auto& greeting = dynamic_cast<GreetingWaiter&>(*waiter);
      bound.push_back(greeting.Name());
      EXPECT_EQ(greeting.m_greeting, "hello");  // injected before anything resolves
    }
    EXPECT_EQ(bound, c.expected) << c.waiters;
  }
}

// The error comes from Load itself, before any bindings are installed, and its index points at the
// faulty entry.
TEST_F(CoreLoaderConfigsTest, AnEmptyEntryIsADataErrorNamingTheFileAndTheEntry) {
  struct Case {
    std::string fields;
    std::string entry;
  };
  const std::vector<Case> cases = {
      {R"({"m_waiters": [null]})", "m_waiters[0]"},
      {R"({"m_templateInstallers": [null]})", "m_templateInstallers[0]"},
  };
  for (const Case& c : cases) {
    RestartEngine();
    WriteResource("CoreLoaderConfigs", R"({"type": "CoreLoaderConfigs", "fields": )" + c.fields + "}");
    try {
      CoreLoaderConfigs::Load();
      ADD_FAILURE() << "no error for " << c.fields;
    } catch (const engine::DataError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("CoreLoaderConfigs.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.entry), std::string::npos) << message;
    }
  }
}

// The config refers to the other files, directly or through the installer templates, so all of
// them are copied before the first Load. The order of the installers is checked too.
TEST_F(CoreLoaderConfigsTest, TheShippedAssetListsBothSdkInstallersAndNoWaiters) {
  for (const char* file :
       {"resources/CoreLoaderConfigs.json", "resources/AppsFlyerConfig.json", "templates/AppsflyerInstaller.json",
        "templates/AppsFlyerManager.json", "templates/FacebookInstaller.json", "templates/FacebookManager.json"})
    CopyProjectAsset(file);
  const auto configs = CoreLoaderConfigs::Load();
  ASSERT_NE(configs, nullptr);
  EXPECT_TRUE(configs->Waiters().empty());
  std::vector<std::string> installers;
  for (const auto& installer : configs->TemplateInstallers()) installers.push_back(installer->Owner().Name());
  EXPECT_EQ(installers, (std::vector<std::string>{"AppsflyerInstaller", "FacebookInstaller"}));
}

// The classes this file's tests name in data or reach by their run-time class.
void RegisterLoadingTypes() {
  engine::RegisterAsset<GreetingWaiter>("F2TestGreetingWaiter");
  // The config handles its entries as Waiting, so the injected member is reached only through the
  // run-time class.
  di::Injectables::Ensure<GreetingWaiter>();
}

}  // namespace loading_test
