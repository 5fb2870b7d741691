#pragma once
// Typed signals: a signal type is declared once, then fired to its subscribers in
// subscription order. Firing or subscribing to an undeclared signal is an error.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/di/type_name.h"

namespace di {

class SignalError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class SignalBus {
 public:
  using SubscriptionId = std::uint64_t;

  template <class S>
  void DeclareSignal() {
    Declare(typeid(S), CachedTypeName<S>());
  }
  template <class S>
  bool IsDeclared() const {
    return signals_.count(typeid(S)) != 0;
  }
  template <class S>
  SubscriptionId Subscribe(std::function<void(const S&)> handler) {
    return Add(typeid(S), CachedTypeName<S>(),
               [handler = std::move(handler)](const void* signal) { handler(*static_cast<const S*>(signal)); });
  }
  // Unknown identifiers are ignored.
  template <class S>
  void Unsubscribe(SubscriptionId id) {
    Remove(typeid(S), id);
  }
  // A handler removed while the signal is being fired is not called any more.
  template <class S>
  void Fire(const S& signal) {
    Deliver(typeid(S), CachedTypeName<S>(), &signal);
  }
  template <class S>
  void Fire() {
    Fire(S{});
  }

 private:
  struct Handler {
    SubscriptionId id;
    std::function<void(const void*)> call;
    bool subscribed = true;
  };
  struct Signal {
    std::vector<std::shared_ptr<Handler>> handlers;
  };

  void Declare(std::type_index type, const std::string& name);
  Signal& Declared(std::type_index type, const std::string& name);
  SubscriptionId Add(std::type_index type, const std::string& name, std::function<void(const void*)> call);
  void Remove(std::type_index type, SubscriptionId id);
  void Deliver(std::type_index type, const std::string& name, const void* signal);

  std::map<std::type_index, Signal> signals_;
  SubscriptionId nextId_ = 1;
};

}  // namespace di
