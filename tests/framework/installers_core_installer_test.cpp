/*
 * Boots the engine with copies of the project's assets and checks what the framework adds to the
 * project context before the first scene: the installers and their order, the bound services and
 * the SDK managers. Small installers defined here write a line to a shared journal when they run,
 * which makes the order of composition visible. A hook subscribed before Boot can add them; the
 * other tests boot with the framework's own installers alone. The context lives as long as its
 * engine, so a restart composes a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/scenes.h"
#include "engine/core/transform.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/debug/debug_options.h"
#include "framework/core/ads/vesko_ads_simulation_config.h"
#include "framework/core/ads/vesko_ads_simulator.h"
#include "framework/core/analytics/vesko_analitycs_dummy.h"
#include "framework/core/commands/action_command.h"
#include "framework/core/commands/macro_commands_factory.h"
#include "framework/core/commands/parallel_command.h"
#include "framework/core/commands/sequence_command.h"
#include "framework/core/installers/core_installer.h"
#include "framework/core/installers/iorder.h"
#include "framework/core/loading/core_loader_configs.h"
#include "framework/core/waiting/waiters_controller.h"
#include "framework/installers_test_assets.h"
#include "framework/storage/storage.h"
#include "platform/di/project_context.h"
#include "platform/di/signal_bus.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/social_sdk.h"

namespace core_installer_test {

using Journal = std::vector<std::string>;
using Modules::Core::Modules::Scripts::Commands::MacroCommandsFactory;
using Modules::Core::Modules::Scripts::Commands::MacroCommandType;
using Modules::Core::Modules::Scripts::Commands::ParallelCommand;
using Modules::Core::Modules::Scripts::Commands::SequenceCommand;
using Modules::Core::Scripts::VeskoAdsSimulationConfig;
using Vesko::Core::Interfaces::IOrder;
using Vesko::Core::Interfaces::IWaitersController;

// One journal for all installers, which are run by the context and not by the test. Being static,
// it outlives each test and has to be cleared in SetUp.
Journal& TheJournal() {
  static Journal journal;
  return journal;
}

// Runs after CoreInstaller, so the framework's services are bound already.
class LaterCodeInstaller : public di::CodeInstaller<LaterCodeInstaller> {
 public:
  void InstallBindings(di::Container& container) override {
    // Asks for a binding without resolving it. The answer is yes only if CoreInstaller has already
    // made its bindings in this container.
    TheJournal().push_back(std::string("normal, services bound: ") +
                           (container.HasBinding<IWaitersController>() ? "yes" : "no"));
  }
};

// Carries no order, so it is expected behind the asset installers that have -200 and -100.
class NamedAssetInstaller : public di::AssetInstaller {
 public:
  explicit NamedAssetInstaller(std::string name) { SetName(std::move(name)); }
  void InstallBindings(di::Container&) override { TheJournal().push_back("asset " + Name()); }
};

// The same installer with an order. Smaller values run earlier, so -200 goes before -100.
class OrderedAssetInstaller : public NamedAssetInstaller, public IOrder {
 public:
  OrderedAssetInstaller(std::string name, std::int32_t order) : NamedAssetInstaller(std::move(name)), m_order(order) {}
  std::int32_t Order() const override { return m_order; }

 private:
  std::int32_t m_order;
};

// Its -1 is enough to put it ahead of the two SDK installers among the templates.
class EarlyTemplateInstaller : public di::ComponentInstaller, public IOrder {
 public:
  std::int32_t Order() const override { return -1; }
  void InstallBindings(di::Container&) override { TheJournal().push_back("template early"); }
};

class CoreInstallerTest : public framework_test_support::TempAssetsTest {
 protected:
  // The tests work on copies, so one of them can delete a file without touching the project's
  // assets. The journal is cleared here because it survives from test to test.
  void SetUp() override {
    TempAssetsTest::SetUp();
    TheJournal().clear();
    for (const char* file :
         {"resources/CoreLoaderConfigs.json", "resources/AppsFlyerConfig.json", "templates/AppsflyerInstaller.json",
          "templates/AppsFlyerManager.json", "templates/FacebookInstaller.json", "templates/FacebookManager.json"})
      CopyProjectAsset(file);
  }

  static std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<di::AssetInstaller>>& installers) {
    std::vector<std::string> names;
    for (const auto& installer : installers) names.push_back(installer->Name());
    return names;
  }
  // A component installer is listed under the name of the object it sits on, whereas an asset
  // installer has a name of its own.
  static std::vector<std::string> NamesOf(const std::vector<engine::Ref<di::ComponentInstaller>>& installers) {
    std::vector<std::string> names;
    for (const auto& installer : installers) names.push_back(installer->Owner().Name());
    return names;
  }
};

TEST_F(CoreInstallerTest, ComposesTheProjectContextBeforeTheFirstSceneInTheFixedOrder) {
  auto earlyPrototype = engine::World::Get().NewObject("EarlyTemplate");
  const auto early = earlyPrototype->AddComponent<EarlyTemplateInstaller>();
  // Subscribed before the framework's hook, so it runs first.
  di::ProjectContext::SubscribePreInstall([&early](di::ProjectContext& context) {
    // The framework's hook runs next and adds to these lists instead of replacing them: the code
    // installers grow from one to two with CoreInstaller in front, the asset installers from three
    // to four and the templates from one to three.
    context.SetNormalInstallers({std::make_shared<LaterCodeInstaller>()});
    context.SetAssetInstallers({std::make_shared<NamedAssetInstaller>("unordered"),
                                std::make_shared<OrderedAssetInstaller>("before", -200),
                                std::make_shared<OrderedAssetInstaller>("tie", -100)});
    context.SetTemplateInstallers({early});
  });
  engine_->Boot();

  ASSERT_TRUE(di::ProjectContext::HasInstance());
  di::ProjectContext& context = di::ProjectContext::Instance();
  EXPECT_TRUE(context.IsInstalled());
  const auto& normal = context.NormalInstallers();
  ASSERT_EQ(normal.size(), 2u);
  EXPECT_NE(dynamic_cast<Vesko::Core::CoreInstaller*>(normal[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<LaterCodeInstaller*>(normal[1].get()), nullptr);

  // The loader configuration (-100) comes before every installer without an order; its
  // place against the other -100 is not fixed.
  const auto assets = NamesOf(context.AssetInstallers());
  ASSERT_EQ(assets.size(), 4u);
  EXPECT_EQ(assets.front(), "before");
  EXPECT_EQ(assets.back(), "unordered");
  // Sorted by order the list is -200, -100, -100 and then the one without an order, so the
  // configuration sits at index 1 or 2. The search covers just these two places and returns its
  // end, begin + 3, when the name is in neither.
  EXPECT_NE(std::find(assets.begin() + 1, assets.begin() + 3, "CoreLoaderConfigs"), assets.begin() + 3);
  EXPECT_EQ(NamesOf(context.TemplateInstallers()),
            (std::vector<std::string>{"EarlyTemplate", "AppsflyerInstaller", "FacebookInstaller"}));

  // Code installers run first, then assets, then templates. Nine installers give five lines,
  // because CoreInstaller, the loader configuration and the two SDK installers write nothing to
  // this journal.
  EXPECT_EQ(TheJournal(),
            (Journal{"normal, services bound: yes", "asset before", "asset tie", "asset unordered", "template early"}));
  EXPECT_EQ(engine_->Scenes().ActiveBuildIndex(), 0);
}

TEST_F(CoreInstallerTest, MakesTheSdkManagersAtCompositionAndStartsEachSdkOnceAcrossSceneLoads) {
  engine_->Boot();
  engine::World& world = engine::World::Get();
  const auto attribution = world.Find("AppsFlyerManager");
  const auto social = world.Find("FacebookManager");
  ASSERT_TRUE(attribution);
  ASSERT_TRUE(social);
  for (const auto& manager : {attribution, social}) {
    // The managers are root objects marked to survive scene loads. Either one hanging below a
    // scene object would go away with that scene.
    EXPECT_EQ(manager->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(manager->SurvivesSceneLoads());
  }
  EXPECT_TRUE(sdk::AttributionSdk::Journal().empty());  // they start at their first frame
  EXPECT_TRUE(sdk::SocialSdk::Journal().empty());

  RunFrames(1);
  const Journal attributionCalls = {"Initialize(key (empty), app id '', receiver 'AppsFlyerManager')", "Start()"};
  const Journal socialCalls = {"IsInitialized() -> false", "Initialize()", "InitComplete(initialized: true)",
                               "IsInitialized() -> true", "ActivateApp()"};
  EXPECT_EQ(sdk::AttributionSdk::Journal(), attributionCalls);
  EXPECT_EQ(sdk::SocialSdk::Journal(), socialCalls);

  // The scene change and the five frames after it would give a newly made manager time to start
  // its SDK again. The same objects and unchanged journals show that this does not happen.
  engine_->Scenes().LoadScene(1);
  RunFrames(5);
  EXPECT_EQ(engine_->Scenes().ActiveBuildIndex(), 1);
  EXPECT_EQ(world.Find("AppsFlyerManager"), attribution);
  EXPECT_EQ(world.Find("FacebookManager"), social);
  EXPECT_EQ(sdk::AttributionSdk::Journal(), attributionCalls);
  EXPECT_EQ(sdk::SocialSdk::Journal(), socialCalls);
}

TEST_F(CoreInstallerTest, BindsTheFrameworksServicesWithTheirScopes) {
  engine_->Boot();
  di::Container& container = di::ProjectContext::Instance().GetContainer();
  // Resolving twice and comparing the pointers shows that one instance is shared. The ads
  // settings, storage, ads and analytics are checked in the same way below.
  EXPECT_EQ(container.Resolve<di::SignalBus>(), container.Resolve<di::SignalBus>());

  const auto macroFactory = container.Resolve<MacroCommandsFactory>();
  EXPECT_NE(std::dynamic_pointer_cast<SequenceCommand>(macroFactory->Create(MacroCommandType::Sequence)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<ParallelCommand>(macroFactory->Create(MacroCommandType::Parallel)), nullptr);
  EXPECT_NE(container.Resolve<SequenceCommand::Factory>()->Create(), nullptr);
  EXPECT_NE(container.Resolve<ParallelCommand::Factory>()->Create(), nullptr);
  EXPECT_NE(container.Resolve<Vesko::Core::Commands::custom::ActionCommand::Factory>()->Create(nullptr), nullptr);

  // A fresh settings object with its construction defaults, not an asset.
  const auto simulation = container.Resolve<VeskoAdsSimulationConfig>();
  EXPECT_EQ(container.Resolve<VeskoAdsSimulationConfig>(), simulation);
  EXPECT_EQ(simulation->RewardCase(), VeskoAdsSimulationConfig::AdsRewardCase::RewardWatched);
  EXPECT_FLOAT_EQ(simulation->DelayToEndAds(), 0.3f);
  EXPECT_EQ(simulation->Name(), "");

  const auto storage = container.Resolve<Vesko::Storage::IStorage>();
  // The cast gives null for a different class, so this fixes which implementation stands behind
  // the interface. Binding another one means changing this line too.
  EXPECT_NE(dynamic_cast<Vesko::Storage::Storage*>(storage.get()), nullptr);
  EXPECT_EQ(container.Resolve<Vesko::Storage::IStorage>(), storage);
  const auto ads = container.Resolve<Vesko::Core::Ads::IAds>();
  EXPECT_NE(dynamic_cast<Modules::Core::Scripts::VeskoAdsSimulator*>(ads.get()), nullptr);
  EXPECT_EQ(container.Resolve<Vesko::Core::Ads::IAds>(), ads);
  const auto analytics = container.Resolve<Vesko::Core::Analytics::IAnalytics>();
  EXPECT_NE(dynamic_cast<Modules::Core::Scripts::VeskoAnalitycsDummy*>(analytics.get()), nullptr);
  EXPECT_EQ(container.Resolve<Vesko::Core::Analytics::IAnalytics>(), analytics);

  // Made non-lazily: its Init built the loader during the composition.
  const auto controller = container.Resolve<IWaitersController>();
  EXPECT_NE(dynamic_cast<Vesko::Core::Waiting::WaitersController*>(controller.get()), nullptr);
  // The message is logged when the loader that is asked for already exists. It is absent before
  // the call and there once after it, so the loader was made earlier; had this call made it, the
  // count would have stayed at 0.
  EXPECT_EQ(log_->Count("Return existing waiter"), 0);
  controller->GetWaitersLoader();
  EXPECT_EQ(log_->Count("Return existing waiter"), 1);
  // The container must hand out the same configuration object that the static Load returns, so
  // both ways of reaching it see the same values.
  EXPECT_EQ(container.Resolve<Vesko::Core::Loading::CoreLoaderConfigs>(),
            Vesko::Core::Loading::CoreLoaderConfigs::Load());
}

TEST_F(CoreInstallerTest, IsComposedOncePerEngineAndEndsWithIt) {
  engine_->Boot();
  di::ProjectContext& context = di::ProjectContext::Instance();
  EXPECT_EQ(&di::ProjectContext::Instance(), &context);

  // The context reference taken above belongs to the engine that ends here and must not be used
  // any more, which is why Instance is asked again below.
  RestartEngine();
  EXPECT_FALSE(di::ProjectContext::HasInstance());
  engine_->Boot();
  EXPECT_EQ(di::ProjectContext::Instance().NormalInstallers().size(), 1u);  // one hook, one CoreInstaller
  RunFrames(1);
  // Two lines are one Initialize and one Start. The test ran no frame on the first engine, so both
  // come from the second.
  EXPECT_EQ(sdk::AttributionSdk::Journal().size(), 2u);
}

TEST_F(CoreInstallerTest, WithoutTheLoaderConfigurationTheStartUpStopsNamingTheAssetAndWhereItWasLooked) {
  // Has to happen after SetUp copied the file and before Boot looks for it.
  std::filesystem::remove(AssetsDir() / "resources" / "CoreLoaderConfigs.json");
  try {
    engine_->Boot();
    // Reached only when Boot returns normally. The failure is recorded without leaving the test,
    // so the checks after the block still run.
    ADD_FAILURE() << "no error";
  } catch (const engine::DataError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("'CoreLoaderConfigs'"), std::string::npos) << message;
    EXPECT_NE(message.find((AssetsDir() / "resources" / "CoreLoaderConfigs.json").string()), std::string::npos)
        << message;
  }
  // A start-up that fails must leave nothing half made: no context instance, no object for it in
  // the world and no active scene.
  EXPECT_FALSE(di::ProjectContext::HasInstance());
  EXPECT_FALSE(engine::World::Get().Find("ProjectContext"));
  EXPECT_EQ(engine_->Scenes().ActiveBuildIndex(), -1);  // no scene was loaded
}

TEST_F(CoreInstallerTest, RegistersDebugPanelEntriesOnlyInMarketingBuilds) {
  engine_->Boot();
  std::vector<std::string> entries;
  // Flattens the sections into lines such as Core/Framework=version, so one comparison covers
  // categories, names, values and their order.
  for (const auto& section : engine::DebugOptions::Current().SystemInfo())
    for (const auto& line : section.lines) entries.push_back(section.category + "/" + line.name + "=" + line.value);
#ifdef DEV_MARKETING
  // WINGLINE_VERSION is joined to the text before it by the preprocessor's string concatenation,
  // so it has to be a string literal. The SDK versions are added at run time and need the
  // std::string in front.
  EXPECT_EQ(entries,
            (std::vector<std::string>{"Core/Framework=" WINGLINE_VERSION,
                                      std::string("Analytics/AppsFlyer=") + sdk::AttributionSdk::PLUGIN_VERSION,
                                      std::string("Analytics/Facebook=") + sdk::SocialSdk::SDK_VERSION}));
#else
  EXPECT_TRUE(entries.empty());
#endif
}

// The classes this file's tests name in data or reach by their run-time class.
void RegisterInstallersCoreInstallerTypes() {
  // Ties the class to the name under which data can refer to it. The enclosing namespace has a
  // name, which gives this function external linkage, so it can be called from another source
  // file; an unnamed namespace would prevent that.
  engine::RegisterComponent<EarlyTemplateInstaller>("F2TestEarlyTemplateInstaller");
}

}  // namespace core_installer_test
