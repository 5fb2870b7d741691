/*
 * Moves the object by the walking time within each frame, clamped at both ends so the distance
 * does not depend on frame rate.
 */
#include "game/flow/walker.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/time.h"
#include "engine/core/transform.h"

void Walker::OnUpdate() {
  const float end = m_delay + m_duration;
  if (m_elapsed >= end) return;
  const float before = m_elapsed;
  m_elapsed = std::min(m_elapsed + engine::Time::DeltaTime(), end);
  // With a delay of 0.25, a frame from 0.2 to 0.3 walks only 0.05 seconds.
  const float walked = m_elapsed - std::max(before, m_delay);
  if (walked <= 0.0f) return;
  engine::Transform& transform = GetTransform();
  glm::vec3 ahead = transform.Forward();
  ahead.y = 0.0f;
  if (glm::length(ahead) == 0.0f) return;
  transform.SetPosition(transform.Position() + glm::normalize(ahead) * (m_speed * walked));
}
