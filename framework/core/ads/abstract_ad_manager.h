#pragma once
// The part of an ad manager that no ad network changes: the rewarded-video flow with
// the caller's four callbacks, interstitials with a cooldown between them and timed
// reloads after load failures, the banner rule, and an analytics event for every ad
// step. A manager for one network derives from it, supplies the network calls (the
// protected abstract operations) and reports the network's callbacks, on the main
// thread, through the protected handlers.
//
// The container injects the config and the analytics service (both required) and,
// optionally, the data-sharing status bound as AnalyticsStatus with the id
// SEND_STATUS_ID; then its start-up hook runs OnInitialize(). A subclass that
// describes injection points of its own adds these with b.Inherit<AbstractAdManager>().
// Timers run on the main-thread scheduler, in real seconds.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/ads/abstract_ad_config.h"
#include "framework/core/ads/iads.h"
#include "framework/core/analytics/ianalytics.h"
#include "platform/di/inject_builder.h"
#include "platform/di/lifecycle.h"
#include "platform/rx/disposable.h"

namespace Vesko::Core::Ads {

class AbstractAdManager : public IAds, public di::IInitializable, public di::IDisposable {
 public:
  static const char* FullTypeName() { return "Vesko.Core.Ads.AbstractAdManager"; }
  static constexpr const char* SEND_STATUS_ID = "Ads";
  static constexpr const char* NO_ADS_KEY = "no_ads";
  // The code that a refused rewarded request gives the caller's error callback.
  static constexpr const char* NOT_READY_ERROR_CODE = "-1";

  static void DescribeInjection(di::InjectBuilder<AbstractAdManager>& b);

  // Cancels the timers still running, which would otherwise call into a gone manager.
  ~AbstractAdManager() override;

  bool IsRewardedVideoAvailable() const final { return IsRewardedVideoReady(); }
  // Neither the cooldown nor the no-ads flag counts here.
  bool IsInterstitialAvailable() const final { return IsInterstitialReady(); }
  void TryShowRewardedVideo(Callback onClosed, Callback onFinished, Callback onFinishedSuccess, ErrorCallback onError,
                            const std::string& placement) final;
  bool ShowInterstitial(const std::string& placement = {}) final;
  // Shows a loaded banner when ads are on; otherwise loads one.
  void DisplayBanner() final;
  // Starts the interstitial cooldown again from its full length.
  void ClearInterstitialTimer() final;
  // Keeps status; a network that needs it too overrides and calls this.
  void OnShareAdsDataValueSet(Analytics::AnalyticsStatus status) override;

  void Initialize() final { OnInitialize(); }
  // Nothing to release: running timers go on.
  void Dispose() final {}

  // Sends eventName with "fail_reason" (always) and "placement" (when not empty).
  static void OnAdFailedEvent(Analytics::IAnalytics& analytics, const std::string& eventName,
                              const std::string& errorCode, const std::string& placement = {});

 protected:
  AbstractAdManager() = default;

  Analytics::AnalyticsStatus SendStatus() const { return m_sendStatus; }
  bool IsShareAdsData() const { return Analytics::AnalyticsStatusExtension::IsEnabled(m_sendStatus); }

  // ---- what a network supplies ----
  virtual void ShowRewardedVideo() = 0;
  // The network's call that shows its loaded interstitial. Named apart from the public
  // ShowInterstitial(placement), so that its default placement stays callable on
  // every manager.
  virtual void ShowLoadedInterstitial() = 0;
  virtual void ShowBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void LoadBanner() = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void OnInitialize() = 0;

  // ---- what a network reports ----
  void RewardedVideoAvailabilityChangedEvent(bool isAvailable);
  // Each video that opens: resets the closed and rewarded flags.
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClickedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdRewardedEvent();
  void RewardedVideoAdShowFailedEvent(const std::string& errorCode);
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent();
  void InterstitialAdShowFailedEvent(const std::string& errorCode);
  void InterstitialAdClosedEvent();
  void InterstitialAdClickedEvent();
  void BannerAdLoadedEvent();
  void BannerAdClickedEvent();
  void BannerAdLoadFailedEvent(const std::string& errorCode);

  std::shared_ptr<AbstractAdConfig> m_adsConfig;
  std::shared_ptr<Analytics::IAnalytics> m_analytics;
  // Placement of the last accepted rewarded or interstitial request.
  std::string m_placement;
  bool m_isBannerLoaded = false;

 private:
  void SetSendStatus(Analytics::AnalyticsStatus status) { m_sendStatus = status; }
  // False while the store holds a nonzero integer under NO_ADS_KEY.
  bool HasAds() const;
  void OnAdFailedEvent(const std::string& eventName, const std::string& errorCode, const std::string& placement = {});
  void SendEvent(const std::string& eventName, std::shared_ptr<Analytics::AnalyticsParameters> parameters);
  // "placement" = m_placement when it is not empty; else no entry.
  std::shared_ptr<Analytics::AnalyticsParameters> PlacementParameters() const;
  // Sends "ad_rewarded_show", runs the finished-with-success callback, raises the rewarded event.
  void CompleteRewardedVideo();
  void CoolDownInterstitial();
  void ReloadInterstitial();

  std::int32_t m_interstitialReloadAttempts = 0;
  bool m_isInterstitialCooldown = false;
  bool m_RewardedVideoAdClosed = false;
  bool m_RewardedVideoAdRewarded = false;
  Callback m_onRewardedVideoAdClosedCommonAction;
  Callback m_onRewardedVideoAdFinishedCommonAction;
  Callback m_onRewardedVideoAdFinishedSuccessAction;
  ErrorCallback m_onRewardedVideoAdErrorAction;
  rx::Subscription m_interCooldown;
  rx::Subscription m_interReload;
  Analytics::AnalyticsStatus m_sendStatus = Analytics::AnalyticsStatus::Enabled;
};

}  // namespace Vesko::Core::Ads
