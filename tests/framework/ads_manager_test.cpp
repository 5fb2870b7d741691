/*
 * Drives the ad manager base class through a subclass that plays the ad network, and checks what
 * callers, event subscribers, analytics and the log get to see. A fixture binds a config, a
 * recording analytics and that subclass in a fresh container and resolves the manager from it.
 * Tests make requests through the IAds interface, play the network's reports by calling the base
 * class's handlers, and let time pass by running frames. Results collect in the subclass's
 * counters, the recorder's list and the fixture's two string lists, so tests that loop over cases
 * clear or rebuild what they compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "framework/core/ads/abstract_ad_manager.h"
#include "platform/di/container.h"
#include "support/engine_fixture.h"

namespace ads_tests {

using Vesko::Core::Ads::AbstractAdConfig;
using Vesko::Core::Ads::AbstractAdManager;
using Vesko::Core::Ads::IAds;
using Vesko::Core::Analytics::AnalyticsParameters;
using Vesko::Core::Analytics::AnalyticsStatus;
using Vesko::Core::Analytics::AnalyticsType;
using Vesko::Core::Analytics::IAnalytics;
using Vesko::Core::Analytics::ParameterFiller;
using Params = std::optional<AnalyticsParameters>;

// Sets the reload fields from a subclass. Tests call SetReload after the manager exists, so they
// pass only if the manager reads these values when a load fails, not once at the start.
class TestAdConfig final : public AbstractAdConfig {
 public:
  void SetReload(int seconds, int maxAttempts) {
    m_interstitialReloadTimeoutSec = seconds;
    m_interstitialReloadMaxAttempts = maxAttempts;
  }
};

// Equality includes the optional itself, so an event sent without a dictionary differs from one
// sent with an empty dictionary. The banner test relies on this.
struct SentEvent {
  std::string name;
  Params parameters;  // nullopt: sent without a dictionary
  bool operator==(const SentEvent&) const = default;
};

// GoogleTest prints mismatches with this. An event reads like "ad_rewarded_fail
// {fail_reason=503;placement=shop;}", and an empty dictionary still shows as "{}", so it can be
// told apart from a missing one.
std::ostream& operator<<(std::ostream& out, const SentEvent& event) {
  out << event.name;
  if (!event.parameters) return out << " (no dictionary)";
  out << " {";
  for (const auto& [key, value] : *event.parameters) out << key << "=" << value.ToText() << ";";
  return out << "}";
}

class RecordingAnalytics final : public IAnalytics {
 public:
  std::vector<ParameterFiller>& ParametersFiller() override { return m_fillers; }
  void CustomEvent(const std::string& eventName, std::shared_ptr<AnalyticsParameters> parameters = nullptr,
                   AnalyticsType analyticsType = AnalyticsType::Default, bool trackDefaultParams = true) override {
    // These checks do not stop the call: an event with another type or flag fails the test but is
    // still recorded.
    EXPECT_EQ(analyticsType, AnalyticsType::Default);
    EXPECT_TRUE(trackDefaultParams);
    // Stores a copy of the dictionary rather than the shared pointer, so the record does not
    // follow later changes made by the sender.
    sent.push_back({eventName, parameters ? Params(*parameters) : std::nullopt});
  }
  // Reaching this overload fails the running test, and nothing is added to sent, so the event
  // cannot pass for one of the named kind.
  void CustomEvent(const ::AnalyticsEvent& analyticsEvent, AnalyticsType = AnalyticsType::Default,
                   bool = true) override {
    ADD_FAILURE() << "the ad manager sends names and dictionaries, not " << analyticsEvent.Name();
  }
  void OnShareAnalyticsDataValueSet(AnalyticsStatus) override {}

  std::vector<SentEvent> sent;

 private:
  std::vector<ParameterFiller> m_fillers;
};

// A network that is ready when told and counts what the base asks of it; its
// handlers are opened up for the tests.
class TestAdManager final : public AbstractAdManager {
 public:
  // Read on each query, so a test can turn readiness off halfway, after one request has been
  // accepted.
  bool rewardedReady = true;
  bool interstitialReady = true;
  // Counted from construction. A manager made by a later Compose starts again from zero.
  int showRewarded = 0, showInterstitial = 0, showBanner = 0, hideBanner = 0;
  int loadInterstitial = 0, loadBanner = 0, initialized = 0;

  void HideBanner() override { ++hideBanner; }

  using AbstractAdManager::BannerAdClickedEvent;
  using AbstractAdManager::BannerAdLoadedEvent;
  using AbstractAdManager::BannerAdLoadFailedEvent;
  using AbstractAdManager::InterstitialAdClickedEvent;
  using AbstractAdManager::InterstitialAdClosedEvent;
  using AbstractAdManager::InterstitialAdLoadFailedEvent;
  using AbstractAdManager::InterstitialAdReadyEvent;
  using AbstractAdManager::InterstitialAdShowFailedEvent;
  using AbstractAdManager::IsShareAdsData;
  using AbstractAdManager::RewardedVideoAdClickedEvent;
  using AbstractAdManager::RewardedVideoAdClosedEvent;
  using AbstractAdManager::RewardedVideoAdOpenedEvent;
  using AbstractAdManager::RewardedVideoAdRewardedEvent;
  using AbstractAdManager::RewardedVideoAdShowFailedEvent;
  using AbstractAdManager::RewardedVideoAvailabilityChangedEvent;
  using AbstractAdManager::SendStatus;

 protected:
  // The overrides here only count. No report follows by itself, so the test decides which handler
  // runs next and in what order.
  void ShowRewardedVideo() override { ++showRewarded; }
  void ShowLoadedInterstitial() override { ++showInterstitial; }
  void ShowBanner() override { ++showBanner; }
  void LoadInterstitial() override { ++loadInterstitial; }
  void LoadBanner() override { ++loadBanner; }
  bool IsRewardedVideoReady() const override { return rewardedReady; }
  bool IsInterstitialReady() const override { return interstitialReady; }
  void OnInitialize() override { ++initialized; }
};

// The default argument gives an empty dictionary, not a missing one. For a missing one, build the
// SentEvent with nullopt.
SentEvent Event(std::string name, AnalyticsParameters parameters = {}) {
  return {std::move(name), std::move(parameters)};
}
// An empty placement yields an empty dictionary, not a "placement" key with empty text, because
// the manager is expected to leave the key out.
SentEvent WithPlacement(std::string name, const std::string& placement) {
  return Event(std::move(name),
               placement.empty() ? AnalyticsParameters{} : AnalyticsParameters{{"placement", placement}});
}
// The reason goes in even when it is empty, while an empty placement is dropped.
SentEvent Failure(std::string name, const std::string& reason, const std::string& placement) {
  AnalyticsParameters parameters{{"fail_reason", reason}};
  if (!placement.empty()) parameters.Add("placement", placement);
  return Event(std::move(name), std::move(parameters));
}

class AdManager : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Compose(std::nullopt);
  }

  // Replaces the container and the manager but binds the same config_ and analytics_ again.
  // Settings and recorded events therefore carry over, as do callbacks_ and events_, while
  // subscriptions made on the old manager do not.
  void Compose(std::optional<AnalyticsStatus> sendStatus) {
    container_ = std::make_unique<di::Container>();
    container_->Bind<AbstractAdConfig>().FromInstance(config_);
    container_->Bind<IAnalytics>().FromInstance(analytics_);
    // With nullopt the status stays unbound, which tests the manager's own fallback, Enabled.
    if (sendStatus)
      container_->Bind<AnalyticsStatus>().WithId(AbstractAdManager::SEND_STATUS_ID).FromInstance(*sendStatus);
    // One binding serves both types, so resolving IAds or TestAdManager has to give the same
    // object. Otherwise the tests would read counters of a manager that callers never reach.
    container_->Bind<IAds, TestAdManager>().To<TestAdManager>().AsSingle();
    container_->FinishInstalling();
    manager_ = container_->Resolve<TestAdManager>();
  }

  // Frames of a quarter second, which add up exactly.
  void Advance(double seconds) { RunFrames(static_cast<int>(std::lround(seconds * 4)), 0.25); }

  // Records the caller callbacks and the events in the order they come.
  void Request(const std::string& placement = "shop") {
    // The arguments are closed, finished, success and error, in that order. Finished answers the
    // reward, closed answers the closing, and success needs both.
    ads().TryShowRewardedVideo([this] { callbacks_.push_back("closed"); }, [this] { callbacks_.push_back("finished"); },
                               [this] { callbacks_.push_back("success"); },
                               [this](const std::string& code) { callbacks_.push_back("error(" + code + ")"); },
                               placement);
  }
  // Subscribes on the current manager, so it has to be called again after each Compose.
  void WatchEvents() {
    ads().EventOnRewardedVideoAdStartedEvent.Subscribe([this] { events_.push_back("started"); });
    ads().EventOnRewardedVideoAdRewardedEvent.Subscribe([this] { events_.push_back("rewarded"); });
    ads().EventOnRewardedVideoAdShowFailed.Subscribe([this] { events_.push_back("show-failed"); });
  }

  // Calls through this reference take the default arguments declared in the interface.
  IAds& ads() { return *manager_; }
  std::vector<SentEvent>& sent() { return analytics_->sent; }

  std::shared_ptr<TestAdConfig> config_ = std::make_shared<TestAdConfig>();
  std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
  std::unique_ptr<di::Container> container_;
  // A second owner beside the container: the manager is destroyed only when this pointer is
  // released too.
  std::shared_ptr<TestAdManager> manager_;
  std::vector<std::string> callbacks_;
  std::vector<std::string> events_;
};

TEST_F(AdManager, IsMadeByTheContainerAndStartsItsNetwork) {
  EXPECT_EQ(manager_->initialized, 1);
  EXPECT_EQ(container_->Resolve<IAds>(), manager_);
  EXPECT_EQ(manager_->SendStatus(), AnalyticsStatus::Enabled) << "nothing bound";
  // Awaiting still counts as permission to share, so IsShareAdsData stays true.
  ads().OnShareAdsDataValueSet(AnalyticsStatus::Awaiting);
  EXPECT_EQ(manager_->SendStatus(), AnalyticsStatus::Awaiting);
  EXPECT_TRUE(manager_->IsShareAdsData());

  // A bound status takes the place of the Enabled fallback in the new manager.
  Compose(AnalyticsStatus::Disabled);
  EXPECT_EQ(manager_->SendStatus(), AnalyticsStatus::Disabled);
  EXPECT_FALSE(manager_->IsShareAdsData());
}

// Success comes once both the reward and the closing have been reported, in either order. A
// closing that comes before the reward is sent as a cancel, and a later reward adds a show event
// without taking the cancel back.
TEST_F(AdManager, RewardedOutcomesByTheOrderOfTheNetworksReports) {
  struct Case {
    const char* name;
    std::vector<std::string> reports;  // after the request: open, reward, close, fail:CODE
    std::vector<std::string> callbacks;
    std::vector<std::string> events;
    std::vector<SentEvent> analytics;  // after "ad_rewarded_start"
  };
  // In the last case the first reward and closing give one "rewarded" event and one
  // ad_rewarded_show, and the repeated pair gives two more of each, while the caller's callbacks
  // do not run again. The error callback still runs at the end because it had not been used yet.
  const std::vector<Case> cases = {
      {"reward, then closing",
       {"open", "reward", "close"},
       {"finished", "closed", "success"},
       {"started", "rewarded"},
       {WithPlacement("ad_rewarded_show", "shop")}},
      {"closing, then reward",
       {"open", "close", "reward"},
       {"closed", "finished", "success"},
       {"started", "rewarded"},
       {WithPlacement("ad_rewarded_cancel", "shop"), WithPlacement("ad_rewarded_show", "shop")}},
      {"closing only", {"open", "close"}, {"closed"}, {"started"}, {WithPlacement("ad_rewarded_cancel", "shop")}},
      {"show failure after opening",
       {"open", "fail:503"},
       {"error(503)"},
       {"started", "show-failed"},
       {Failure("ad_rewarded_fail", "503", "shop")}},
      {"show failure", {"fail:"}, {"error()"}, {"show-failed"}, {Failure("ad_rewarded_fail", "", "shop")}},
      {"each callback at most once",
       {"open", "reward", "close", "reward", "close", "fail:9"},
       {"finished", "closed", "success", "error(9)"},
       {"started", "rewarded", "rewarded", "rewarded", "show-failed"},
       {WithPlacement("ad_rewarded_show", "shop"), WithPlacement("ad_rewarded_show", "shop"),
        WithPlacement("ad_rewarded_show", "shop"), Failure("ad_rewarded_fail", "9", "shop")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager forgets which reports the previous case delivered. The lists outlive it, so
    // they are cleared by hand, and WatchEvents has to follow Compose.
    Compose(std::nullopt);
    sent().clear();
    callbacks_.clear();
    events_.clear();
    WatchEvents();
    Request();
    EXPECT_EQ(manager_->showRewarded, 1);
    ASSERT_EQ(sent(), (std::vector<SentEvent>{WithPlacement("ad_rewarded_start", "shop")}));
    // The start event is the same in each case, so it is checked and dropped here, and the table
    // lists only what the reports cause.
    sent().clear();
    for (const auto& report : c.reports) {
      // Anything but the three words is taken as a failure. "fail:" is five characters long, so
      // "fail:503" gives the code "503" and "fail:" alone gives an empty one.
      if (report == "open")
        manager_->RewardedVideoAdOpenedEvent();
      else if (report == "reward")
        manager_->RewardedVideoAdRewardedEvent();
      else if (report == "close")
        manager_->RewardedVideoAdClosedEvent();
      else
        manager_->RewardedVideoAdShowFailedEvent(report.substr(5));
    }
    EXPECT_EQ(callbacks_, c.callbacks);
    EXPECT_EQ(events_, c.events);
    EXPECT_EQ(sent(), c.analytics);
  }
}

TEST_F(AdManager, ARefusedRewardedRequestTellsTheCallerAndKeepsTheAcceptedOne) {
  WatchEvents();
  Request("first");
  manager_->RewardedVideoAdOpenedEvent();
  manager_->rewardedReady = false;
  EXPECT_FALSE(ads().IsRewardedVideoAvailable());
  // A refused caller hears the code "-1" at once, while analytics gets the readable reason. The
  // accepted request must keep its own callbacks and its placement "first".
  ads().TryShowRewardedVideo(
      {}, {}, {}, [this](const std::string& code) { callbacks_.push_back("refused(" + code + ")"); }, "second");
  // With no callbacks given, the refusal must not call the empty error function, since calling an
  // empty std::function throws.
  ads().TryShowRewardedVideo({}, {}, {}, {}, "");
  EXPECT_EQ(manager_->showRewarded, 1);

  manager_->RewardedVideoAdRewardedEvent();
  manager_->RewardedVideoAdClosedEvent();
  EXPECT_EQ(callbacks_, (std::vector<std::string>{"refused(-1)", "finished", "closed", "success"}));
  // The refused requests send a failure but no ad_rewarded_start, and the later show event still
  // names "first".
  EXPECT_EQ(sent(), (std::vector<SentEvent>{
                        WithPlacement("ad_rewarded_start", "first"),
                        Failure("ad_rewarded_fail", "RewardedVideo is not ready", "second"),
                        Failure("ad_rewarded_fail", "RewardedVideo is not ready", ""),
                        WithPlacement("ad_rewarded_show", "first"),
                    }));
}

// The error callback makes a new request while the manager is still handling the failure. If the
// manager cleared its stored callback after the call instead of before, it would erase the retry's
// callback and "2" would never be recorded.
TEST_F(AdManager, ARequestMadeFromAnErrorCallbackKeepsItsOwnCallbacks) {
  int retries = 0;
  std::vector<std::string> errors;
  std::function<void(const std::string&)> retry = [&](const std::string& code) {
    errors.push_back(code);
    // retries++ yields 0 for the first error and 1 for the second, so exactly one retry is made.
    if (retries++ < 1) ads().TryShowRewardedVideo({}, {}, {}, retry, "retry");
  };
  ads().TryShowRewardedVideo({}, {}, {}, retry, "first");
  manager_->RewardedVideoAdShowFailedEvent("1");
  manager_->RewardedVideoAdShowFailedEvent("2");
  // No callback is left by now, yet the failure still goes to analytics with the retry's
  // placement.
  manager_->RewardedVideoAdShowFailedEvent("3");
  EXPECT_EQ(errors, (std::vector<std::string>{"1", "2"})) << "the retry's callback ran once";
  EXPECT_EQ(sent().back(), Failure("ad_rewarded_fail", "3", "retry"));
}

TEST_F(AdManager, AnEmptyPlacementLeavesThePlacementOutOfEveryEvent) {
  Request("");
  manager_->RewardedVideoAdOpenedEvent();
  manager_->RewardedVideoAdClosedEvent();
  manager_->RewardedVideoAdShowFailedEvent("x");
  // Closing the rewarded video started the cooldown, so the interstitial would be refused without
  // this wait.
  Advance(30);
  ASSERT_TRUE(ads().ShowInterstitial());
  manager_->InterstitialAdShowFailedEvent("y");
  manager_->InterstitialAdClosedEvent();
  EXPECT_EQ(sent(), (std::vector<SentEvent>{
                        Event("ad_rewarded_start"),
                        Event("ad_rewarded_cancel"),
                        Failure("ad_rewarded_fail", "x", ""),
                        Event("ad_interstitial_start"),
                        Failure("ad_interstitial_fail", "y", ""),
                        Event("ad_interstitial_show"),
                    }));
}

TEST_F(AdManager, AnInterstitialShowsAtOnceAndThenWaitsOutTheCooldown) {
  int closedEvents = 0;
  ads().EventOnInterstitialAdClosedEvent.Subscribe([&closedEvents] { ++closedEvents; });
  EXPECT_TRUE(ads().ShowInterstitial("level_end"));
  EXPECT_EQ(manager_->showInterstitial, 1);
  // The cooldown runs from the closing, not from the show. The ad_interstitial_show event also
  // belongs to the closing; the show itself sends ad_interstitial_start.
  manager_->InterstitialAdClosedEvent();
  EXPECT_EQ(closedEvents, 1);
  EXPECT_EQ(manager_->loadInterstitial, 1) << "the next one is loaded at once";
  EXPECT_EQ(sent(), (std::vector<SentEvent>{WithPlacement("ad_interstitial_start", "level_end"),
                                            WithPlacement("ad_interstitial_show", "level_end")}));

  sent().clear();
  // 29.75 seconds are 119 quarter-second frames, one short of the 30-second cooldown. The single
  // frame further down completes it.
  Advance(29.75);
  EXPECT_TRUE(ads().IsInterstitialAvailable()) << "the cooldown does not count here";
  EXPECT_FALSE(ads().ShowInterstitial("level_end"));
  EXPECT_EQ(log_->Count("Interstitial Cooldown"), 1);
  // A refusal by the cooldown is logged but not sent to analytics, unlike a refusal because no ad
  // is ready.
  EXPECT_TRUE(sent().empty());
  Advance(0.25);
  EXPECT_TRUE(ads().ShowInterstitial("level_end"));
  EXPECT_EQ(manager_->showInterstitial, 2);
}

// No reward is reported here: the closing alone is enough to hold back interstitials.
TEST_F(AdManager, ARewardedVideoClosingStartsTheCooldownToo) {
  Request();
  manager_->RewardedVideoAdOpenedEvent();
  manager_->RewardedVideoAdClosedEvent();
  Advance(29.75);
  EXPECT_FALSE(ads().ShowInterstitial());
  Advance(0.25);
  EXPECT_TRUE(ads().ShowInterstitial());
}

// Despite its name, the call restarts the wait instead of ending it. The second call comes at 20
// seconds, so a show is still refused at 49.75 and allowed at 50.
TEST_F(AdManager, ClearInterstitialTimerRunsTheFullCooldownFromTheCall) {
  ads().ClearInterstitialTimer();
  EXPECT_FALSE(ads().ShowInterstitial()) << "called with no cooldown running, it starts one";
  Advance(20);
  ads().ClearInterstitialTimer();
  Advance(29.75);
  EXPECT_FALSE(ads().ShowInterstitial()) << "prolonged past the first 30 seconds";
  Advance(0.25);
  EXPECT_TRUE(ads().ShowInterstitial());
  EXPECT_EQ(log_->Count("Interstitial Cooldown"), 2);
}

TEST_F(AdManager, TheRemoteTimeoutSetsTheCooldownLength) {
  EXPECT_EQ(config_->GetConfigJson(), "interstitial_timeout - 30.0 \n");
  // The remote value arrives as text and after the manager was built, so the length has to be read
  // when a cooldown starts. At 2.5 seconds, nine frames are too few and the tenth is enough.
  config_->SetJsonToConfig("interstitial_timeout", "2.5");
  EXPECT_FLOAT_EQ(config_->InterstitialTimeout(), 2.5f);
  ads().ClearInterstitialTimer();
  Advance(2.25);
  EXPECT_FALSE(ads().ShowInterstitial());
  Advance(0.25);
  EXPECT_TRUE(ads().ShowInterstitial());
}

// Infinite timeouts behave as the nearest finite ones: +infinity like the largest float
// (a cooldown that outlasts any session), -infinity like a negative one (none). Both are
// written back so that they read back the same. A NaN is refused with a warning and the
// timeout stays what it was.
TEST_F(AdManager, ATimeoutBeyondTheFiniteNumbersActsLikeTheNearestOne) {
  struct Case {
    const char* remote;
    const char* configText;
    bool coolingAfterLongWait;
  };
  // The cases share one manager, and the negative timeouts follow the endless ones.
  // ClearInterstitialTimer must therefore replace a running cooldown with none, not merely extend
  // it.
  for (const Case& c :
       {Case{"3.4e38", "3.4e+38", true}, Case{"Infinity", "Infinity", true}, Case{"+infinity", "Infinity", true},
        Case{"-3.4e38", "-3.4e+38", false}, Case{"-Infinity", "-Infinity", false}}) {
    SCOPED_TRACE(c.remote);
    config_->SetJsonToConfig("interstitial_timeout", c.remote);
    EXPECT_EQ(config_->GetConfigJson(), std::string("interstitial_timeout - ") + c.configText + " \n");
    ads().ClearInterstitialTimer();
    Advance(0.25);
    // 8000 more frames. The endless timeouts must still refuse after this, and the negative ones
    // must allow the show.
    Advance(2000.0);
    EXPECT_EQ(ads().ShowInterstitial(), !c.coolingAfterLongWait);
    // Sent even where the show was refused, to check that the closing picks its cooldown from the
    // same timeout.
    manager_->InterstitialAdClosedEvent();
    Advance(0.25);
    EXPECT_EQ(ads().ShowInterstitial(), !c.coolingAfterLongWait) << "after a close too";
  }

  // Set to something other than the default 30 first, so the check can tell a kept value from a
  // reset one.
  config_->SetJsonToConfig("interstitial_timeout", "2.5");
  config_->SetJsonToConfig("interstitial_timeout", "NaN");
  EXPECT_FLOAT_EQ(config_->InterstitialTimeout(), 2.5f);
  EXPECT_EQ(log_->Count("remote value \"interstitial_timeout\" is not a number; the field keeps its value"), 1);
  ads().ClearInterstitialTimer();
  Advance(2.25);
  EXPECT_FALSE(ads().ShowInterstitial());
  Advance(0.25);
  EXPECT_TRUE(ads().ShowInterstitial());
}

// Frames longer than the game clock's clamp (a third of a second) count in full.
TEST_F(AdManager, CooldownAndReloadDelaysCountRealSecondsWhateverTheFrameLength) {
  // If each frame were cut to a third of a second, 30 one-second frames would count as only ten
  // seconds and the last show would be refused.
  ads().ClearInterstitialTimer();
  RunFrames(29, 1.0);
  EXPECT_FALSE(ads().ShowInterstitial());
  RunFrames(1, 1.0);
  EXPECT_TRUE(ads().ShowInterstitial()) << "30 one-second frames are the 30-second cooldown";

  // SetReload is not called, so the default delay of five seconds applies: 4.5 seconds are too
  // short and the next half second completes it.
  manager_->InterstitialAdLoadFailedEvent();
  RunFrames(1, 4.5);
  EXPECT_EQ(manager_->loadInterstitial, 0);
  RunFrames(1, 0.5);
  EXPECT_EQ(manager_->loadInterstitial, 1) << "reloaded five real seconds after the failure";
}

// C++ picks default arguments by the static type of the object, so the call without a placement is
// tried on the concrete class as well as on the abstract one.
TEST_F(AdManager, ShowInterstitialWithItsDefaultPlacementIsCallableOnEveryManager) {
  AbstractAdManager& base = *manager_;
  EXPECT_TRUE(manager_->ShowInterstitial());
  manager_->InterstitialAdClosedEvent();
  ads().ClearInterstitialTimer();
  // This refusal falls within the cooldown and adds no event, so the list at the end has three
  // entries, not four.
  EXPECT_FALSE(base.ShowInterstitial());
  Advance(30);
  EXPECT_TRUE(base.ShowInterstitial());
  EXPECT_EQ(manager_->showInterstitial, 2);
  EXPECT_EQ(sent(), (std::vector<SentEvent>{Event("ad_interstitial_start"), Event("ad_interstitial_show"),
                                            Event("ad_interstitial_start")}));
}

TEST_F(AdManager, RefusedInterstitialsByTheNoAdsKeyAndReadiness) {
  struct Case {
    int noAds;
    bool ready;
    bool logsNotReady;
  };
  // Any nonzero "no_ads" blocks the show silently, even -3. Readiness is checked first: with
  // "no_ads" at 1 and no ad ready, the not-ready failure is still logged and sent.
  for (const Case& c : {Case{1, true, false}, Case{-3, true, false}, Case{1, false, true}, Case{0, false, true}}) {
    SCOPED_TRACE(testing::Message() << "no_ads " << c.noAds << ", ready " << c.ready);
    log_->Clear();
    sent().clear();
    engine::Prefs::SetInt("no_ads", c.noAds);
    manager_->interstitialReady = c.ready;
    EXPECT_FALSE(ads().ShowInterstitial("menu"));
    EXPECT_EQ(manager_->showInterstitial, 0);
    if (c.logsNotReady) {
      EXPECT_EQ(log_->Messages(), (std::vector<std::string>{"!IsInterstitialReady()"}));
      EXPECT_EQ(sent(), (std::vector<SentEvent>{Failure("ad_interstitial_fail", "Interstitial is not ready", "menu")}));
    } else {
      EXPECT_TRUE(log_->Entries().empty());
      EXPECT_TRUE(sent().empty());
    }
  }
}

TEST_F(AdManager, AnInterstitialShowFailureReportsTheCodeAndLoadsTheNext) {
  ASSERT_TRUE(ads().ShowInterstitial("menu"));
  manager_->InterstitialAdShowFailedEvent("no fill");
  EXPECT_EQ(sent().back(), Failure("ad_interstitial_fail", "no fill", "menu"));
  EXPECT_EQ(manager_->loadInterstitial, 1);
  // No time has passed since the failure, so this show succeeds only if a failed show starts no
  // cooldown.
  EXPECT_TRUE(ads().ShowInterstitial("menu")) << "no cooldown after a failure";
}

TEST_F(AdManager, BannersShowOnlyOnceLoadedAndWithAds) {
  ads().DisplayBanner();
  EXPECT_EQ(manager_->loadBanner, 1);
  manager_->BannerAdLoadedEvent();
  EXPECT_EQ(sent(), (std::vector<SentEvent>{{"ad_banner_show", std::nullopt}})) << "without a dictionary";
  ads().DisplayBanner();
  EXPECT_EQ(manager_->showBanner, 1);
  engine::Prefs::SetInt("no_ads", 1);
  // A banner is loaded by now, but "no_ads" keeps it from being shown: the request counts as
  // another load instead.
  ads().DisplayBanner();
  EXPECT_EQ(manager_->loadBanner, 2);
  EXPECT_EQ(manager_->showBanner, 1);
  ads().HideBanner();
  EXPECT_EQ(manager_->hideBanner, 1);

  // Gives the manager a placement to remember, so the check would notice if it leaked into the
  // banner failure.
  Request("menu");
  manager_->BannerAdLoadFailedEvent("");
  EXPECT_EQ(sent().back(), Failure("ad_banner_fail", "", "")) << "never a placement";
}

TEST_F(AdManager, LoadFailuresReloadAfterTheTimeoutUpToTheLimit) {
  // One second per reload and a limit of 100: each of the 100 failures in the loop gets its
  // reload, and the 101st is only logged.
  config_->SetReload(1, 100);
  for (int i = 0; i < 100; ++i) {
    manager_->InterstitialAdLoadFailedEvent();
    Advance(1);
  }
  EXPECT_EQ(manager_->loadInterstitial, 100);
  EXPECT_EQ(log_->Count("Max interstitial reload attempts reached"), 0);
  manager_->InterstitialAdLoadFailedEvent();
  Advance(5);
  EXPECT_EQ(manager_->loadInterstitial, 100);
  EXPECT_EQ(log_->Count("Max interstitial reload attempts reached"), 1);

  // The ready report resets the count. Without it, the next failure would still be over the limit
  // and the total would stay at 100.
  manager_->InterstitialAdReadyEvent();
  manager_->InterstitialAdLoadFailedEvent();
  Advance(1);
  EXPECT_EQ(manager_->loadInterstitial, 101) << "a successful load resets the count";
}

// With a limit of zero the first failure is already past it, so it is logged and no timer leads to
// a load.
TEST_F(AdManager, ALimitOfZeroReloadsNothing) {
  config_->SetReload(5, 0);
  manager_->InterstitialAdLoadFailedEvent();
  Advance(10);
  EXPECT_EQ(manager_->loadInterstitial, 0);
  EXPECT_EQ(log_->Messages(), (std::vector<std::string>{"Max interstitial reload attempts reached"}));
}

// The second failure replaces the pending timer instead of adding one. Failures at 0 and 2 seconds
// give a single load at 7, not one at 5 and another at 7.
TEST_F(AdManager, TwoFailuresWithinTheTimeoutGiveOneReloadTimedFromTheSecond) {
  manager_->InterstitialAdLoadFailedEvent();
  Advance(2);
  manager_->InterstitialAdLoadFailedEvent();
  Advance(4.75);
  EXPECT_EQ(manager_->loadInterstitial, 0);
  Advance(0.25);
  EXPECT_EQ(manager_->loadInterstitial, 1);
  Advance(10);
  EXPECT_EQ(manager_->loadInterstitial, 1);
}

TEST_F(AdManager, NetworkNotificationsRaiseTheirEvents) {
  std::vector<std::string> raised;
  ads().EventOnRewardedVideoAvailabilityChanged.Subscribe(
      [&raised](bool available) { raised.push_back(available ? "available" : "unavailable"); });
  // Two subscribers on one event check that both are called, in the order they subscribed.
  ads().EventOnRewardedVideoAvailabilityChanged.Subscribe([&raised](bool) { raised.push_back("second subscriber"); });
  ads().EventOnRewardedVideoAdClickedEvent.Subscribe([&raised] { raised.push_back("rewarded clicked"); });
  ads().EventOnInterstitialAdClickedEvent.Subscribe([&raised] { raised.push_back("interstitial clicked"); });
  ads().EventOnBannerAdClickedEvent.Subscribe([&raised] { raised.push_back("banner clicked"); });
  manager_->RewardedVideoAvailabilityChangedEvent(false);
  manager_->RewardedVideoAdClickedEvent();
  manager_->InterstitialAdClickedEvent();
  manager_->BannerAdClickedEvent();
  EXPECT_EQ(raised, (std::vector<std::string>{"unavailable", "second subscriber", "rewarded clicked",
                                              "interstitial clicked", "banner clicked"}));
  EXPECT_TRUE(sent().empty());
}

// Calls the static helper directly with a recorder of its own, so no manager state can fill in a
// reason or a placement.
TEST_F(AdManager, AFailureEventAlwaysCarriesItsReason) {
  RecordingAnalytics analytics;
  AbstractAdManager::OnAdFailedEvent(analytics, "ad_x_fail", "", "");
  AbstractAdManager::OnAdFailedEvent(analytics, "ad_x_fail", "42", "menu");
  EXPECT_EQ(analytics.sent, (std::vector<SentEvent>{Failure("ad_x_fail", "", ""), Failure("ad_x_fail", "42", "menu")}));
}

// Leaves both a cooldown and a reload pending, then releases the container and the fixture's own
// pointer. The 40 seconds run past both the 30-second and the 5-second timers, and one still
// active would call into a destroyed object.
TEST_F(AdManager, TimersOfAGoneManagerNeverFire) {
  ads().ClearInterstitialTimer();
  manager_->InterstitialAdLoadFailedEvent();
  container_->Dispose();
  container_.reset();
  manager_.reset();
  EXPECT_NO_FATAL_FAILURE(Advance(40));
}

}  // namespace ads_tests
