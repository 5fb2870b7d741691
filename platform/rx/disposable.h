#pragma once
// Disposable handles: what Subscribe, Schedule and timers return so that the caller
// can stop notifications or cancel work, once, whenever it likes.
#include <functional>
#include <memory>

namespace rx {

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  // Releases what the object holds; later calls do nothing.
  virtual void Dispose() = 0;
};

// A copyable handle to one release action. Copies share the action, so disposing any
// copy releases it for all; dropping a handle does not release anything. A default
// handle holds nothing and counts as disposed.
class Subscription final : public IDisposable {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> release);

  // Runs the release action the first time only. The handle counts as disposed even
  // when the action throws; the error reaches the caller.
  void Dispose() override;
  bool IsDisposed() const;

 private:
  struct State {
    std::function<void()> release;
    bool disposed = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace rx
