/*
 * Checks that an animation event reaches a listener component on the same object by its name and
 * raises the listener's own event. One test goes the whole way through an animator clip, the other
 * sends the message directly.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "framework/core/utils/gift_animator_event_listener.h"
#include "support/engine_fixture.h"

namespace {

using Vesko::Modules::Gift::GiftAnimatorEventListener;

class GiftAnimatorEventListenerTest : public testing_support::EngineTest {};

TEST_F(GiftAnimatorEventListenerTest, TheAnimationEventRaisesTheListenerEventTest) {
  auto gift = engine::World::Get().CreateObject("gift");
  auto listener = gift->AddComponent<GiftAnimatorEventListener>();
  int raised = 0;
  listener->OnGiftOpenFinishedEvent.Subscribe([&raised] { ++raised; });
  auto animator = gift->AddComponent<engine::Animator>();
  engine::AnimatorMotion open;
  open.kind = engine::MotionKind::Clip;
  open.trigger = "open";
  open.duration = 0.5f;
  open.rate = 1.0f;
  open.events.push_back({0.5f, "OnGiftOpenFinished"});
  animator->AddMotion(open);

  // No trigger is set yet, so the clip must not play by itself.
  RunFrames(10);
  EXPECT_EQ(raised, 0);
  animator->SetTrigger("open");
  // At 1/60 s a frame, this runs about 0.67 s, past the clip's 0.5.
  RunFrames(40);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(log_->Entries().size(), 0u);  // the event found its receiver
}

TEST_F(GiftAnimatorEventListenerTest, WithoutSubscribersTheMessageIsStillHandledTest) {
  auto gift = engine::World::Get().CreateObject("gift");
  gift->AddComponent<GiftAnimatorEventListener>();
  // The result tells whether a receiver took the message, not whether anyone subscribed to the
  // event.
  EXPECT_TRUE(gift->SendMessage("OnGiftOpenFinished"));
  EXPECT_FALSE(gift->SendMessage("OnGiftOpenStarted"));
}

}  // namespace
