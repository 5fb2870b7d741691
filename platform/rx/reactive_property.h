#pragma once
// Reactive values: a value that can be read at any time and observed. A subscriber
// gets the current value at once, during Subscribe, and then every change. Setting
// a value equal to the current one notifies nobody.
//
//   rx::ReactiveProperty<bool> m_isInitialized{false};
//   const rx::ReadOnlyReactiveProperty<bool>& IsInitialized() const { return m_isInitialized; }
//
// Main thread only; nothing is locked.
#include <memory>
#include <utility>

#include "platform/rx/observable.h"
#include "platform/rx/observer_list.h"

namespace rx {

// The read-only view. Copies share the value of the property they came from and stay
// valid after it is gone (they then keep its last value). Subscribing to an observable
// whose property and views are all gone gives the completion.
template <class T>
class ReadOnlyReactiveProperty {
 public:
  const T& Value() const { return state_->value; }

  Observable<T> AsObservable() const {
    return Observable<T>([weak = std::weak_ptr<State>(state_)](const std::shared_ptr<Observer<T>>& observer) {
      auto state = weak.lock();
      if (!state) {
        observer->OnCompleted();
        return Subscription();
      }
      // Attached before the first value, so that a change made by that first call
      // still reaches this observer.
      Subscription subscription = detail::Attach(state, observer);
      observer->OnNext(state->value);
      return subscription;
    });
  }
  Subscription Subscribe(typename Observer<T>::NextHandler onNext) const {
    return AsObservable().Subscribe(std::move(onNext));
  }

 protected:
  struct State {
    T value;
    detail::ObserverList<T> observers;
  };
  explicit ReadOnlyReactiveProperty(T initial) : state_(std::make_shared<State>(State{std::move(initial), {}})) {}

  std::shared_ptr<State> state_;
};

template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
 public:
  explicit ReactiveProperty(T initial = T{}) : ReadOnlyReactiveProperty<T>(std::move(initial)) {}
  // One owner: copying would make two writers of one value.
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;

  // Stores value and, if it differs from the current one, notifies the subscribers
  // in subscription order. Each gets the value current when it is called.
  void SetValue(T value) {
    auto& state = *this->state_;
    if (state.value == value) return;
    state.value = std::move(value);
    for (const auto& observer : state.observers.Snapshot()) observer->OnNext(state.value);
  }
};

}  // namespace rx
