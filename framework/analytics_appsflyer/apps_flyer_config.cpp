/*
 * Chooses the application id by platform at each call and returns a reference into the object,
 * valid while it lives.
 */
#include "framework/analytics_appsflyer/apps_flyer_config.h"

#include "engine/core/input.h"

namespace Vesko::Analytics::Appsflyer::Configs {

const std::string& AppsFlyerConfig::ApplicationId::GetKey() const {
  return engine::Screen::Platform() == engine::RuntimePlatform::Android ? m_bundleId : m_appstoreAppId;
}

}  // namespace Vesko::Analytics::Appsflyer::Configs
