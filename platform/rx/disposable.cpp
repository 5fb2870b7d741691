#include "platform/rx/disposable.h"

#include <utility>

namespace rx {

Subscription::Subscription(std::function<void()> release) {
  if (release) state_ = std::make_shared<State>(State{std::move(release), false});
}

void Subscription::Dispose() {
  if (!state_ || state_->disposed) return;
  state_->disposed = true;
  // Moved out first: the action may drop the last other copy of this handle.
  auto release = std::move(state_->release);
  state_->release = nullptr;
  release();
}

bool Subscription::IsDisposed() const { return !state_ || state_->disposed; }

}  // namespace rx
