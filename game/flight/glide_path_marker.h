#pragma once
// The approach to a landing level's strip: a row of markers on the straight glide
// that meets the strip's near end at m_slope degrees, one every m_spacing units back
// along the flight, so that the player sees where to come down. Hidden on a flight level.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"

class GlidePathMarker : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<GlidePathMarker>& f) {
    f.Add("m_markers", &GlidePathMarker::m_markers)
        .Add("m_slope", &GlidePathMarker::m_slope)
        .Add("m_spacing", &GlidePathMarker::m_spacing);
  }

 protected:
  void OnUpdate() override;

 private:
  std::vector<engine::Ref<engine::SceneObject>> m_markers;  // nearest the strip first
  float m_slope = 5.0f;                                     // degrees
  float m_spacing = 40.0f;
};
