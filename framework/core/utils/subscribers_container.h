#pragma once
// Subscriptions to observables filed under keys, so that an owner can release those of
// one key, or all of them, with one call. Without a key the container itself is the
// key. Nothing is released on its own: the owner calls FreeAllSubscribers (or
// FreeSubscribers) when it goes away. Main thread only.
//
//   m_subscribers.Subscribe(settings.IsReady().AsObservable(), [this](bool ready) { ... }, this);
//   ...
//   m_subscribers.FreeSubscribers(this);
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/utils/subscription_key.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"

namespace Vesko::Core::Utils {

class SubscribersContainer {
 public:
  SubscribersContainer() = default;
  // Keys may name the container itself, so a copy would hold the wrong default key.
  SubscribersContainer(const SubscribersContainer&) = delete;
  SubscribersContainer& operator=(const SubscribersContainer&) = delete;

  // Subscribes callback to reactProp's values and files the subscription under the key
  // (the container when none is given). A key keeps the order in which it was first used.
  template <class T>
  void Subscribe(const rx::Observable<T>& reactProp,
                 std::type_identity_t<typename rx::Observer<T>::NextHandler> callback,
                 std::optional<SubscriptionKey> subscriptionKey = std::nullopt) {
    FixSubscriptionKey(subscriptionKey);
    RejectChangeWhileReleasing();
    ListOf(*subscriptionKey);
    rx::Subscription subscription = reactProp.Subscribe(std::move(callback));
    // Looked up again: a value delivered during Subscribe may have added keys.
    ListOf(*subscriptionKey).push_back(std::move(subscription));
  }

  // The same for a subject or reactive property (anything with AsObservable).
  template <class Source, class Callback>
  requires requires(const Source& source) { source.AsObservable(); }
  void Subscribe(const Source& reactProp, Callback&& callback,
                 std::optional<SubscriptionKey> subscriptionKey = std::nullopt) {
    Subscribe(reactProp.AsObservable(), std::forward<Callback>(callback), std::move(subscriptionKey));
  }

  // Disposes the subscriptions of one key, oldest first, and empties its list; the key
  // itself stays. A key never used does nothing.
  void FreeSubscribers(std::optional<SubscriptionKey> subscriptionKey = std::nullopt);
  // Disposes every subscription, key by key in the order the keys were first used, and
  // forgets every key.
  //
  // For both: an error raised by a disposal stops the release at that subscription and
  // reaches the caller; the later ones stay, and that list (and the keys) are not
  // cleared. Subscribing to or freeing this container while it releases raises
  // std::logic_error.
  void FreeAllSubscribers();

  // True when no key holds a subscription (keys with empty lists may remain).
  bool IsEmpty() const;

 private:
  using SubscriptionList = std::vector<rx::Subscription>;

  // Marks a release in progress for the length of a scope.
  class ReleaseScope {
   public:
    explicit ReleaseScope(SubscribersContainer& container);
    ~ReleaseScope();
    ReleaseScope(const ReleaseScope&) = delete;
    ReleaseScope& operator=(const ReleaseScope&) = delete;

   private:
    SubscribersContainer& _container;
  };

  void FixSubscriptionKey(std::optional<SubscriptionKey>& subscriptionKey) const;
  void RejectChangeWhileReleasing() const;
  SubscriptionList* Find(const SubscriptionKey& key);
  // The key's list, made empty when the key is new.
  SubscriptionList& ListOf(const SubscriptionKey& key);
  static void DisposeInOrder(SubscriptionList& subscriptions);

  // Keys in the order they were first used, each with its subscriptions in order.
  std::vector<std::pair<SubscriptionKey, SubscriptionList>> m_subscribeMap;
  bool m_releasing = false;
};

}  // namespace Vesko::Core::Utils
