/*
 * Runs the attribution manager component through real engine frames and compares the SDK's
 * journal, a list of text lines with one entry per call. Tests make a config, put a manager on a
 * new object, assign the config to it and only then run frames, because the manager does its work
 * in its first frame. The journal is static and outlives a single manager, so exact comparisons
 * need an engine that has just been started.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "framework/analytics_appsflyer/apps_flyer_config.h"
#include "framework/analytics_appsflyer/apps_flyer_manager.h"
#include "framework/analytics_appsflyer/cross_platform_key.h"
#include "platform/sdk/attribution_sdk.h"
#include "support/engine_fixture.h"

namespace {

using Vesko::Analytics::Appsflyer::AppsFlyerManager;
using Vesko::Analytics::Appsflyer::Configs::AppsFlyerConfig;
using Vesko::Core::Ads::CrossPlatformKey;
using Journal = std::vector<std::string>;

// Keys long enough for the masked journal to show their last four characters.
const char* const ANDROID_KEY = "android-developer-key-AAAA";
const char* const IOS_KEY = "ios-developer-key-IIII";

class AppsFlyerTest : public testing_support::EngineTest {
 protected:
  std::shared_ptr<AppsFlyerConfig> MakeAppsFlyerConfig(bool isDebugging) {
    auto config = std::make_shared<AppsFlyerConfig>();
    config->Key = CrossPlatformKey(ANDROID_KEY, IOS_KEY);
    config->AppId = AppsFlyerConfig::ApplicationId("com.example.wingline", "id123456");
    config->SetDebugging(isDebugging);
    return config;
  }
  // Gives back an empty reference when the manager is refused, as happens to a second one, so the
  // config is assigned only if there is a component to take it.
  engine::Ref<AppsFlyerManager> MakeManager(std::shared_ptr<AppsFlyerConfig> config) {
    const auto manager = engine::World::Get().CreateObject("Manager")->AddComponent<AppsFlyerManager>();
    if (manager) manager->Config = std::move(config);
    return manager;
  }
};

TEST_F(AppsFlyerTest, StartsTheSdkInItsFirstFrameWithTheRunningPlatformsKeyAndId) {
  struct Case {
    engine::RuntimePlatform platform;
    std::string initialize;
  };
  // The mask keeps the last four characters, so AAAA or IIII tells which key was picked. Desktop
  // is expected to use the iOS key and id.
  const std::vector<Case> cases = {
      {engine::RuntimePlatform::Android,
       "Initialize(key ********AAAA, app id 'com.example.wingline', receiver 'AppsFlyerManager')"},
      {engine::RuntimePlatform::IPhone, "Initialize(key ********IIII, app id 'id123456', receiver 'AppsFlyerManager')"},
      {engine::RuntimePlatform::Desktop,
       "Initialize(key ********IIII, app id 'id123456', receiver 'AppsFlyerManager')"},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh start: otherwise the journal would still hold the two lines of the
    // case before, and the new manager would be a duplicate.
    RestartEngine();
    engine_->device.platform = c.platform;
    MakeManager(MakeAppsFlyerConfig(false));
    EXPECT_TRUE(sdk::AttributionSdk::Journal().empty());  // nothing before the first frame
    // Three frames rather than one, so that a start repeated in a later frame would show up as
    // extra lines.
    RunFrames(3);
    EXPECT_EQ(sdk::AttributionSdk::Journal(), (Journal{c.initialize, "Start()"})) << RuntimePlatformName(c.platform);
  }
}

TEST_F(AppsFlyerTest, SwitchesTheSdksDebugLoggingOnOnlyWhenTheConfigSaysSo) {
  MakeManager(MakeAppsFlyerConfig(true));
  RunFrames(1);
  const Journal journal = sdk::AttributionSdk::Journal();
  // The debug switch adds one line to the usual two. It has to come first, before the
  // initialisation.
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal.front(), "SetDebugLogging(true)");
  EXPECT_EQ(journal.back(), "Start()");
}

TEST_F(AppsFlyerTest, ASecondManagerRemovesItselfAndDoesNotStartTheSdkAgain) {
  MakeManager(MakeAppsFlyerConfig(false));
  RunFrames(1);
  // This config asks for debug logging, so a second start would add three more lines instead of
  // leaving the count at 2.
  EXPECT_FALSE(MakeManager(MakeAppsFlyerConfig(true)));
  RunFrames(2);
  EXPECT_EQ(sdk::AttributionSdk::Journal().size(), 2u);
  EXPECT_TRUE(sdk::AttributionSdk::IsStarted());
}

TEST_F(AppsFlyerTest, WithoutAConfigTheSdkIsNotStartedAndTheReasonIsLogged) {
  MakeManager(nullptr);
  RunFrames(1);
  EXPECT_TRUE(sdk::AttributionSdk::Journal().empty());
  EXPECT_EQ(log_->Count("AppsFlyerManager has no Config; the attribution SDK is not started"), 1);
}

TEST_F(AppsFlyerTest, TheShippedConfigAndTemplateLeaveEveryValueEmpty) {
  const auto config = engine::Resources::Load<AppsFlyerConfig>("AppsFlyerConfig");
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(config->IsDebugging());
  // The loaded config picks its value by the platform set at the moment of the call, so one object
  // serves for both halves of each pair.
  for (const auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhone}) {
    engine_->device.platform = platform;
    EXPECT_EQ(config->Key.GetKey(), "");
    EXPECT_EQ(config->AppId.GetKey(), "");
  }
  const auto manager = engine_->Assets().Template("AppsFlyerManager")->GetComponent<AppsFlyerManager>();
  ASSERT_TRUE(manager);
  // Compares identity, not content: the template must refer to the same object that loading by
  // name returns.
  EXPECT_EQ(manager->Config, config);
}

}  // namespace
