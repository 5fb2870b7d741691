#pragma once
// The ads service of an application without an ad network. Rewarded videos are
// simulated by the configured outcome after the configured delay (a one-shot timer
// on the main-thread scheduler); interstitials always succeed and show nothing;
// banners and the other operations do nothing. It sends no analytics events.
#include <memory>
#include <string>

#include "framework/core/ads/iads.h"
#include "framework/core/ads/vesko_ads_simulation_config.h"
#include "platform/di/inject_builder.h"
#include "platform/rx/disposable.h"

namespace Modules::Core::Scripts {

class VeskoAdsSimulator final : public Vesko::Core::Ads::IAds {
 public:
  static const char* FullTypeName() { return "Modules.Core.Scripts.VeskoAdsSimulator"; }
  // The code every refused or failed request gives the caller's error callback.
  static constexpr const char* ERROR_CODE = "-1";

  // The config is required.
  static void DescribeInjection(di::InjectBuilder<VeskoAdsSimulator>& b) {
    b.Field(&VeskoAdsSimulator::m_simulationConfig);
  }

  // Stops a simulated video still running, whose end would call into a gone simulator.
  ~VeskoAdsSimulator() override;

  // True unless the case is NoInternet.
  bool IsRewardedVideoAvailable() const override { return GetRewardAvailability(); }
  bool IsInterstitialAvailable() const override { return true; }
  // onFinished and placement are never used. Refused with "-1", and no events, while
  // a simulated video runs or when the case is None.
  void TryShowRewardedVideo(Callback onClosed, Callback onFinished, Callback onFinishedSuccess, ErrorCallback onError,
                            const std::string& placement) override;
  bool ShowInterstitial(const std::string& placement = {}) override;
  void DisplayBanner() override {}
  void HideBanner() override {}
  void ClearInterstitialTimer() override {}
  void OnShareAdsDataValueSet(Vesko::Core::Analytics::AnalyticsStatus) override {}

 private:
  using AdsRewardCase = VeskoAdsSimulationConfig::AdsRewardCase;

  bool GetRewardAvailability() const;
  // The stored callback of the current case; empty for None.
  Callback GetCallback() const;
  void InvokeSimulation(Callback callback);

  Callback RewardWatchedCallback;
  Callback RewardClosedCallback;
  Callback NoInternetCallback;
  std::shared_ptr<VeskoAdsSimulationConfig> m_simulationConfig;
  bool m_isRewardShowing = false;
  // Kept only to stop the video when the simulator ends.
  rx::Subscription m_rewardTimer;
};

}  // namespace Modules::Core::Scripts
