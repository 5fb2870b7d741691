#pragma once
// Settings of an ad manager: the cooldown between interstitials (remote as
// "interstitial_timeout") and the timed reloads after interstitial load failures. An
// ad network's config asset derives from it and registers itself
// (engine::RegisterAsset); the asset's values replace the construction defaults.
#include <cstdint>

#include "engine/core/fields.h"
#include "framework/remote_configs/remote_config.h"

namespace Vesko::Core::Ads {

class AbstractAdConfig : public RemoteConfigs::RemoteConfig {
 public:
  static const char* FullTypeName() { return "Vesko.Core.Ads.AbstractAdConfig"; }
  static constexpr const char* INTERSTITIAL_TIMEOUT_REMOTE_NAME = "interstitial_timeout";

  // Seconds of cooldown after an interstitial or a rewarded video closes: none when
  // negative, for good when infinite. A remote NaN is refused.
  float InterstitialTimeout() const { return m_interstitialTimeout; }
  // Whole seconds before each reload after a load failure.
  std::int32_t InterstitialReloadTimeoutSec() const { return m_interstitialReloadTimeoutSec; }
  // Timed reloads allowed before the next successful load.
  std::int32_t IntersitialReloadMaxAttempts() const { return m_interstitialReloadMaxAttempts; }

  // The asset fields; a subclass with fields of its own calls this first from its own.
  template <class Self>
  static void DescribeFields(engine::FieldBuilder<Self>& f) {
    f.Add("m_interstitialTimeout", &AbstractAdConfig::m_interstitialTimeout)
        .Add("m_interstitialReloadTimeoutSec", &AbstractAdConfig::m_interstitialReloadTimeoutSec)
        .Add("m_interstitialReloadMaxAttempts", &AbstractAdConfig::m_interstitialReloadMaxAttempts);
  }

 protected:
  AbstractAdConfig() = default;
  void DescribeRemoteFields(RemoteConfigs::RemoteFieldList& fields) override;

  float m_interstitialTimeout = 30.0f;
  std::int32_t m_interstitialReloadTimeoutSec = 5;
  std::int32_t m_interstitialReloadMaxAttempts = 100;
};

}  // namespace Vesko::Core::Ads
