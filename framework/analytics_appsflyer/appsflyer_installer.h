#pragma once
// The template installer of AppsFlyerManager; in builds with DEV_MARKETING it also
// shows the SDK's plugin version on the debug panel's system-information page.
#include "framework/analytics_appsflyer/apps_flyer_manager.h"
#include "framework/core/installers/template_installer.h"

namespace Vesko::Analytics::Appsflyer::Installers {

class AppsflyerInstaller final : public Core::Installers::TemplateInstaller<AppsFlyerManager> {
 public:
  void InstallBindings(di::Container& container) override;

#ifdef DEV_MARKETING
 private:
  void InitDebugVersion();
#endif
};

}  // namespace Vesko::Analytics::Appsflyer::Installers
