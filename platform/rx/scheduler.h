#pragma once
// Deferred work on the main thread. A scheduler keeps actions by due time and runs
// them when pumped; the engine's main-thread scheduler is pumped once per frame,
// after the per-frame callbacks and routines, and counts real seconds: neither scaled
// nor clamped, so a one-second frame brings every timer one second closer.
//
//   rx::Subscription s = rx::Scheduler::MainThread().Schedule(2.0, [] { ... });
//   s.Dispose();  // cancels it if it has not run
//
// Not synchronised: schedule, cancel and pump from the main thread only.
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/rx/disposable.h"

namespace rx {

class Scheduler {
 public:
  // Seconds on some steady time line; the main-thread scheduler reads the engine's
  // real time, tests may drive their own.
  using Clock = std::function<double()>;

  explicit Scheduler(Clock clock);
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Gives every engine made from now on a main-thread scheduler, pumped after the
  // per-frame callbacks and routines.
  static void RegisterMainThread();
  // The current engine's main-thread scheduler. Throws std::logic_error without an
  // engine or when the platform layer did not register it.
  static Scheduler& MainThread();

  double Now() const { return clock_(); }

  // Runs action at the first pump at or after Now() + seconds, never during this call.
  // Negative delays count as zero; a delay that is not a number throws
  // std::invalid_argument. Disposing the result before then cancels the action.
  Subscription Schedule(double seconds, std::function<void()> action);

  // Runs the actions that are due, earliest due first and, at equal due times, in
  // scheduling order. Actions scheduled while pumping wait for the next pump.
  void Pump();

  std::size_t PendingCount() const;

 private:
  struct Queue;
  Clock clock_;
  std::shared_ptr<Queue> queue_;
};

}  // namespace rx
