#include "game/flow/level_theme.h"

void LevelTheme::OnEnable() {
  if (m_camera) m_camera->SetBackgroundColor(m_skyColor);
  // The fog layer changes material rather than colour: materials are shared assets that
  // outlive the scene, and the other levels keep theirs.
  if (m_fog && m_fogMaterial) m_fog->SetSharedMaterial(m_fogMaterial);
}
