#include "platform/rx/composite_disposable.h"

#include <utility>

namespace rx {

void CompositeDisposable::Add(Subscription subscription) {
  if (disposed_) {
    subscription.Dispose();
    return;
  }
  subscriptions_.push_back(std::move(subscription));
}

void CompositeDisposable::Dispose() {
  disposed_ = true;
  // Taken out first so that a release action that adds to the group cannot disturb the walk.
  auto subscriptions = std::move(subscriptions_);
  subscriptions_.clear();
  for (auto& subscription : subscriptions) subscription.Dispose();
}

}  // namespace rx
