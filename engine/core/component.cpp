/*
 * Gives a component its view of the object that holds it, and passes changes of its running state
 * and its routine calls on to the world. The owner and transform getters all go through Owner, so
 * on a component without an object they throw NullReferenceError.
 */
#include "engine/core/component.h"

#include "engine/core/transform.h"
#include "engine/core/types.h"
#include "engine/core/world.h"

namespace engine {

SceneObject& Component::Owner() const {
  if (!owner_) throw NullReferenceError("component is not attached to an object");
  return *owner_;
}

Transform& Component::GetTransform() const { return Owner().GetTransform(); }

Ref<SceneObject> Component::OwnerRef() const { return Owner().Self(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already changed when the world hears of it. Without a live owner only the flag
  // changes.
  if (owner_ && owner_->IsLive()) World::Get().EnabledChanged(*this);
}

void Component::ResumeUpdates() {
  if ((stoppedPhases_ & UPDATE_PHASE) == 0) return;
  // Clears only the per-frame bit: with 5 stopped, 4 remains. The complement is an int, hence the
  // cast back.
  stoppedPhases_ &= static_cast<std::uint8_t>(~UPDATE_PHASE);
  if (owner_ && owner_->IsLive()) World::Get().UpdatesResumed(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::Get().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& routine) { World::Get().StopRoutine(routine); }
void Component::StopAllRoutines() { World::Get().StopRoutines(*this); }

const TypeInfo* Component::Type() const { return TypeRegistry::Instance().Find(std::type_index(typeid(*this))); }

std::string Component::DebugName() const {
  const TypeInfo* type = Type();
  return (owner_ ? owner_->Name() : std::string("?")) + " (" + (type ? type->name : std::string("component")) + ")";
}

bool Component::HandleMessage(const std::string&) { return false; }
void Component::OnTriggerEnter(Collider&) {}
void Component::OnTriggerLeave(Collider&) {}

}  // namespace engine
