#pragma once
// Delivers trigger enter and leave notifications to the components of both objects of
// each pair. Callbacks may create, deactivate or destroy objects: the notifications
// are a snapshot taken before the first call, and every call first checks that its
// pair still holds and that the receiving component is alive and enabled.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/trigger_pairs.h"

namespace engine {

class Collider;
class Component;

struct TriggerEvent {
  enum class Kind { Enter, Leave };
  Kind kind = Kind::Enter;
  TriggerPair pair;
  Ref<Collider> first;
  Ref<Collider> second;
};

class TriggerDispatch {
 public:
  TriggerDispatch();
  // In order; for each event the first collider's object hears of the second, then
  // the second's of the first. stillValid is asked before every single call.
  void Deliver(const std::vector<TriggerEvent>& events, const std::function<bool(const TriggerEvent&)>& stillValid);

 private:
  static void Call(Component& receiver, TriggerEvent::Kind kind, Collider& other);

  // The receiving object's components, copied because callbacks may add or remove
  // components; kept for its storage and emptied after each use.
  std::vector<std::shared_ptr<Component>> m_receivers;
};

}  // namespace engine
