/*
 * Makes the identifier list known to the engine as an asset type.
 */
#include "framework/core/ads/sk_ad_network_identifiers.h"

#include "engine/core/types.h"

namespace Vesko::Core::Ads {

WINGLINE_REGISTER_ASSET(SkAdNetworkIdentifiers);

}  // namespace Vesko::Core::Ads
