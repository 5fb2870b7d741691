/*
 * Walks the events in order and, for each, calls the components of the first collider's object,
 * then those of the second's. Deliver copies the receiving components into m_receivers before
 * calling any, asks stillValid again before each one and hands it to Call, which picks the
 * callback by the event's kind.
 */
#include "engine/physics/trigger_dispatch.h"

#include <exception>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {
constexpr std::size_t RECEIVERS_ROOM = 16;  // components of one object, more than any has
}  // namespace

TriggerDispatch::TriggerDispatch() { m_receivers.reserve(RECEIVERS_ROOM); }

void TriggerDispatch::Deliver(const std::vector<TriggerEvent>& events,
                              const std::function<bool(const TriggerEvent&)>& stillValid) {
  for (const TriggerEvent& event : events) {
    for (const bool firstHears : {true, false}) {
      // Asked before the colliders are touched; a no ends this event, not the delivery.
      if (!stillValid(event)) break;
      const Ref<Collider>& own = firstHears ? event.first : event.second;
      const Ref<Collider>& other = firstHears ? event.second : event.first;
      m_receivers.assign(own->Owner().Components().begin(), own->Owner().Components().end());
      for (const auto& receiver : m_receivers) {
        if (!stillValid(event)) break;
        if (receiver->IsDestroyed() || !receiver->IsActiveAndEnabled()) continue;
        Call(*receiver, event.kind, *other);
      }
      // Lets go of the shared pointers, so the list does not keep removed components alive; the
      // capacity stays.
      m_receivers.clear();
    }
  }
}

void TriggerDispatch::Call(Component& receiver, TriggerEvent::Kind kind, Collider& other) {
  // A failing callback must not take the step down: it is logged and delivery goes on.
  const bool enter = kind == TriggerEvent::Kind::Enter;
  try {
    if (enter)
      receiver.OnTriggerEnter(other);
    else
      receiver.OnTriggerLeave(other);
  } catch (const std::exception& e) {
    Log::Error(std::string("exception in ") + (enter ? "OnTriggerEnter" : "OnTriggerLeave") + ": " + e.what(),
               &receiver);
  }
}

}  // namespace engine
