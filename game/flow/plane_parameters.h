/*
 * Holds two transform references that the scene data fills in and other code reads; it has no
 * behaviour of its own.
 */
#pragma once
// Marks where a plane model's two wings attach.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/transform.h"

class PlaneParameters : public engine::Component {
 public:
  // Both getters return the stored handle itself, which is empty when the scene leaves the field
  // unset.
  const engine::Ref<engine::Transform>& MPositionLeftWing() const { return m_positionLeftWing; }
  const engine::Ref<engine::Transform>& MPositionRightWing() const { return m_positionRightWing; }

  static void DescribeFields(engine::FieldBuilder<PlaneParameters>& f) {
    f.Add("m_positionLeftWing", &PlaneParameters::m_positionLeftWing)
        .Add("m_positionRightWing", &PlaneParameters::m_positionRightWing);
  }

 private:
  engine::Ref<engine::Transform> m_positionLeftWing;
  engine::Ref<engine::Transform> m_positionRightWing;
};
