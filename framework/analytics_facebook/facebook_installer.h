#pragma once
// The template installer of FacebookManager; in builds with DEV_MARKETING it also
// shows the SDK's build version on the debug panel's system-information page.
#include "framework/analytics_facebook/facebook_manager.h"
#include "framework/core/installers/template_installer.h"

namespace Vesko::Analytics::Facebook::Installers {

class FacebookInstaller final : public Core::Installers::TemplateInstaller<FacebookManager> {
 public:
  void InstallBindings(di::Container& container) override;

#ifdef DEV_MARKETING
 private:
  void InitDebugVersion();
#endif
};

}  // namespace Vesko::Analytics::Facebook::Installers
