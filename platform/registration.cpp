#include "platform/registration.h"

#include <memory>

#include "engine/core/engine.h"
#include "platform/rx/scheduler.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/social_sdk.h"
#include "platform/tween/tween_runner.h"

namespace platform {

void Register() {
  // Timers fire before tweens step, within the frame's after-update phase.
  rx::Scheduler::RegisterMainThread();
  engine::Engine::AddSystemFactory([] { return std::make_unique<tween::TweenRunner>(); });
  sdk::AttributionSdk::Register();
  sdk::SocialSdk::Register();
}

}  // namespace platform
