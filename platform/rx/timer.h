#pragma once
// One-shot timers: an observable that, for each subscriber, waits the given seconds
// on a scheduler, then gives one Unit and completes. Disposing the subscription
// before then cancels the timer.
//
//   m_cooldown = rx::Timer(30.0).Subscribe([this](rx::Unit) { m_isCooldown = false; });
//   m_cooldown.Dispose();  // cancelled; the handler never runs
#include "platform/rx/observable.h"
#include "platform/rx/scheduler.h"

namespace rx {

// On the current engine's main-thread scheduler (real seconds, unclamped), looked up
// when subscribed.
Observable<Unit> Timer(double seconds);
// On scheduler, which must outlive every subscription to the result.
Observable<Unit> Timer(double seconds, Scheduler& scheduler);

}  // namespace rx
