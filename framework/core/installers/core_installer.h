#pragma once
// The framework's root installer. Before the first scene its pre-install hook joins
// the project-wide context: CoreInstaller first among the code installers, the loader
// configuration "CoreLoaderConfigs" among the asset installers and its template
// installers among the template installers (both lists sorted by IOrder). Its binding
// step binds the framework's services, in this order:
//   1. the container's signal bus           6. IStorage -> Storage, single
//   2. MacroCommandsFactory (custom factory) 7. ActionCommand::Factory
//   3. SequenceCommand::Factory              8. IAds -> VeskoAdsSimulator, cached
//   4. ParallelCommand::Factory              9. IAnalytics -> VeskoAnalitycsDummy, cached
//   5. VeskoAdsSimulationConfig, a fresh    10. IWaitersController -> WaitersController,
//      object with its defaults, cached         single, non-lazy
#include "platform/di/installer.h"
#include "platform/di/project_context.h"

namespace Vesko::Core {

class CoreInstaller final : public di::CodeInstaller<CoreInstaller> {
 public:
  void InstallBindings(di::Container& container) override;

 private:
  // The engine's start-up runs it before the first scene (see GlobalContextStartup).
  friend class GlobalContextStartup;

  // Subscribes OnPreInstallGlobalContext to the project-wide context; nothing else.
  static void GlobalContextRegistration();
  // engine::DataError when the "CoreLoaderConfigs" asset is missing or unusable.
  static void OnPreInstallGlobalContext(di::ProjectContext& context);
#ifdef DEV_MARKETING
  // Puts the framework's line on the debug options panel.
  void InitDebug();
#endif
};

}  // namespace Vesko::Core
