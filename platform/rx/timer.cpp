/*
 * Builds timer observables that schedule nothing until Subscribe runs the stored lambda, so each
 * subscriber gets its own full wait.
 */
#include "platform/rx/timer.h"

namespace rx {

namespace {

Subscription StartTimer(Scheduler& scheduler, double seconds, const std::shared_ptr<Observer<Unit>>& observer) {
  // The queued action shares ownership of the observer, keeping it alive until the timer runs or
  // is cancelled.
  return scheduler.Schedule(seconds, [observer] {
    // The value goes first: once completed, the observer ignores OnNext.
    observer->OnNext(Unit{});
    observer->OnCompleted();
  });
}

}  // namespace

Observable<Unit> Timer(double seconds) {
  return Observable<Unit>([seconds](const std::shared_ptr<Observer<Unit>>& observer) {
    return StartTimer(Scheduler::MainThread(), seconds, observer);
  });
}

Observable<Unit> Timer(double seconds, Scheduler& scheduler) {
  return Observable<Unit>([seconds, &scheduler](const std::shared_ptr<Observer<Unit>>& observer) {
    return StartTimer(scheduler, seconds, observer);
  });
}

}  // namespace rx
