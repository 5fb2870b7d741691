#include "game/flow/camera_follow.h"

#include <algorithm>

#include "engine/core/log.h"

void CameraFollow::OnStart() {
  if (takeOffsetFromInitialPos && m_target) generalOffset = GetTransform().Position() - m_target->Position();
}

void CameraFollow::OnFixedUpdate() {
  if (!m_target) {
    // Once per life: a target destroyed later does not repeat the message.
    if (!warningAlreadyShown) engine::Log::Warning(MISSING_TARGET_MESSAGE, &Owner());
    warningAlreadyShown = true;
    return;
  }
  engine::Transform& own = GetTransform();
  const glm::vec3 targetPosition = m_target->Position();
  m_whereCameraShouldBe = targetPosition + generalOffset;
  // A laziness of 0 reads as 1 / 0 = +infinity, which the clamp makes a snap.
  const float t = laziness == 0.0f ? 1.0f : std::clamp(1.0f / laziness, 0.0f, 1.0f);
  const glm::vec3 p = own.Position();
  own.SetPosition(p + (m_whereCameraShouldBe - p) * t);
  if (lookAtTarget) own.LookAt(targetPosition, glm::vec3(0.0f, 1.0f, 0.0f));
}
