#pragma once
// A subject: an observable that its owner feeds by hand. Values go to the observers
// subscribed at that moment, in subscription order. After an error or a completion
// it ignores new values, and a later subscriber gets that end at once.
#include <exception>
#include <memory>
#include <utility>

#include "platform/rx/observable.h"
#include "platform/rx/observer_list.h"

namespace rx {

template <class T>
class Subject {
 public:
  Subject() : state_(std::make_shared<State>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) const {
    if (state_->ended) return;
    for (const auto& observer : state_->observers.Snapshot()) observer->OnNext(value);
  }
  void OnError(std::exception_ptr error) {
    End([&error](Observer<T>& observer) { observer.OnError(error); }, error);
  }
  void OnCompleted() {
    End([](Observer<T>& observer) { observer.OnCompleted(); }, nullptr);
  }

  // Subscribing to a subject that no longer exists gives the completion.
  Observable<T> AsObservable() const {
    return Observable<T>([weak = std::weak_ptr<State>(state_)](const std::shared_ptr<Observer<T>>& observer) {
      auto state = weak.lock();
      if (!state || (state->ended && !state->error)) {
        observer->OnCompleted();
        return Subscription();
      }
      if (state->error) {
        observer->OnError(state->error);
        return Subscription();
      }
      return detail::Attach(state, observer);
    });
  }
  Subscription Subscribe(typename Observer<T>::NextHandler onNext, typename Observer<T>::ErrorHandler onError = {},
                         typename Observer<T>::CompletedHandler onCompleted = {}) const {
    return AsObservable().Subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
  }
  bool HasObservers() const { return !state_->observers.Empty(); }

 private:
  struct State {
    detail::ObserverList<T> observers;
    bool ended = false;
    std::exception_ptr error;
  };

  template <class Notify>
  void End(Notify notify, std::exception_ptr error) {
    if (state_->ended) return;
    state_->ended = true;
    state_->error = error;
    auto observers = state_->observers.Snapshot();
    state_->observers.Clear();
    for (const auto& observer : observers) notify(*observer);
  }

  std::shared_ptr<State> state_;
};

}  // namespace rx
