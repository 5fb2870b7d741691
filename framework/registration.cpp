#include "framework/registration.h"

#include "engine/core/types.h"
#include "framework/analytics_appsflyer/apps_flyer_config.h"
#include "framework/analytics_appsflyer/apps_flyer_manager.h"
#include "framework/analytics_appsflyer/appsflyer_installer.h"
#include "framework/analytics_facebook/facebook_installer.h"
#include "framework/analytics_facebook/facebook_manager.h"
#include "framework/core/ads/sk_ad_network_identifiers.h"
#include "framework/core/ads/vesko_ads_simulation_config.h"
#include "framework/core/installers/global_context_startup.h"
#include "framework/core/loading/core_loader_configs.h"
#include "framework/core/utils/device_change.h"
#include "framework/core/utils/gift_animator_event_listener.h"
#include "platform/di/injectables.h"

namespace Vesko {

namespace {

// Managers and installers that templates and installer lists reach by their run-time
// class, so the container must know their injection points.
template <class T>
void RegisterInjectableComponent(const char* name) {
  engine::RegisterComponent<T>(name);
  di::Injectables::Ensure<T>();
}

void RegisterComponents() {
  using namespace Analytics;
  RegisterInjectableComponent<Appsflyer::Installers::AppsflyerInstaller>("AppsflyerInstaller");
  RegisterInjectableComponent<Appsflyer::AppsFlyerManager>("AppsFlyerManager");
  RegisterInjectableComponent<Facebook::Installers::FacebookInstaller>("FacebookInstaller");
  RegisterInjectableComponent<Facebook::FacebookManager>("FacebookManager");
  engine::RegisterComponent<Core::Utils::DeviceChange>("DeviceChange");
  engine::RegisterComponent<Modules::Gift::GiftAnimatorEventListener>("GiftAnimatorEventListener");
}

void RegisterAssets() {
  engine::RegisterAsset<Analytics::Appsflyer::Configs::AppsFlyerConfig>("AppsFlyerConfig");
  engine::RegisterAsset<Core::Loading::CoreLoaderConfigs>("CoreLoaderConfigs");
  engine::RegisterAsset<Core::Ads::SkAdNetworkIdentifiers>("SkAdNetworkIdentifiers");
  engine::RegisterAsset<::Modules::Core::Scripts::VeskoAdsSimulationConfig>("VeskoAdsSimulationConfig");
}

// The framework's subsystems, after the platform's. None takes a frame phase; they end
// in the reverse order, so that the project-wide context's services end while the
// device events they may still listen to exist.
void RegisterSystems() {
  Core::Utils::DeviceChange::RegisterState();
  // The project-wide context is composed before the first scene and ends with its engine.
  Core::GlobalContextStartup::Register();
}

}  // namespace

void Register() {
  RegisterComponents();
  RegisterAssets();
  RegisterSystems();
}

}  // namespace Vesko
