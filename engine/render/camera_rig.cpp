#include "engine/render/camera_rig.h"

namespace engine {

void CameraRig::OnStart() {
  if (m_offsetFromStart && m_target) m_offset = GetTransform().Position() - m_target->Position();
}

void CameraRig::OnLateUpdate() {
  if (m_target) GetTransform().SetPosition(m_target->Position() + m_offset);
}

}  // namespace engine
