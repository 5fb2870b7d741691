#pragma once
// The template installer of an SDK's manager: binds the manager as every template
// installer does and, in builds with DEV_MARKETING, shows the SDK's version under
// SDK_NAME on the debug panel's system-information page.
//
//   inline constexpr char SOCIAL_SDK_NAME[] = "Facebook";
//   class FacebookInstaller final
//       : public SdkInstaller<FacebookManager, SOCIAL_SDK_NAME, &sdk::SocialSdk::SdkVersion> {};
#include <string>

#include "framework/core/installers/template_installer.h"
#include "platform/di/container.h"
#ifdef DEV_MARKETING
#include "engine/debug/debug_options.h"
#endif

namespace Vesko::Core::Installers {

template <class TManager, const char* SDK_NAME, std::string (*SDK_VERSION)()>
class SdkInstaller : public TemplateInstaller<TManager> {
 public:
  void InstallBindings(di::Container& container) override {
    TemplateInstaller<TManager>::InstallBindings(container);
#ifdef DEV_MARKETING
    InitDebugVersion();
#endif
  }

#ifdef DEV_MARKETING
 private:
  void InitDebugVersion() { engine::DebugOptions::Current().AddSystemInfo(SDK_NAME, "Analytics", SDK_VERSION); }
#endif
};

}  // namespace Vesko::Core::Installers
