/*
 * Plays out rewarded requests without a network. A request stores its callbacks, the configured
 * case picks one of them, and that one runs either at once, when no video is available, or when
 * the timer fires. m_isRewardShowing is up while the timer runs and makes further requests fail.
 */
#include "framework/core/ads/vesko_ads_simulator.h"

#include <utility>

#include "platform/rx/timer.h"

namespace Modules::Core::Scripts {

namespace {

// Clears a flag when it goes out of scope, also when a caller's callback throws, so
// that one failing callback does not refuse every later request.
class FlagClearer {
 public:
  explicit FlagClearer(bool& flag) : m_flag(flag) {}
  ~FlagClearer() { m_flag = false; }
  FlagClearer(const FlagClearer&) = delete;
  FlagClearer& operator=(const FlagClearer&) = delete;

 private:
  bool& m_flag;
};

}  // namespace

VeskoAdsSimulator::~VeskoAdsSimulator() { m_rewardTimer.Dispose(); }

void VeskoAdsSimulator::TryShowRewardedVideo(Callback onClosed, Callback, Callback onFinishedSuccess,
                                             ErrorCallback onError, const std::string&) {
  if (m_isRewardShowing || m_simulationConfig->RewardCase() == AdsRewardCase::None) {
    if (onError) onError(ERROR_CODE);
    return;
  }
  RewardWatchedCallback = std::move(onFinishedSuccess);
  RewardClosedCallback = std::move(onClosed);
  // Wraps the error callback so that all three outcomes share one type without arguments. The
  // wrapper itself is never empty, so the check for an empty onError sits inside.
  NoInternetCallback = [onError = std::move(onError)] {
    if (onError) onError(ERROR_CODE);
  };
  InvokeSimulation(GetCallback());
}

bool VeskoAdsSimulator::ShowInterstitial(const std::string&) { return true; }

// None still counts as available here, although TryShowRewardedVideo refuses it.
bool VeskoAdsSimulator::GetRewardAvailability() const {
  return m_simulationConfig->RewardCase() != AdsRewardCase::NoInternet;
}

VeskoAdsSimulator::Callback VeskoAdsSimulator::GetCallback() const {
  switch (m_simulationConfig->RewardCase()) {
    case AdsRewardCase::RewardWatched:
      return RewardWatchedCallback;
    case AdsRewardCase::CloseReward:
      return RewardClosedCallback;
    case AdsRewardCase::NoInternet:
      return NoInternetCallback;
    case AdsRewardCase::None:
      break;
  }
  return {};
}

void VeskoAdsSimulator::InvokeSimulation(Callback callback) {
  const bool available = GetRewardAvailability();
  Raise(EventOnRewardedVideoAvailabilityChanged, available);
  if (!available) {
    Raise(EventOnRewardedVideoAdShowFailed);
    if (callback) callback();
    return;
  }
  Raise(EventOnRewardedVideoAdStartedEvent);
  m_isRewardShowing = true;
  // The callback is captured by value, so the running video does not depend on the stored members.
  m_rewardTimer = rx::Timer(m_simulationConfig->DelayToEndAds()).Subscribe([this, callback](rx::Unit) {
    // The flag drops only after the callback returns, so a request made from inside it is refused
    // with "-1".
    FlagClearer clearer(m_isRewardShowing);
    Raise(EventOnRewardedVideoAdRewardedEvent);
    if (callback) callback();
  });
}

}  // namespace Modules::Core::Scripts
