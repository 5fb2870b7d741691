#pragma once
// While a stroke is drawn, a gauge beside the pad shows the pitch the stroke will give
// when the finger lifts: a marker along bands for dive, level flight, climb and stall
// (their widths follow the level's pitch scaling), and the band's name. Hidden while
// nothing is drawn.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

class PitchGauge : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<PitchGauge>& f) {
    f.Add("m_gauge", &PitchGauge::m_gauge)
        .Add("m_marker", &PitchGauge::m_marker)
        .Add("m_label", &PitchGauge::m_label)
        .Add("m_bands", &PitchGauge::m_bands);
  }

 protected:
  void OnUpdate() override;

 private:
  // Spreads the bands (dive, level, climb, stall, in order of length) over the gauge.
  void PlaceBands(bool landing);

  engine::Ref<engine::SceneObject> m_gauge;  // shown while drawing
  engine::Ref<engine::UIRect> m_marker;      // anchored at the stroke's share of the longest stroke
  engine::Ref<engine::Text> m_label;
  std::vector<engine::Ref<engine::UIRect>> m_bands;
};
