/*
 * Picks the stored text by platform at each call, returning a reference rather than a copy.
 */
#include "framework/analytics_appsflyer/cross_platform_key.h"

#include "engine/core/input.h"

namespace Vesko::Core::Ads {

const std::string& CrossPlatformKey::GetKey() const {
  return engine::Screen::Platform() == engine::RuntimePlatform::Android ? m_androidKey : m_iosKey;
}

}  // namespace Vesko::Core::Ads
