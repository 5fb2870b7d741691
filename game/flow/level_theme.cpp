/*
 * Assembles the light from the theme's fields; without a fog material the horizon keeps SkyLight's
 * default colour.
 */
#include "game/flow/level_theme.h"

engine::SkyLight LevelTheme::Light() const {
  engine::SkyLight light;
  light.toSun = m_sunDirection;
  light.sunColor = m_sunColor;
  light.groundColor = m_groundColor;
  if (m_fogMaterial) {
    engine::Color horizon = m_fogMaterial->GetColor();
    horizon.a = 1.0f;
    light.horizonColor = horizon;
  }
  return light;
}
