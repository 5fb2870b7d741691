#pragma once
// A level's time of day: when its level object is shown, the main camera's sky and the
// fog layer take the level's colours. The level's own objects carry its other materials.
#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

class LevelTheme : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<LevelTheme>& f) {
    f.Add("m_camera", &LevelTheme::m_camera)
        .Add("m_skyColor", &LevelTheme::m_skyColor)
        .Add("m_fog", &LevelTheme::m_fog)
        .Add("m_fogMaterial", &LevelTheme::m_fogMaterial);
  }

  engine::Color SkyColor() const { return m_skyColor; }
  const std::shared_ptr<engine::Material>& FogMaterial() const { return m_fogMaterial; }

 protected:
  void OnEnable() override;

 private:
  engine::Ref<engine::Camera> m_camera;
  engine::Color m_skyColor = engine::Color::White();
  engine::Ref<engine::MeshRenderer> m_fog;
  std::shared_ptr<engine::Material> m_fogMaterial;
};
