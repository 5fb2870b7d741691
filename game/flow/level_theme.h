#pragma once
// A level's time of day while it is played (LevelStage paints it on the main camera):
// the sky's colour overhead, the fog material whose colour the sky has at the horizon
// and distant surfaces fade into, the sun's (or moon's) direction, which is also where
// the sky shows its disc, and light, and the light the ground throws back. The level's
// own objects carry its other materials.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/material.h"
#include "engine/render/sky_light.h"

class LevelTheme : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<LevelTheme>& f) {
    f.Add("m_skyColor", &LevelTheme::m_skyColor)
        .Add("m_fogMaterial", &LevelTheme::m_fogMaterial)
        .Add("m_sunDirection", &LevelTheme::m_sunDirection)
        .Add("m_sunColor", &LevelTheme::m_sunColor)
        .Add("m_groundColor", &LevelTheme::m_groundColor);
  }

  engine::Color SkyColor() const { return m_skyColor; }
  const std::shared_ptr<engine::Material>& FogMaterial() const { return m_fogMaterial; }
  // The camera's light for this theme; the horizon takes the fog material's colour.
  engine::SkyLight Light() const;

 private:
  engine::Color m_skyColor = engine::Color::White();
  std::shared_ptr<engine::Material> m_fogMaterial;
  glm::vec3 m_sunDirection = engine::SkyLight{}.toSun;
  engine::Color m_sunColor = engine::SkyLight{}.sunColor;
  engine::Color m_groundColor = engine::SkyLight{}.groundColor;
};
