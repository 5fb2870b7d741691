#include "game/flow/camera_shake.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace {
// Two unrelated frequencies (radians per second) keep the shake from looking like a
// swing along one line.
constexpr float SIDEWAYS = 53.0f;
constexpr float UPWARDS = 71.0f;
}  // namespace

void CameraShake::Shake() {
  if (!Shaking()) m_rest = GetTransform().LocalPosition();
  m_remaining = m_duration;
  ResumeUpdates();
}

void CameraShake::OnUpdate() {
  // Still until the next Shake.
  if (!Shaking()) {
    StopUpdates();
    return;
  }
  m_remaining -= engine::Time::DeltaTime();
  if (!Shaking() || m_duration <= 0.0f) {
    m_remaining = 0.0f;
    GetTransform().SetLocalPosition(m_rest);
    return;
  }
  const float elapsed = m_duration - m_remaining;
  const float strength = m_amplitude * (m_remaining / m_duration);
  GetTransform().SetLocalPosition(
      m_rest + strength * glm::vec3(std::sin(elapsed * SIDEWAYS), std::sin(elapsed * UPWARDS + 1.0f), 0.0f));
}
