/*
 * Copies a level under this object, then paints the camera from the copy's theme; without a theme
 * or a camera, the camera keeps its sky and light.
 */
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
  if (!m_camera) return;
  m_camera->SetBackgroundColor(theme.SkyColor());
  m_camera->SetLight(theme.Light());
}
