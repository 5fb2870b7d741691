/*
 * Passes the configured key and application id to the attribution SDK in a set order: debug
 * logging first, then initialisation, then start.
 */
#include "framework/analytics_appsflyer/apps_flyer_manager.h"

#include "engine/core/log.h"
#include "platform/sdk/attribution_sdk.h"

namespace Vesko::Analytics::Appsflyer {

void AppsFlyerManager::OnStart() {
  // Config is a pointer that may be unset, and everything below dereferences it.
  if (!Config) {
    engine::Log::Error("AppsFlyerManager has no Config; the attribution SDK is not started", this);
    return;
  }
  if (Config->IsDebugging()) sdk::AttributionSdk::SetDebugLogging(true);
  const std::string& developerKey = Config->Key.GetKey();
  const std::string& applicationId = Config->AppId.GetKey();
  sdk::AttributionSdk::Initialize(developerKey, applicationId, Self());
  sdk::AttributionSdk::Start();
}

}  // namespace Vesko::Analytics::Appsflyer
