#include "platform/rx/scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace rx {

namespace {

// Frame times summed in floating point land a hair short of a due time that is a
// whole number of frames away; this much counts as reached.
constexpr double DUE_TOLERANCE_SECONDS = 1e-7;

// Pumps the main-thread scheduler from the frame loop.
class MainThreadSchedulerSystem final : public engine::System {
 public:
  explicit MainThreadSchedulerSystem(engine::Engine& engine) : scheduler_([&engine] { return engine.clock.realNow; }) {}

  void AfterUpdate() override { scheduler_.Pump(); }
  Scheduler& Get() { return scheduler_; }

 private:
  Scheduler scheduler_;
};

}  // namespace

// Keyed by (due time, scheduling order).
struct Scheduler::Queue {
  using Key = std::pair<double, std::uint64_t>;
  std::map<Key, std::function<void()>> actions;
  std::uint64_t nextOrder = 0;
};

Scheduler::Scheduler(Clock clock) : clock_(std::move(clock)), queue_(std::make_shared<Queue>()) {
  if (!clock_) throw std::invalid_argument("a scheduler needs a clock");
}

void Scheduler::RegisterMainThread() {
  engine::Engine::AddSystemFactory(
      [] { return std::make_unique<MainThreadSchedulerSystem>(engine::Engine::Current()); });
}

Scheduler& Scheduler::MainThread() {
  auto* system = engine::Engine::Current().GetSystem<MainThreadSchedulerSystem>();
  if (!system) throw std::logic_error("this engine has no main-thread scheduler (platform::Register was not called)");
  return system->Get();
}

Subscription Scheduler::Schedule(double seconds, std::function<void()> action) {
  if (std::isnan(seconds)) throw std::invalid_argument("a scheduled delay must be a number of seconds");
  if (!action) throw std::invalid_argument("nothing to schedule");
  const Queue::Key key{Now() + std::max(0.0, seconds), queue_->nextOrder++};
  queue_->actions.emplace(key, std::move(action));
  return Subscription([weak = std::weak_ptr<Queue>(queue_), key] {
    if (auto queue = weak.lock()) queue->actions.erase(key);
  });
}

void Scheduler::Pump() {
  // Most frames have nothing scheduled: no clock to read then.
  if (queue_->actions.empty()) return;
  const double now = Now() + DUE_TOLERANCE_SECONDS;
  // Collected first, so that what the actions schedule waits for the next pump.
  std::vector<Queue::Key> due;
  for (const auto& entry : queue_->actions) {
    if (entry.first.first > now) break;
    due.push_back(entry.first);
  }
  // Looked up one by one: an action may cancel another that is due in this pump.
  for (const auto& key : due) {
    auto it = queue_->actions.find(key);
    if (it == queue_->actions.end()) continue;
    auto action = std::move(it->second);
    queue_->actions.erase(it);
    action();
  }
}

std::size_t Scheduler::PendingCount() const { return queue_->actions.size(); }

}  // namespace rx
