/*
 * Makes the simulator's settings known to the engine as an asset type.
 */
#include "framework/core/ads/vesko_ads_simulation_config.h"

#include "engine/core/types.h"

namespace Modules::Core::Scripts {

WINGLINE_REGISTER_ASSET(VeskoAdsSimulationConfig);

}  // namespace Modules::Core::Scripts
