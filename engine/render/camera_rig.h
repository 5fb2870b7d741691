#pragma once
// Camera-rig driver: while enabled, keeps its object at a fixed offset from a target
// (the camera riding behind the plane). Disabling it stops the motion and leaves the
// camera where it is. The offset is taken from the starting positions when
// "offsetFromStart" is set, else it is the "offset" field. With "offsetInOwnFrame"
// the offset turns with the rig's own rotation, so that a target straight ahead of a
// rig that turns with it stays at one place in the view. "minHeight" keeps the rig
// from sinking below a world height (under the ground or the sea): the rig closes in
// on the target along its offset, down to a quarter of it, before it rises.
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/transform.h"

namespace engine {

class CameraRig : public Component {
 public:
  static void DescribeFields(FieldBuilder<CameraRig>& f) {
    f.Add("target", &CameraRig::m_target)
        .Add("offset", &CameraRig::m_offset)
        .Add("offsetFromStart", &CameraRig::m_offsetFromStart)
        .Add("offsetInOwnFrame", &CameraRig::m_offsetInOwnFrame)
        .Add("minHeight", &CameraRig::m_minHeight);
  }

  const Ref<Transform>& Target() const { return m_target; }
  void SetTarget(Ref<Transform> target) { m_target = std::move(target); }
  // In world axes, or in the rig's own axes when OffsetInOwnFrame.
  glm::vec3 Offset() const { return m_offset; }
  bool OffsetInOwnFrame() const { return m_offsetInOwnFrame; }
  void SetOffsetInOwnFrame(bool ownFrame) { m_offsetInOwnFrame = ownFrame; }
  float MinHeight() const { return m_minHeight; }
  void SetMinHeight(float height) { m_minHeight = height; }

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  Ref<Transform> m_target;
  glm::vec3 m_offset{0.0f};
  bool m_offsetFromStart = true;
  bool m_offsetInOwnFrame = false;
  float m_minHeight = std::numeric_limits<float>::lowest();
};

}  // namespace engine
