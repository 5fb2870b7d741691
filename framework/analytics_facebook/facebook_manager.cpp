/*
 * Initialises the social SDK, or only reports activation if it is already up. The SDK's answers
 * return through callbacks that update the reactive properties.
 */
#include "framework/analytics_facebook/facebook_manager.h"

#include "engine/core/log.h"
#include "platform/sdk/social_sdk.h"

namespace Vesko::Analytics::Facebook {

void FacebookManager::OnStart() { TryInit(); }

void FacebookManager::TryInit() {
  if (m_underInitialization) return;
  if (sdk::SocialSdk::IsInitialized()) {
    sdk::SocialSdk::ActivateApp();
    return;
  }
  // Set before the call, so that a callback arriving during Initialize can clear it without being
  // overwritten afterwards.
  m_underInitialization = true;
  // The answers come later: they reach this manager only while it exists.
  const engine::Ref<FacebookManager> self = Self<FacebookManager>();
  sdk::SocialSdk::Initialize(
      [self] {
        if (FacebookManager* manager = self.Get()) manager->InitCallback();
      },
      [self](bool isAppShown) {
        if (FacebookManager* manager = self.Get()) manager->OnHideApp(isAppShown);
      });
}

void FacebookManager::InitCallback() {
  // Cleared on failure too, so the flag does not block a later TryInit.
  m_underInitialization = false;
  if (!sdk::SocialSdk::IsInitialized()) {
    engine::Log::Warning(INIT_FAILED_WARNING, this);
    return;
  }
  sdk::SocialSdk::ActivateApp();
  // Changed last, so observers of the value find the activation already reported.
  m_isInitialized.SetValue(true);
}

void FacebookManager::OnHideApp(bool isAppShown) { m_isAppShown.SetValue(isAppShown); }

}  // namespace Vesko::Analytics::Facebook
