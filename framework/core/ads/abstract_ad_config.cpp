/*
 * Lets the remote configuration set the interstitial timeout, with NaN refused, and then adds the
 * base class's remote fields.
 */
#include "framework/core/ads/abstract_ad_config.h"

#include <memory>

#include "framework/remote_configs/remote_float_field.h"

namespace Vesko::Core::Ads {

void AbstractAdConfig::DescribeRemoteFields(RemoteConfigs::RemoteFieldList& fields) {
  fields.Add("m_interstitialTimeout", m_interstitialTimeout,
             std::make_shared<RemoteConfigs::Attributes::RemoteFloatField>(
                 INTERSTITIAL_TIMEOUT_REMOTE_NAME, RemoteConfigs::Attributes::RemoteFloatField::NaN::Refused));
  // The reload delay and attempt limit are not listed here.
  RemoteConfig::DescribeRemoteFields(fields);
}

}  // namespace Vesko::Core::Ads
