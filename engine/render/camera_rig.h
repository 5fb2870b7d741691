#pragma once
// Camera-rig driver: while enabled, keeps its object at a fixed world offset from a
// target (the camera riding behind the plane). Disabling it stops the motion and
// leaves the camera where it is. The offset is taken from the starting positions when
// "offsetFromStart" is set, else it is the "offset" field.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/transform.h"

namespace engine {

class CameraRig : public Component {
 public:
  static void DescribeFields(FieldBuilder<CameraRig>& f) {
    f.Add("target", &CameraRig::m_target).Add("offset", &CameraRig::m_offset).Add("offsetFromStart", &CameraRig::m_offsetFromStart);
  }

  const Ref<Transform>& Target() const { return m_target; }
  void SetTarget(Ref<Transform> target) { m_target = std::move(target); }
  glm::vec3 Offset() const { return m_offset; }

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  Ref<Transform> m_target;
  glm::vec3 m_offset{0.0f};
  bool m_offsetFromStart = true;
};

}  // namespace engine
