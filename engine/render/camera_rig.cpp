#include "engine/render/camera_rig.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float MIN_SHARE = 0.25f;  // the rig comes no closer than this share of its offset
}  // namespace

void CameraRig::OnStart() {
  if (!m_offsetFromStart || !m_target) return;
  const glm::vec3 world = GetTransform().Position() - m_target->Position();
  m_offset = m_offsetInOwnFrame ? glm::inverse(GetTransform().Rotation()) * world : world;
}

void CameraRig::OnLateUpdate() {
  if (!m_target) return;
  const glm::vec3 offset = m_offsetInOwnFrame ? GetTransform().Rotation() * m_offset : m_offset;
  const glm::vec3 target = m_target->Position();
  glm::vec3 position = target + offset;
  if (position.y < m_minHeight) {
    // Closing in along the offset keeps the target where it was in the view; only a
    // target too near the floor for that lifts the rig straight up.
    const float share = offset.y < 0.0f ? std::clamp((m_minHeight - target.y) / offset.y, MIN_SHARE, 1.0f) : 1.0f;
    position = target + offset * share;
    position.y = std::max(position.y, m_minHeight);
  }
  GetTransform().SetPosition(position);
}

}  // namespace engine
