#include "engine/render/camera_rig.h"

#include <algorithm>

#include "engine/core/types.h"

namespace engine {

WINGLINE_REGISTER_COMPONENT(CameraRig);

void CameraRig::OnStart() {
  if (!m_offsetFromStart || !m_target) return;
  const glm::vec3 world = GetTransform().Position() - m_target->Position();
  m_offset = m_offsetInOwnFrame ? glm::inverse(GetTransform().Rotation()) * world : world;
}

void CameraRig::OnLateUpdate() {
  if (!m_target) return;
  const glm::vec3 offset = m_offsetInOwnFrame ? GetTransform().Rotation() * m_offset : m_offset;
  glm::vec3 position = m_target->Position() + offset;
  position.y = std::max(position.y, m_minHeight);
  GetTransform().SetPosition(position);
}

}  // namespace engine
