/*
 * Takes ad requests, passes the accepted ones to the network's virtual calls, and turns the
 * network's later reports into analytics events, stored callbacks and raised events. A request
 * leaves its placement, and for a rewarded video its callbacks, in members that the handlers read
 * afterwards. Closing and reward may be reported in either order, and two flags join them. The
 * config and the analytics service must be injected before requests or reports arrive, since both
 * are used without a null check.
 */
#include "framework/core/ads/abstract_ad_manager.h"

#include <limits>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "platform/rx/timer.h"

namespace Vesko::Core::Ads {

using Analytics::AnalyticsParameters;
using Analytics::AnalyticsStatus;
using Analytics::AnalyticsType;
using Analytics::IAnalytics;

namespace {

// Each stored callback runs at most once. It is taken out before it runs, so that a
// request made from inside it keeps the callbacks it stores.
template <class F, class... Args>
void CallAndDrop(F& callback, const Args&... args) {
  F taken = std::move(callback);
  // Moving from a callback need not leave it empty, so the member is cleared explicitly.
  callback = nullptr;
  if (taken) taken(args...);
}

}  // namespace

void AbstractAdManager::DescribeInjection(di::InjectBuilder<AbstractAdManager>& b) {
  b.Field(&AbstractAdManager::m_adsConfig);
  b.Field(&AbstractAdManager::m_analytics);
  // Without a binding the setter is not called and the status stays Enabled.
  b.Property(&AbstractAdManager::SetSendStatus).Optional().WithId(SEND_STATUS_ID);
}

AbstractAdManager::~AbstractAdManager() {
  m_interCooldown.Dispose();
  m_interReload.Dispose();
}

void AbstractAdManager::TryShowRewardedVideo(Callback onClosed, Callback onFinished, Callback onFinishedSuccess,
                                             ErrorCallback onError, const std::string& placement) {
  // A refusal comes before anything is stored, so the callbacks and placement of an earlier
  // accepted request stay as they were.
  if (!IsRewardedVideoReady()) {
    if (onError) onError(NOT_READY_ERROR_CODE);
    OnAdFailedEvent("ad_rewarded_fail", "RewardedVideo is not ready", placement);
    return;
  }
  // Everything is stored before ShowRewardedVideo, so a report made from inside that call already
  // finds it. Callbacks of an earlier request that have not run are replaced here, such as the
  // success callback of a cancelled video.
  m_placement = placement;
  m_onRewardedVideoAdClosedCommonAction = std::move(onClosed);
  m_onRewardedVideoAdFinishedCommonAction = std::move(onFinished);
  m_onRewardedVideoAdFinishedSuccessAction = std::move(onFinishedSuccess);
  m_onRewardedVideoAdErrorAction = std::move(onError);
  SendEvent("ad_rewarded_start", PlacementParameters());
  ShowRewardedVideo();
}

// True means that the interstitial was handed to the network; a failure to show it is reported
// later through InterstitialAdShowFailedEvent. Of the refusals, only the one for a missing
// interstitial sends a failure event.
bool AbstractAdManager::ShowInterstitial(const std::string& placement) {
  if (!m_isInterstitialCooldown && HasAds() && IsInterstitialReady()) {
    m_placement = placement;
    SendEvent("ad_interstitial_start", PlacementParameters());
    ShowLoadedInterstitial();
    return true;
  }
  // Tested before readiness, so a refusal during the cooldown is logged as such even when no
  // interstitial is loaded.
  if (m_isInterstitialCooldown) {
    engine::Log::Info("Interstitial Cooldown");
    return false;
  }
  // Ready, so refused only because ads are off: silently.
  if (IsInterstitialReady()) return false;
  engine::Log::Info("!IsInterstitialReady()");
  OnAdFailedEvent("ad_interstitial_fail", "Interstitial is not ready", placement);
  return false;
}

void AbstractAdManager::DisplayBanner() {
  // The loaded flag is set by BannerAdLoadedEvent and nothing in this class clears it, so after
  // one load each call shows the banner while ads are on.
  if (HasAds() && m_isBannerLoaded)
    ShowBanner();
  else
    LoadBanner();
}

void AbstractAdManager::ClearInterstitialTimer() { CoolDownInterstitial(); }

void AbstractAdManager::OnShareAdsDataValueSet(AnalyticsStatus status) { SetSendStatus(status); }

void AbstractAdManager::OnAdFailedEvent(IAnalytics& analytics, const std::string& eventName,
                                        const std::string& errorCode, const std::string& placement) {
  auto parameters = std::make_shared<AnalyticsParameters>();
  parameters->Add("fail_reason", errorCode);
  if (!placement.empty()) parameters->Add("placement", placement);
  analytics.CustomEvent(eventName, std::move(parameters), AnalyticsType::Default, true);
}

// ---- handlers ----

void AbstractAdManager::RewardedVideoAvailabilityChangedEvent(bool isAvailable) {
  Raise(EventOnRewardedVideoAvailabilityChanged, isAvailable);
}

void AbstractAdManager::RewardedVideoAdOpenedEvent() {
  Raise(EventOnRewardedVideoAdStartedEvent);
  // The flags belong to one video. Left over from the last one, a set rewarded flag would make the
  // next closing complete a reward that was not earned.
  m_RewardedVideoAdClosed = false;
  m_RewardedVideoAdRewarded = false;
}

void AbstractAdManager::RewardedVideoAdClickedEvent() { Raise(EventOnRewardedVideoAdClickedEvent); }

void AbstractAdManager::RewardedVideoAdClosedEvent() {
  m_RewardedVideoAdClosed = true;
  CoolDownInterstitial();
  CallAndDrop(m_onRewardedVideoAdClosedCommonAction);
  // If the reward was reported first, the video completes here; if it comes after the closing,
  // RewardedVideoAdRewardedEvent completes it.
  if (m_RewardedVideoAdRewarded)
    CompleteRewardedVideo();
  else
    SendEvent("ad_rewarded_cancel", PlacementParameters());
}

void AbstractAdManager::RewardedVideoAdRewardedEvent() {
  m_RewardedVideoAdRewarded = true;
  CallAndDrop(m_onRewardedVideoAdFinishedCommonAction);
  if (m_RewardedVideoAdClosed) CompleteRewardedVideo();
}

void AbstractAdManager::RewardedVideoAdShowFailedEvent(const std::string& errorCode) {
  OnAdFailedEvent("ad_rewarded_fail", errorCode, m_placement);
  CallAndDrop(m_onRewardedVideoAdErrorAction, errorCode);
  Raise(EventOnRewardedVideoAdShowFailed);
}

// Only a successful load gives back the full number of timed reloads.
void AbstractAdManager::InterstitialAdReadyEvent() { m_interstitialReloadAttempts = 0; }

void AbstractAdManager::InterstitialAdLoadFailedEvent() { ReloadInterstitial(); }

void AbstractAdManager::InterstitialAdShowFailedEvent(const std::string& errorCode) {
  OnAdFailedEvent("ad_interstitial_fail", errorCode, m_placement);
  // After a failed show the next load starts at once, without the delay and without counting as a
  // reload attempt.
  LoadInterstitial();
}

void AbstractAdManager::InterstitialAdClosedEvent() {
  // The cooldown starts before the closed event is raised. With a positive timeout, a listener
  // that asks for another interstitial straight away is refused.
  CoolDownInterstitial();
  SendEvent("ad_interstitial_show", PlacementParameters());
  Raise(EventOnInterstitialAdClosedEvent);
  LoadInterstitial();
}

void AbstractAdManager::InterstitialAdClickedEvent() { Raise(EventOnInterstitialAdClickedEvent); }

void AbstractAdManager::BannerAdLoadedEvent() {
  m_isBannerLoaded = true;
  // The event marks the load, not a call to ShowBanner.
  SendEvent("ad_banner_show", nullptr);
}

void AbstractAdManager::BannerAdClickedEvent() { Raise(EventOnBannerAdClickedEvent); }

void AbstractAdManager::BannerAdLoadFailedEvent(const std::string& errorCode) {
  OnAdFailedEvent("ad_banner_fail", errorCode);
}

// ---- private ----

bool AbstractAdManager::HasAds() const { return engine::Prefs::GetInt(NO_ADS_KEY, 0) == 0; }

void AbstractAdManager::OnAdFailedEvent(const std::string& eventName, const std::string& errorCode,
                                        const std::string& placement) {
  OnAdFailedEvent(*m_analytics, eventName, errorCode, placement);
}

void AbstractAdManager::SendEvent(const std::string& eventName, std::shared_ptr<AnalyticsParameters> parameters) {
  m_analytics->CustomEvent(eventName, std::move(parameters), AnalyticsType::Default, true);
}

std::shared_ptr<AnalyticsParameters> AbstractAdManager::PlacementParameters() const {
  // The result is an object even when there is no placement, so callers can pass it on without a
  // null check.
  auto parameters = std::make_shared<AnalyticsParameters>();
  if (!m_placement.empty()) parameters->Add("placement", m_placement);
  return parameters;
}

// Called by whichever of the closing and reward handlers runs second. The success callback is
// dropped as it runs, so it cannot run twice for one request.
void AbstractAdManager::CompleteRewardedVideo() {
  SendEvent("ad_rewarded_show", PlacementParameters());
  CallAndDrop(m_onRewardedVideoAdFinishedSuccessAction);
  Raise(EventOnRewardedVideoAdRewardedEvent);
}

void AbstractAdManager::CoolDownInterstitial() {
  m_isInterstitialCooldown = true;
  // An older timer must go first, or it would end the new cooldown early. With a timeout of 30
  // seconds, starts at second 0 and second 20 give an end at 50, not 30.
  m_interCooldown.Dispose();
  m_interCooldown = {};
  // An infinite timeout is the longest of all: the cooldown never ends. A negative one,
  // -infinity too, is none; so is a NaN, which the remote value cannot give.
  const float timeout = m_adsConfig->InterstitialTimeout();
  // The flag is already set and no timer is left to clear it.
  if (timeout == std::numeric_limits<float>::infinity()) return;
  m_interCooldown =
      rx::Timer(timeout > 0.0f ? timeout : 0.0).Subscribe([this](rx::Unit) { m_isInterstitialCooldown = false; });
}

void AbstractAdManager::ReloadInterstitial() {
  // The counter holds reloads that have fired since the last successful load, not failures. With a
  // limit of 100 and a delay of 5 seconds, reloading stops after 100 attempts; a limit of 0 allows
  // none.
  if (m_interstitialReloadAttempts >= m_adsConfig->IntersitialReloadMaxAttempts()) {
    engine::Log::Info("Max interstitial reload attempts reached");
    return;
  }
  // A failure reported while a reload is waiting restarts the wait instead of adding a second
  // reload: with a delay of 5 seconds, failures at seconds 0 and 3 give one load at 8.
  m_interReload.Dispose();
  m_interReload = {};
  m_interReload = rx::Timer(m_adsConfig->InterstitialReloadTimeoutSec()).Subscribe([this](rx::Unit) {
    // Counted before the load, so a failure reported from inside LoadInterstitial is already
    // checked against the new count.
    ++m_interstitialReloadAttempts;
    LoadInterstitial();
  });
}

}  // namespace Vesko::Core::Ads
