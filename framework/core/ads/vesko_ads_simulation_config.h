#pragma once
// Settings of the ads simulator: which outcome every rewarded request simulates and
// how long a simulated video lasts.
#include <cstdint>

#include "engine/core/asset.h"
#include "engine/core/fields.h"

namespace Modules::Core::Scripts {

class VeskoAdsSimulationConfig final : public engine::Asset {
 public:
  enum class AdsRewardCase : std::int32_t {
    // Every rewarded request is refused at once.
    None = 0,
    // The video plays for the delay, then the caller's finished-with-success callback runs.
    RewardWatched = 1,
    // The video plays for the delay, then the caller's closed callback runs.
    CloseReward = 2,
    // No video is available; every request fails at once.
    NoInternet = 3,
  };

  static const char* FullTypeName() { return "Modules.Core.Scripts.VeskoAdsSimulationConfig"; }

  AdsRewardCase RewardCase() const { return m_rewardCase; }
  void SetRewardCase(AdsRewardCase rewardCase) { m_rewardCase = rewardCase; }
  // Seconds.
  float DelayToEndAds() const { return m_delayToEndAds; }

  static void DescribeFields(engine::FieldBuilder<VeskoAdsSimulationConfig>& f) {
    f.Add("m_rewardCase", &VeskoAdsSimulationConfig::m_rewardCase)
        .Add("m_delayToEndAds", &VeskoAdsSimulationConfig::m_delayToEndAds);
  }

 private:
  AdsRewardCase m_rewardCase = AdsRewardCase::RewardWatched;
  float m_delayToEndAds = 0.3f;
};

}  // namespace Modules::Core::Scripts

namespace engine {
template <>
struct EnumNames<::Modules::Core::Scripts::VeskoAdsSimulationConfig::AdsRewardCase> {
  static constexpr const char* kNames[] = {"None", "RewardWatched", "CloseReward", "NoInternet"};
};
}  // namespace engine
