/*
 * Maps each declared signal type to its handlers, kept in subscription order. Declare must come
 * before Add or Deliver for a type, since both go through Declared, which throws for an unknown
 * one. Remove ignores unknown types and ids.
 */
#include "platform/di/signal_bus.h"

#include <algorithm>

namespace di {

void SignalBus::Declare(std::type_index type, const std::string& name) {
  if (!signals_.emplace(type, Signal{}).second) throw SignalError("Signal '" + name + "' is declared twice");
}

SignalBus::Signal& SignalBus::Declared(std::type_index type, const std::string& name) {
  const auto it = signals_.find(type);
  if (it == signals_.end()) throw SignalError("Signal '" + name + "' was not declared");
  return it->second;
}

SignalBus::SubscriptionId SignalBus::Add(std::type_index type, const std::string& name,
                                         std::function<void(const void*)> call) {
  Signal& signal = Declared(type, name);
  const SubscriptionId id = nextId_++;
  signal.handlers.push_back(std::make_shared<Handler>(Handler{id, std::move(call)}));
  return id;
}

void SignalBus::Remove(std::type_index type, SubscriptionId id) {
  const auto it = signals_.find(type);
  if (it == signals_.end()) return;
  auto& handlers = it->second.handlers;
  const auto found =
      std::find_if(handlers.begin(), handlers.end(), [id](const auto& handler) { return handler->id == id; });
  if (found == handlers.end()) return;
  (*found)->subscribed = false;
  // Erasing alone would not reach a snapshot held by a running Deliver; the shared flag does.
  handlers.erase(found);
}

void SignalBus::Deliver(std::type_index type, const std::string& name, const void* signal) {
  // A snapshot, so handlers may subscribe and unsubscribe while the signal runs.
  const std::vector<std::shared_ptr<Handler>> handlers = Declared(type, name).handlers;
  // If A, running first, removes B, B is still in the snapshot but its cleared flag skips it. A
  // handler that A adds waits for the next delivery.
  for (const auto& handler : handlers)
    if (handler->subscribed) handler->call(signal);
}

}  // namespace di
