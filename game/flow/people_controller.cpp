#include "game/flow/people_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

void PeopleController::OnStart() {
  engine::Log::Info(Owner().Name());
  // Scene data may leave the animator out; say so instead of failing on the handle.
  if (!m_animator) {
    engine::Log::Error(
        "PeopleController: m_animator is not set, so trigger '" + m_nameTriggerAnimation + "' was not fired", &Owner());
    return;
  }
  m_animator->SetTrigger(m_nameTriggerAnimation);
}
