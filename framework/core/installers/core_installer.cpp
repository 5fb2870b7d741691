/*
 * Puts the framework into the project-wide context and binds its services.
 * GlobalContextRegistration subscribes the pre-install hook, which extends three installer lists,
 * taking each as a copy and setting it back when done. InstallBindings is the step of the
 * CoreInstaller placed in the first of those lists, and it fills the container it is given.
 */
#include "framework/core/installers/core_installer.h"

#include <memory>
#include <utility>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "framework/core/ads/vesko_ads_simulation_config.h"
#include "framework/core/ads/vesko_ads_simulator.h"
#include "framework/core/analytics/ianalytics.h"
#include "framework/core/analytics/vesko_analitycs_dummy.h"
#include "framework/core/commands/action_command.h"
#include "framework/core/commands/custom_macro_commands_factory.h"
#include "framework/core/commands/macro_commands_factory.h"
#include "framework/core/commands/parallel_command.h"
#include "framework/core/commands/sequence_command.h"
#include "framework/core/installers/order_extension.h"
#include "framework/core/loading/core_loader_configs.h"
#include "framework/core/waiting/iwaiters_controller.h"
#include "framework/core/waiting/waiters_controller.h"
#include "framework/storage/istorage.h"
#include "framework/storage/storage.h"
#include "platform/di/signal_bus_installer.h"
#ifdef DEV_MARKETING
#include "engine/debug/debug_options.h"
#endif

namespace Vesko::Core {

namespace MacroCommands = Modules::Core::Modules::Scripts::Commands;
namespace Services = Modules::Core::Scripts;

void CoreInstaller::GlobalContextRegistration() { di::ProjectContext::SubscribePreInstall(&OnPreInstallGlobalContext); }

// When the loader configuration is missing, the exception leaves the asset and template lists as
// they were, while the normal list already holds the CoreInstaller.
void CoreInstaller::OnPreInstallGlobalContext(di::ProjectContext& context) {
  auto normalInstallers = context.NormalInstallers();
  // This list is not sorted here, unlike the two below, so the insert position alone puts the
  // framework ahead of the installers already listed.
  normalInstallers.insert(normalInstallers.begin(), std::make_shared<CoreInstaller>());
  context.SetNormalInstallers(std::move(normalInstallers));

  const auto loaderConfigs = Loading::CoreLoaderConfigs::Load();
  if (!loaderConfigs) {
    // Built for the message only, to tell which file was expected on disk.
    const auto file = engine::Engine::Current().Assets().Root() / "resources" /
                      (std::string(Loading::CoreLoaderConfigs::RESOURCE_NAME) + ".json");
    throw engine::DataError("the framework cannot start: no resource asset '" +
                            std::string(Loading::CoreLoaderConfigs::RESOURCE_NAME) + "' of type CoreLoaderConfigs (" +
                            file.string() + ")");
  }
  auto assetInstallers = context.AssetInstallers();
  assetInstallers.push_back(loaderConfigs);
  // Sorting follows the append, so the configuration takes the place its order gives it: entries
  // with order 10, order -5 and no IOrder end up as -5, none, 10.
  Utils::OrderExtension::Sort(assetInstallers);
  context.SetAssetInstallers(std::move(assetInstallers));

  auto templateInstallers = context.TemplateInstallers();
  const auto& listed = loaderConfigs->TemplateInstallers();
  // Adds to the installers already listed instead of replacing them; the sort that follows merges
  // both groups by order.
  templateInstallers.insert(templateInstallers.end(), listed.begin(), listed.end());
  Utils::OrderExtension::Sort(templateInstallers);
  context.SetTemplateInstallers(std::move(templateInstallers));
}

void CoreInstaller::InstallBindings(di::Container& container) {
  di::SignalBusInstaller::Install(container);
  // CustomMacroCommandsFactory takes the sequence and parallel factories bound next as constructor
  // arguments and throws if either is null, so these three bindings belong together.
  container.BindFactory<MacroCommands::MacroCommandsFactory>().FromFactory<MacroCommands::CustomMacroCommandsFactory>();
  container.BindFactory<MacroCommands::SequenceCommand::Factory>();
  container.BindFactory<MacroCommands::ParallelCommand::Factory>();
  // A fresh settings object with its defaults on every start, never an edited asset.
  container.Bind<Services::VeskoAdsSimulationConfig>()
      .FromInstance(std::make_shared<Services::VeskoAdsSimulationConfig>())
      .AsCached();
  container.Bind<Storage::IStorage>().To<Storage::Storage>().AsSingle();
  container.BindFactory<Core::Commands::custom::ActionCommand::Factory>();
  // Code that asks for IAds or IAnalytics gets the simulator and the dummy through these two
  // bindings, so a different implementation is chosen here.
  container.Bind<Ads::IAds>().To<Services::VeskoAdsSimulator>().AsCached();
  container.Bind<Analytics::IAnalytics>().To<Services::VeskoAnalitycsDummy>().AsCached();
  container.Bind<Interfaces::IWaitersController>().To<Waiting::WaitersController>().AsSingle().NonLazy();
#ifdef DEV_MARKETING
  InitDebug();
#endif
}

#ifdef DEV_MARKETING
void CoreInstaller::InitDebug() {
  // WINGLINE_VERSION has to be defined in DEV_MARKETING builds, the ones that compile this method.
  engine::DebugOptions::Current().AddSystemInfo("Framework", "Core", [] { return std::string(WINGLINE_VERSION); });
}
#endif

}  // namespace Vesko::Core
