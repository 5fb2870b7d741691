/*
 * Runs the template installer's bindings, followed in DEV_MARKETING builds by a debug entry for
 * the SDK version.
 */
#include "framework/analytics_facebook/facebook_installer.h"

#include "platform/di/container.h"
#ifdef DEV_MARKETING
#include "engine/debug/debug_options.h"
#include "platform/sdk/social_sdk.h"
#endif

namespace Vesko::Analytics::Facebook::Installers {

void FacebookInstaller::InstallBindings(di::Container& container) {
  TemplateInstaller::InstallBindings(container);
#ifdef DEV_MARKETING
  InitDebugVersion();
#endif
}

#ifdef DEV_MARKETING
void FacebookInstaller::InitDebugVersion() {
  // The version is given as a function, so it is not read while the bindings are installed.
  engine::DebugOptions::Current().AddSystemInfo("Facebook", "Analytics", [] { return sdk::SocialSdk::SdkVersion(); });
}
#endif

}  // namespace Vesko::Analytics::Facebook::Installers
