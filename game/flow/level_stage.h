#pragma once
// Where the played level is built: a copy of the level's template goes under this
// object, and the level's theme paints the scene's camera with its sky and its light.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

class LevelTheme;

class LevelStage : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<LevelStage>& f) { f.Add("m_camera", &LevelStage::m_camera); }

  // Copies the level's prototype as the last child of this object and shows it.
  engine::Ref<engine::SceneObject> Build(const engine::SceneObject& prototype);

 private:
  void Paint(const LevelTheme& theme);

  engine::Ref<engine::Camera> m_camera;
};
