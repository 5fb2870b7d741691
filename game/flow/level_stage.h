#pragma once
// Where the played level is built: a copy of the level's template goes under this
// object, and the level's theme paints the scene's sky camera and fog layer.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

class LevelTheme;

class LevelStage : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<LevelStage>& f) {
    f.Add("m_camera", &LevelStage::m_camera).Add("m_fog", &LevelStage::m_fog);
  }

  // Copies the level's prototype as the last child of this object and shows it.
  engine::Ref<engine::SceneObject> Build(const engine::SceneObject& prototype);

 private:
  void Paint(const LevelTheme& theme);

  engine::Ref<engine::Camera> m_camera;
  engine::Ref<engine::MeshRenderer> m_fog;
};
