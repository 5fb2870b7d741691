/*
 * Runs the template installer's bindings and, in DEV_MARKETING builds, then registers a version
 * entry with the debug options.
 */
#include "framework/analytics_appsflyer/appsflyer_installer.h"

#include "platform/di/container.h"
#ifdef DEV_MARKETING
#include "engine/debug/debug_options.h"
#include "platform/sdk/attribution_sdk.h"
#endif

namespace Vesko::Analytics::Appsflyer::Installers {

void AppsflyerInstaller::InstallBindings(di::Container& container) {
  TemplateInstaller::InstallBindings(container);
#ifdef DEV_MARKETING
  InitDebugVersion();
#endif
}

#ifdef DEV_MARKETING
void AppsflyerInstaller::InitDebugVersion() {
  // Passes a function rather than a string, leaving it to the debug options when the version is
  // read.
  engine::DebugOptions::Current().AddSystemInfo("AppsFlyer", "Analytics",
                                                [] { return sdk::AttributionSdk::PluginVersion(); });
}
#endif

}  // namespace Vesko::Analytics::Appsflyer::Installers
