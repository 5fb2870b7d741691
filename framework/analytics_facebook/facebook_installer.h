#pragma once
// The template installer of FacebookManager; in builds with DEV_MARKETING it also
// shows the SDK's build version on the debug panel's system-information page.
#include "framework/analytics_facebook/facebook_manager.h"
#include "framework/core/installers/sdk_installer.h"
#include "platform/sdk/social_sdk.h"

namespace Vesko::Analytics::Facebook::Installers {

inline constexpr char SOCIAL_SDK_NAME[] = "Facebook";

class FacebookInstaller final
    : public Core::Installers::SdkInstaller<FacebookManager, SOCIAL_SDK_NAME, &sdk::SocialSdk::SdkVersion> {};

}  // namespace Vesko::Analytics::Facebook::Installers
