/*
 * Checks how the Facebook manager component talks to the social SDK, using the SDK's journal of
 * calls and answers. The manager asks in its first frame whether the SDK is ready, initialises it
 * if not, and activates the app once it is. The tests choose the SDK's answer before running
 * frames and watch the manager's two observable values through subscriptions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "framework/analytics_facebook/facebook_manager.h"
#include "platform/sdk/social_sdk.h"
#include "support/engine_fixture.h"

namespace {

using Vesko::Analytics::Facebook::FacebookManager;
using Journal = std::vector<std::string>;

class FacebookTest : public testing_support::EngineTest {
 protected:
  engine::Ref<FacebookManager> MakeManager(const char* name = "Manager") {
    return engine::World::Get().CreateObject(name)->AddComponent<FacebookManager>();
  }
};

TEST_F(FacebookTest, InitialisesInItsFirstFrameAndReportsTheActivationBeforeIsInitialized) {
  const auto manager = MakeManager();
  // Stores the activation count at the moment the value turns true. A 1 means that ActivateApp was
  // called before subscribers were told; a 0 would mean the reverse order.
  std::vector<int> activationsWhenInitialized;
  manager->IsInitialized().Subscribe([&activationsWhenInitialized](bool initialized) {
    if (initialized) activationsWhenInitialized.push_back(sdk::SocialSdk::ActivationCount());
  });
  EXPECT_TRUE(sdk::SocialSdk::Journal().empty());

  RunFrames(1);  // the first frame asks; the SDK answers after the frame's callbacks
  EXPECT_EQ(sdk::SocialSdk::Journal(),
            (Journal{"IsInitialized() -> false", "Initialize()", "InitComplete(initialized: true)",
                     "IsInitialized() -> true", "ActivateApp()"}));
  EXPECT_TRUE(manager->IsInitialized().Value());
  EXPECT_EQ(activationsWhenInitialized, std::vector<int>{1});
  RunFrames(3);
  EXPECT_EQ(sdk::SocialSdk::ActivationCount(), 1);
  EXPECT_EQ(log_->Count(FacebookManager::INIT_FAILED_WARNING), 0);
}

TEST_F(FacebookTest, AnSdkInitialisedBeforehandOnlyGetsTheActivation) {
  sdk::SocialSdk::MarkInitialized();
  const auto manager = MakeManager();
  RunFrames(2);
  EXPECT_EQ(sdk::SocialSdk::Journal(), (Journal{"IsInitialized() -> true", "ActivateApp()"}));
  EXPECT_EQ(sdk::SocialSdk::ActivationCount(), 1);
  // The flag follows the answer to the manager's own Initialize call. None was made on this path,
  // so it stays false although the app was activated.
  EXPECT_FALSE(manager->IsInitialized().Value());
}

TEST_F(FacebookTest, AFailedInitialisationWarnsAndLeavesIsInitializedFalseWithoutRetrying) {
  sdk::SocialSdk::SetBehaviour({false, 0.0});
  const auto manager = MakeManager();
  RunFrames(3);
  EXPECT_EQ(sdk::SocialSdk::Journal(), (Journal{"IsInitialized() -> false", "Initialize()",
                                                "InitComplete(initialized: false)", "IsInitialized() -> false"}));
  EXPECT_FALSE(manager->IsInitialized().Value());
  EXPECT_EQ(sdk::SocialSdk::ActivationCount(), 0);
  // Asserted before the loop, which would pass without checking a level if the warning were
  // absent.
  ASSERT_EQ(log_->Count(FacebookManager::INIT_FAILED_WARNING), 1);
  for (const auto& entry : log_->Entries()) {
    if (entry.message == FacebookManager::INIT_FAILED_WARNING) {
      EXPECT_EQ(entry.level, engine::LogLevel::Warning);
    }
  }
}

TEST_F(FacebookTest, IsAppShownFollowsTheSdksHideAndShowReports) {
  const auto manager = MakeManager();
  std::vector<bool> seen;
  manager->IsAppShown().Subscribe([&seen](bool shown) { seen.push_back(shown); });
  RunFrames(1);
  EXPECT_TRUE(manager->IsAppShown().Value());
  // No frame runs between this report and the check, so the value has to change inside the call.
  sdk::SocialSdk::SetAppShown(false);
  EXPECT_FALSE(manager->IsAppShown().Value());
  sdk::SocialSdk::SetAppShown(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(FacebookTest, OnlyTheFirstManagerInitialisesAndAnswersForAGoneManagerAreDropped) {
  // The answer is delayed to leave time for destroying the manager between its request and the
  // reply.
  sdk::SocialSdk::SetBehaviour({true, 1.0});
  const auto first = MakeManager("First");
  EXPECT_FALSE(MakeManager("Second"));
  RunFrames(1);
  engine::World::Get().DestroyImmediate(first->Owner());
  // Long enough for the delayed answer to arrive. The journal shows it, but no query or activation
  // follows, so the destroyed manager did not act on it.
  RunFrames(90);
  EXPECT_EQ(sdk::SocialSdk::Journal(),
            (Journal{"IsInitialized() -> false", "Initialize()", "InitComplete(initialized: true)"}));
  EXPECT_EQ(sdk::SocialSdk::ActivationCount(), 0);
}

}  // namespace
