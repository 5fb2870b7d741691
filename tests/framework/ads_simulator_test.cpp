#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/ads/vesko_ads_simulator.h"
#include "platform/di/container.h"
#include "support/engine_fixture.h"

namespace {

using Modules::Core::Scripts::VeskoAdsSimulationConfig;
using Modules::Core::Scripts::VeskoAdsSimulator;
using Vesko::Core::Ads::IAds;
using RewardCase = VeskoAdsSimulationConfig::AdsRewardCase;

class AdsSimulator : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The fixture keeps its own pointer to the same config that the simulator receives, so a test
    // can change the reward case after the simulator has been made.
    container_.Bind<VeskoAdsSimulationConfig>().FromInstance(config_).AsCached();
    container_.Bind<IAds>().To<VeskoAdsSimulator>().AsCached();
    container_.FinishInstalling();
    ads_ = container_.Resolve<IAds>();
    ads_->EventOnRewardedVideoAvailabilityChanged.Subscribe(
        [this](bool available) { seen_.push_back(available ? "available(true)" : "available(false)"); });
    ads_->EventOnRewardedVideoAdStartedEvent.Subscribe([this] { seen_.push_back("started"); });
    ads_->EventOnRewardedVideoAdRewardedEvent.Subscribe([this] { seen_.push_back("rewarded"); });
    ads_->EventOnRewardedVideoAdShowFailed.Subscribe([this] { seen_.push_back("show-failed"); });
  }

  // Events and caller callbacks land in one list, in the order they come.
  void Request(IAds::Callback onSuccess = {}) {
    // An empty callback is replaced by one that records, so a test passes its own only when the
    // success callback has to do something else.
    if (!onSuccess) onSuccess = [this] { seen_.push_back("onFinishedSuccess"); };
    ads_->TryShowRewardedVideo([this] { seen_.push_back("onClosed"); }, [this] { seen_.push_back("onFinished"); },
                               std::move(onSuccess),
                               [this](const std::string& code) { seen_.push_back("onError(" + code + ")"); }, "shop");
  }
  // 17 frames of 1/60 s stay short of the 0.3 s delay; the 18th reaches it.
  void RunShortOfTheDelay() { RunFrames(17); }
  // Continues from RunShortOfTheDelay and is only meaningful after it, since the two add up to the
  // 18 frames of the delay.
  void RunToTheDelay() { RunFrames(1); }
  // Reading also empties the list, so each expectation covers only what happened since the last
  // call.
  std::vector<std::string> Take() { return std::exchange(seen_, {}); }

  std::shared_ptr<VeskoAdsSimulationConfig> config_ = std::make_shared<VeskoAdsSimulationConfig>();
  di::Container container_;
  std::shared_ptr<IAds> ads_;
  std::vector<std::string> seen_;
};

using Seen = std::vector<std::string>;

// One simulator runs all the cases in turn, so each video must have ended before the next request
// or it would be refused. The onFinished callback appears in no row: the simulator ends a video
// with either onFinishedSuccess or onClosed.
TEST_F(AdsSimulator, OutcomesByRewardCase) {
  struct Case {
    RewardCase rewardCase;
    bool available;
    Seen rightAway;
    Seen afterDelay;
  };
  // None counts as available and still refuses, without raising any event, while NoInternet
  // reports itself unavailable and raises the failure event before the error. CloseReward raises
  // "rewarded" like a watched video and differs only in the callback.
  const std::vector<Case> cases = {
      {RewardCase::None, true, {"onError(-1)"}, {}},
      {RewardCase::RewardWatched, true, {"available(true)", "started"}, {"rewarded", "onFinishedSuccess"}},
      {RewardCase::CloseReward, true, {"available(true)", "started"}, {"rewarded", "onClosed"}},
      {RewardCase::NoInternet, false, {"available(false)", "show-failed", "onError(-1)"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rewardCase));
    config_->SetRewardCase(c.rewardCase);
    EXPECT_EQ(ads_->IsRewardedVideoAvailable(), c.available);
    Request();
    EXPECT_EQ(Take(), c.rightAway);
    RunShortOfTheDelay();
    EXPECT_EQ(Take(), Seen{});
    RunToTheDelay();
    EXPECT_EQ(Take(), c.afterDelay);
    // Well past the delay, to show that a video ends once and leaves no timer behind.
    RunFrames(30);
    EXPECT_EQ(Take(), Seen{});
  }
}

TEST_F(AdsSimulator, ARequestWhileAVideoRunsIsRefusedAtOnce) {
  Request();
  Take();
  // The refusal raises no event and does not restart the delay, so the first video still ends on
  // its 18th frame.
  Request();
  EXPECT_EQ(Take(), Seen{"onError(-1)"});
  RunShortOfTheDelay();
  RunToTheDelay();
  EXPECT_EQ(Take(), (Seen{"rewarded", "onFinishedSuccess"})) << "the first video ends as it would have";
  Request();
  EXPECT_EQ(Take(), (Seen{"available(true)", "started"})) << "accepted again once it ended";
}

// The video still counts as running while its callback is being called. A caller that wants
// another one has to ask after the callback has returned.
TEST_F(AdsSimulator, ARequestFromInsideTheSuccessCallbackIsRefused) {
  std::vector<std::string> inner;
  Request([this, &inner] {
    ads_->TryShowRewardedVideo(
        {}, {}, {}, [&inner](const std::string& code) { inner.push_back(code); }, "again");
  });
  RunFrames(18);
  EXPECT_EQ(inner, (std::vector<std::string>{"-1"}));
  // The caller's own callback took the place of the recording one, so the list ends at "rewarded".
  EXPECT_EQ(Take(), (Seen{"available(true)", "started", "rewarded"}));
}

TEST_F(AdsSimulator, TheCallbackIsChosenAtTheRequest) {
  Request();
  // The change comes while the video is running. The success callback still runs, so the new case
  // applies only from the next request on.
  config_->SetRewardCase(RewardCase::CloseReward);
  RunFrames(18);
  EXPECT_EQ(Take(), (Seen{"available(true)", "started", "rewarded", "onFinishedSuccess"}));
}

// Events are raised whether or not the caller passed callbacks, both for a refusal and for a
// normal end.
TEST_F(AdsSimulator, AbsentCallbacksMakeRefusalsAndEndsSilent) {
  config_->SetRewardCase(RewardCase::NoInternet);
  ads_->TryShowRewardedVideo({}, {}, {}, {}, "");
  EXPECT_EQ(Take(), (Seen{"available(false)", "show-failed"}));
  config_->SetRewardCase(RewardCase::RewardWatched);
  ads_->TryShowRewardedVideo({}, {}, {}, {}, "");
  RunFrames(18);
  EXPECT_EQ(Take(), (Seen{"available(true)", "started", "rewarded"}));
}

// The running state has to be cleared even when the callback leaves by an exception. Otherwise
// this simulator would refuse each later request as if the video were still playing.
TEST_F(AdsSimulator, AThrowingCallbackDoesNotBlockLaterRequests) {
  Request([] { throw std::runtime_error("caller bug"); });
  Take();
  try {
    RunFrames(18);
  } catch (const std::runtime_error&) {
    // Whether the frame loop passes the caller's error on is the engine's affair.
  }
  EXPECT_EQ(Take(), Seen{"rewarded"});
  Request();
  EXPECT_EQ(Take(), (Seen{"available(true)", "started"}));
}

// An interstitial succeeds twice in a row, so there is no cooldown here. The other calls may
// neither raise an event nor write to the log.
TEST_F(AdsSimulator, InterstitialsAlwaysSucceedAndTheRestDoesNothing) {
  EXPECT_TRUE(ads_->IsInterstitialAvailable());
  EXPECT_TRUE(ads_->ShowInterstitial());
  EXPECT_TRUE(ads_->ShowInterstitial("level_end"));
  ads_->DisplayBanner();
  ads_->HideBanner();
  ads_->ClearInterstitialTimer();
  ads_->OnShareAdsDataValueSet(Vesko::Core::Analytics::AnalyticsStatus::Disabled);
  RunFrames(5);
  EXPECT_EQ(Take(), Seen{});
  EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(AdsSimulator, AGoneSimulatorEndsNoVideo) {
  Request();
  Take();
  // The fixture's pointer is dropped before the container is disposed, so the test no longer keeps
  // the simulator alive while its delay is pending. The 30 frames then run past the 18 at which
  // the video would have ended.
  ads_.reset();
  container_.Dispose();
  RunFrames(30);
  EXPECT_EQ(Take(), Seen{});
}

TEST_F(AdsSimulator, TheConfigsConstructionDefaults) {
  const VeskoAdsSimulationConfig fresh;
  EXPECT_EQ(fresh.RewardCase(), RewardCase::RewardWatched);
  EXPECT_FLOAT_EQ(fresh.DelayToEndAds(), 0.3f);
}

}  // namespace
