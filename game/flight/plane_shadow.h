#pragma once
// A soft round shadow under the plane, on whatever lies below it (the sea, the ground,
// a landing strip, a rock's top), so that height can be judged over flat water: it
// follows the plane on the level's surfaces, shrinks as the plane climbs and
// is gone above m_maxHeight, over nothing, or once the plane is gone.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/bounds.h"

class PlaneShadow : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<PlaneShadow>& f) {
    f.Add("m_plane", &PlaneShadow::m_plane)
        .Add("m_shadow", &PlaneShadow::m_shadow)
        .Add("m_size", &PlaneShadow::m_size)
        .Add("m_maxHeight", &PlaneShadow::m_maxHeight);
  }

  // The height of the highest surface under (x, z) no higher than top, if any.
  static bool SurfaceUnder(const std::vector<engine::Bounds>& surfaces, float x, float z, float top, float& height);

 protected:
  void OnLateUpdate() override;

 private:
  void FindSurfaces();

  engine::Ref<engine::Transform> m_plane;     // the plane's collider carrier
  engine::Ref<engine::SceneObject> m_shadow;  // the flat disc shown
  float m_size = 8.0f;                        // diameter right under the plane
  float m_maxHeight = 120.0f;
  std::vector<engine::Bounds> m_surfaces;  // the level's, found at the first frame it is built
  bool m_surfacesFound = false;
};
