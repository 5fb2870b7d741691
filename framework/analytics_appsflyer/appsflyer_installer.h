#pragma once
// The template installer of AppsFlyerManager; in builds with DEV_MARKETING it also
// shows the SDK's plugin version on the debug panel's system-information page.
#include "framework/analytics_appsflyer/apps_flyer_manager.h"
#include "framework/core/installers/sdk_installer.h"
#include "platform/sdk/attribution_sdk.h"

namespace Vesko::Analytics::Appsflyer::Installers {

inline constexpr char ATTRIBUTION_SDK_NAME[] = "AppsFlyer";

class AppsflyerInstaller final : public Core::Installers::SdkInstaller<AppsFlyerManager, ATTRIBUTION_SDK_NAME,
                                                                       &sdk::AttributionSdk::PluginVersion> {};

}  // namespace Vesko::Analytics::Appsflyer::Installers
