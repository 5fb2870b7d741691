#pragma once
// The attribution SDK's settings asset ("AppsFlyerConfig"): developer key and
// application id per platform, and whether to switch the SDK's debug logging on.
// The shipped asset leaves them empty: a developer key is a secret and is put into
// the asset where the application is built for release, never into the repository.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "framework/analytics_appsflyer/cross_platform_key.h"

namespace Vesko::Analytics::Appsflyer::Configs {

class AppsFlyerConfig final : public engine::Asset {
 public:
  // The application's package id on Android, its App Store id on every other platform.
  class ApplicationId {
   public:
    ApplicationId() = default;
    ApplicationId(std::string bundleId, std::string appstoreAppId)
        : m_bundleId(std::move(bundleId)), m_appstoreAppId(std::move(appstoreAppId)) {}

    static void DescribeFields(engine::FieldBuilder<ApplicationId>& f) {
      f.Add("m_bundleId", &ApplicationId::m_bundleId).Add("m_appstoreAppId", &ApplicationId::m_appstoreAppId);
    }

    // The value for the running platform.
    const std::string& GetKey() const;

   private:
    std::string m_bundleId;
    std::string m_appstoreAppId;
  };

  static void DescribeFields(engine::FieldBuilder<AppsFlyerConfig>& f) {
    f.Add("Key", &AppsFlyerConfig::Key)
        .Add("AppId", &AppsFlyerConfig::AppId)
        .Add("m_isDebugging", &AppsFlyerConfig::m_isDebugging);
  }

  bool IsDebugging() const { return m_isDebugging; }
  void SetDebugging(bool isDebugging) { m_isDebugging = isDebugging; }

  // The SDK developer key per platform.
  Core::Ads::CrossPlatformKey Key;
  ApplicationId AppId;

 private:
  bool m_isDebugging = false;
};

}  // namespace Vesko::Analytics::Appsflyer::Configs
