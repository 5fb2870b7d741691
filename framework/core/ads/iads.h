#pragma once
// The ads service: rewarded videos with four caller callbacks, interstitials,
// banners, and the user's data-sharing status for ads. The eight events are the same
// for every service, so they live here.
#include <functional>
#include <string>
#include <type_traits>

#include "framework/core/ads/ads_event.h"
#include "framework/core/analytics/analytics_status.h"

namespace Vesko::Core::Ads {

class IAds {
 public:
  using Callback = std::function<void()>;
  // Takes the error code.
  using ErrorCallback = std::function<void(const std::string&)>;

  static const char* FullTypeName() { return "Vesko.Core.Ads.IAds"; }

  IAds() = default;
  virtual ~IAds() = default;
  IAds(const IAds&) = delete;
  IAds& operator=(const IAds&) = delete;

  // Subscribers are called in the order they subscribed.
  AdsEvent<bool> EventOnRewardedVideoAvailabilityChanged;  // takes: available
  AdsEvent<> EventOnRewardedVideoAdShowFailed;
  AdsEvent<> EventOnRewardedVideoAdStartedEvent;
  AdsEvent<> EventOnRewardedVideoAdRewardedEvent;
  AdsEvent<> EventOnRewardedVideoAdClickedEvent;
  AdsEvent<> EventOnInterstitialAdClickedEvent;
  AdsEvent<> EventOnInterstitialAdClosedEvent;
  AdsEvent<> EventOnBannerAdClickedEvent;

  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual bool IsInterstitialAvailable() const = 0;
  // Any callback may be empty; an empty placement means none.
  virtual void TryShowRewardedVideo(Callback onClosed, Callback onFinished, Callback onFinishedSuccess,
                                    ErrorCallback onError, const std::string& placement) = 0;
  // True when an interstitial is being shown.
  virtual bool ShowInterstitial(const std::string& placement = {}) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ClearInterstitialTimer() = 0;
  virtual void OnShareAdsDataValueSet(Analytics::AnalyticsStatus status) = 0;

 protected:
  template <class... Args>
  static void Raise(const AdsEvent<Args...>& event, std::type_identity_t<Args>... args) {
    event.m_event.Raise(args...);
  }
};

}  // namespace Vesko::Core::Ads
