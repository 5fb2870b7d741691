#pragma once
// Observables: sources of values that observers subscribe to. An Observable<T> is a
// small value that knows how to start delivering to one observer; Subscribe returns
// the handle that stops the delivery.
//
//   rx::Subscription s = rx::Return(true).Subscribe([](bool ok) { ... });
//
// Everything here runs on the engine's main thread; nothing is locked.
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/rx/disposable.h"
#include "platform/rx/observer.h"

namespace rx {

// The value of observables that only say "now" (timers).
struct Unit {
  bool operator==(const Unit&) const = default;
};

template <class T>
class Observable {
 public:
  // Starts delivering to the observer; returns what stops the source.
  using SubscribeFunction = std::function<Subscription(const std::shared_ptr<Observer<T>>&)>;

  explicit Observable(SubscribeFunction subscribe) : subscribe_(std::move(subscribe)) {
    if (!subscribe_) throw std::invalid_argument("an observable needs a subscribe function");
  }

  // Disposing the result stops every later notification at once, also one that the
  // source has already queued.
  Subscription Subscribe(typename Observer<T>::NextHandler onNext, typename Observer<T>::ErrorHandler onError = {},
                         typename Observer<T>::CompletedHandler onCompleted = {}) const {
    auto observer = std::make_shared<Observer<T>>(std::move(onNext), std::move(onError), std::move(onCompleted));
    Subscription source = subscribe_(observer);
    return Subscription([observer, source]() mutable {
      observer->Stop();
      source.Dispose();
    });
  }

 private:
  SubscribeFunction subscribe_;
};

// A one-value observable: each subscriber gets value at once, during Subscribe, and
// then the completion.
template <class T>
Observable<T> Return(T value) {
  return Observable<T>([value = std::move(value)](const std::shared_ptr<Observer<T>>& observer) {
    observer->OnNext(value);
    observer->OnCompleted();
    return Subscription();
  });
}

}  // namespace rx
