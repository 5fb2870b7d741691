/*
 * Drives the attribution and social SDKs through their static functions and compares the journal
 * each keeps with the exact calls expected. The engine log is searched for warnings and for
 * secrets that must not appear there. The social SDK answers its initialisation only when frames
 * run, so those tests alternate between calls and RunFrames. State sits behind static functions,
 * and an engine restart has to clear it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/secret_text.h"
#include "platform/sdk/social_sdk.h"
#include "support/engine_fixture.h"

namespace {

using Journal = std::vector<std::string>;

TEST(SecretTextTest, MasksEverySecretAndShowsATailOnlyOfLongOnes) {
  // The limit lies between 11 and 12 characters: from 12 on, the last four are shown. The mask has
  // eight stars whatever the length, so it does not give the length away.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "(empty)"},
      {"k", "********"},
      {"elevenchars", "********"},
      {"twelve-chars", "********hars"},
      {"a-much-longer-developer-key", "********-key"},
  };
  for (const auto& [secret, masked] : cases) EXPECT_EQ(sdk::MaskSecret(secret), masked) << secret;
}

class SdkStandInTest : public testing_support::EngineTest {
 protected:
  // Finds the text anywhere inside a message. A search for the whole key therefore does not match
  // its masked form, which keeps only the last four characters.
  bool LogMentions(const std::string& text) const {
    for (const auto& message : log_->Messages())
      if (message.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(SdkStandInTest, AttributionJournalsItsCallsWithTheKeyMasked) {
  const std::string key = "secret-developer-key-7f3a";
  const auto receiver = engine::World::Get().CreateObject("Receiver")->AddComponent<engine::Component>();
  sdk::AttributionSdk::SetDebugLogging(true);
  sdk::AttributionSdk::Initialize(key, "com.example.wingline", receiver);
  EXPECT_FALSE(sdk::AttributionSdk::IsStarted());
  sdk::AttributionSdk::Start();

  EXPECT_TRUE(sdk::AttributionSdk::IsStarted());
  EXPECT_EQ(sdk::AttributionSdk::Journal(),
            (Journal{"SetDebugLogging(true)",
                     "Initialize(key ********7f3a, app id 'com.example.wingline', receiver 'Receiver')", "Start()"}));
  EXPECT_FALSE(LogMentions(key));
  EXPECT_TRUE(LogMentions("[AttributionSdk] started"));
  EXPECT_EQ(sdk::AttributionSdk::PluginVersion(), sdk::AttributionSdk::PLUGIN_VERSION);
}

TEST_F(SdkStandInTest, AttributionStartedBeforeInitialisingWarnsAndDoesNotStart) {
  sdk::AttributionSdk::Start();
  EXPECT_FALSE(sdk::AttributionSdk::IsStarted());
  EXPECT_TRUE(LogMentions("started before it was initialised"));
}

TEST_F(SdkStandInTest, EveryEngineStartsWithFreshSdks) {
  // Leaves state behind in both SDKs; without it the checks after the restart would hold
  // trivially.
  sdk::AttributionSdk::Initialize("", "", nullptr);
  sdk::AttributionSdk::Start();
  sdk::SocialSdk::MarkInitialized();
  RestartEngine();
  EXPECT_TRUE(sdk::AttributionSdk::Journal().empty());
  EXPECT_FALSE(sdk::AttributionSdk::IsStarted());
  EXPECT_FALSE(sdk::SocialSdk::IsInitialized());
}

TEST_F(SdkStandInTest, SocialInitialisationAnswersLaterOnTheMainThread) {
  int answers = 0;
  sdk::SocialSdk::Initialize([&answers] { ++answers; }, nullptr);
  // The callback must not run inside Initialize, so a caller can finish its own setup before the
  // answer comes in the next frame.
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(sdk::SocialSdk::Journal(), Journal{"Initialize()"});
  RunFrames(1);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(sdk::SocialSdk::IsInitialized());
  sdk::SocialSdk::ActivateApp();
  EXPECT_EQ(sdk::SocialSdk::ActivationCount(), 1);
  // The IsInitialized query above is journalled too. Adding or removing such a query in this test
  // changes the expected list.
  EXPECT_EQ(sdk::SocialSdk::Journal(),
            (Journal{"Initialize()", "InitComplete(initialized: true)", "IsInitialized() -> true", "ActivateApp()"}));
  RunFrames(3);
  EXPECT_EQ(answers, 1);
}

TEST_F(SdkStandInTest, SocialAnswersAfterItsDelayWithTheOutcomeItWasToldToGive) {
  // The outcome is a failure, given after 0.5 s. At 1/60 s per frame, 29 frames are 0.483 s and 31
  // are 0.517 s, so the answer has to fall between the two checks.
  sdk::SocialSdk::SetBehaviour({false, 0.5});
  int answers = 0;
  sdk::SocialSdk::Initialize([&answers] { ++answers; }, nullptr);
  RunFrames(29);
  EXPECT_EQ(answers, 0);
  RunFrames(2);
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(sdk::SocialSdk::IsInitialized());
  sdk::SocialSdk::ActivateApp();
  // An activation before a successful initialisation is not counted, only warned about.
  EXPECT_EQ(sdk::SocialSdk::ActivationCount(), 0);
  EXPECT_TRUE(LogMentions("app activation reported before initialisation"));
}

TEST_F(SdkStandInTest, SocialHideAndShowReachEveryHideCallback) {
  std::vector<bool> shown;
  // The initialisation callback may be null. The other one is called directly by SetAppShown, with
  // no frame in between, and its argument is true when the app is shown, so HideApp(false) in the
  // journal means hidden.
  sdk::SocialSdk::Initialize(nullptr, [&shown](bool isAppShown) { shown.push_back(isAppShown); });
  sdk::SocialSdk::SetAppShown(false);
  sdk::SocialSdk::SetAppShown(true);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  EXPECT_EQ(sdk::SocialSdk::Journal(), (Journal{"Initialize()", "HideApp(false)", "HideApp(true)"}));
}

}  // namespace
