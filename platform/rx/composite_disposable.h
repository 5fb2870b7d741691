#pragma once
// A group of subscriptions released together, in the order they were added.
#include <cstddef>
#include <vector>

#include "platform/rx/disposable.h"

namespace rx {

class CompositeDisposable final : public IDisposable {
 public:
  // Once the group is disposed, an added subscription is disposed at once.
  void Add(Subscription subscription);
  // Disposes every subscription added so far, oldest first, and forgets them.
  void Dispose() override;
  bool IsDisposed() const { return disposed_; }
  // Subscriptions held and not yet released by the group.
  std::size_t Count() const { return subscriptions_.size(); }

 private:
  std::vector<Subscription> subscriptions_;
  bool disposed_ = false;
};

}  // namespace rx
