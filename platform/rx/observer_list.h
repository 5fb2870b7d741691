#pragma once
// The observers of a subject or a reactive property, in subscription order.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/disposable.h"
#include "platform/rx/observer.h"

namespace rx::detail {

template <class T>
class ObserverList {
 public:
  std::uint64_t Add(std::shared_ptr<Observer<T>> observer) {
    const std::uint64_t id = nextId_++;
    entries_.push_back({id, std::move(observer)});
    return id;
  }
  void Remove(std::uint64_t id) {
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
  }
  // A copy to walk, so that handlers may subscribe and unsubscribe while it is notified.
  std::vector<std::shared_ptr<Observer<T>>> Snapshot() const {
    std::vector<std::shared_ptr<Observer<T>>> observers;
    observers.reserve(entries_.size());
    for (const auto& entry : entries_) observers.push_back(entry.observer);
    return observers;
  }
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Observer<T>> observer;
  };
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
};

// Subscribes observer to the list held by state, returning the handle that removes it.
// The handle holds the state weakly: it may outlive the subject or property.
template <class T, class State>
Subscription Attach(const std::shared_ptr<State>& state, std::shared_ptr<Observer<T>> observer) {
  const std::uint64_t id = state->observers.Add(std::move(observer));
  return Subscription([weak = std::weak_ptr<State>(state), id] {
    if (auto alive = weak.lock()) alive->observers.Remove(id);
  });
}

}  // namespace rx::detail
