#pragma once
// A level's time of day: the sky colour of the main camera and the fog layer's material
// while the level is played (LevelStage paints them). The level's own objects carry its
// other materials.
#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/material.h"

class LevelTheme : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<LevelTheme>& f) {
    f.Add("m_skyColor", &LevelTheme::m_skyColor).Add("m_fogMaterial", &LevelTheme::m_fogMaterial);
  }

  engine::Color SkyColor() const { return m_skyColor; }
  const std::shared_ptr<engine::Material>& FogMaterial() const { return m_fogMaterial; }

 private:
  engine::Color m_skyColor = engine::Color::White();
  std::shared_ptr<engine::Material> m_fogMaterial;
};
