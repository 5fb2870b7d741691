#include "game/flow/level_stage.h"

#include "engine/core/world.h"
#include "game/flow/level_theme.h"

engine::Ref<engine::SceneObject> LevelStage::Build(const engine::SceneObject& prototype) {
  auto level = engine::World::Get().Instantiate(prototype, &GetTransform());
  level->SetActive(true);
  if (auto theme = level->GetComponent<LevelTheme>()) Paint(*theme);
  return level;
}

void LevelStage::Paint(const LevelTheme& theme) {
  if (m_camera) m_camera->SetBackgroundColor(theme.SkyColor());
  // The fog layer changes material rather than colour: materials are shared assets that
  // outlive the scene, and the other levels keep theirs.
  if (m_fog && theme.FogMaterial()) m_fog->SetSharedMaterial(theme.FogMaterial());
}
