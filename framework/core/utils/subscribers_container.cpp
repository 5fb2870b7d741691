/*
 * Keeps subscriptions in lists by key and disposes them one list at a time or all together. A
 * ReleaseScope sets a flag while lists are walked, and RejectChangeWhileReleasing throws if a
 * disposal calls back into a freeing method, because a nested change would alter the list being
 * iterated. New keys are appended, so FreeAllSubscribers releases the lists in the order their
 * keys were added.
 */
#include "framework/core/utils/subscribers_container.h"

#include <algorithm>
#include <stdexcept>

namespace Vesko::Core::Utils {

SubscribersContainer::ReleaseScope::ReleaseScope(SubscribersContainer& container) : _container(container) {
  // Checks before setting the flag: if this throws, the destructor does not run, so the outer
  // scope's flag stays set.
  _container.RejectChangeWhileReleasing();
  _container.m_releasing = true;
}

SubscribersContainer::ReleaseScope::~ReleaseScope() { _container.m_releasing = false; }

void SubscribersContainer::FreeSubscribers(std::optional<SubscriptionKey> subscriptionKey) {
  FixSubscriptionKey(subscriptionKey);
  // Runs before the lookup so that a nested call fails even for a key with no list.
  RejectChangeWhileReleasing();
  SubscriptionList* subscriptions = Find(*subscriptionKey);
  if (!subscriptions) return;
  ReleaseScope release(*this);
  DisposeInOrder(*subscriptions);
  subscriptions->clear();
}

void SubscribersContainer::FreeAllSubscribers() {
  ReleaseScope release(*this);
  for (auto& [key, subscriptions] : m_subscribeMap) {
    DisposeInOrder(subscriptions);
    subscriptions.clear();
  }
  m_subscribeMap.clear();
}

bool SubscribersContainer::IsEmpty() const {
  // Looks inside the lists because FreeSubscribers empties a list but leaves its key in place.
  return std::all_of(m_subscribeMap.begin(), m_subscribeMap.end(),
                     [](const auto& entry) { return entry.second.empty(); });
}

void SubscribersContainer::FixSubscriptionKey(std::optional<SubscriptionKey>& subscriptionKey) const {
  // A call without a key falls to the list filed under this container's own address.
  if (!subscriptionKey) subscriptionKey.emplace(static_cast<const void*>(this));
}

void SubscribersContainer::RejectChangeWhileReleasing() const {
  if (m_releasing) throw std::logic_error("SubscribersContainer: subscribed to or freed while releasing subscriptions");
}

SubscribersContainer::SubscriptionList* SubscribersContainer::Find(const SubscriptionKey& key) {
  auto it = std::find_if(m_subscribeMap.begin(), m_subscribeMap.end(),
                         [&key](const auto& entry) { return entry.first == key; });
  return it == m_subscribeMap.end() ? nullptr : &it->second;
}

SubscribersContainer::SubscriptionList& SubscribersContainer::ListOf(const SubscriptionKey& key) {
  if (SubscriptionList* existing = Find(key)) return *existing;
  return m_subscribeMap.emplace_back(key, SubscriptionList{}).second;
}

void SubscribersContainer::DisposeInOrder(SubscriptionList& subscriptions) {
  for (rx::Subscription& subscription : subscriptions) subscription.Dispose();
}

}  // namespace Vesko::Core::Utils
