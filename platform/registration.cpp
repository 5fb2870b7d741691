#include "platform/registration.h"

#include <memory>

#include "engine/core/engine.h"
#include "platform/rx/scheduler.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/social_sdk.h"
#include "platform/tween/tween_runner.h"

namespace platform {

namespace {

// The platform's subsystems, after the engine's, in the order each frame phase runs
// them:
//   after update         rx::Scheduler's main thread: due timers fire
//                        tween::TweenRunner: tweens step (after the timers)
// The SDK stand-ins' states take no phase: each engine gets fresh ones.
void RegisterSystems() {
  rx::Scheduler::RegisterMainThread();
  engine::Engine::AddSystemFactory([] { return std::make_unique<tween::TweenRunner>(); });
  sdk::AttributionSdk::Register();
  sdk::SocialSdk::Register();
}

}  // namespace

void Register() { RegisterSystems(); }

}  // namespace platform
