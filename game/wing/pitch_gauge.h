#pragma once
// While a stroke is drawn, a gauge beside the pad shows the pitch the stroke will give
// when the finger lifts: a marker along bands for dive, level flight, climb and stall
// (their widths follow the level's pitch scaling), and the band's name. On a landing
// level a landing band over them shows the strokes whose glide from where the plane is
// meets the strip, and the label says "Land" for them. Hidden while nothing is drawn.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

class PitchGauge : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<PitchGauge>& f) {
    f.Add("m_gauge", &PitchGauge::m_gauge)
        .Add("m_marker", &PitchGauge::m_marker)
        .Add("m_label", &PitchGauge::m_label)
        .Add("m_bands", &PitchGauge::m_bands)
        .Add("m_landBand", &PitchGauge::m_landBand);
  }

  // Stroke lengths, shortest first.
  struct LengthRange {
    float shortest = 0.0f;
    float longest = 0.0f;
  };
  // The strokes that would glide from the plane onto the landing strip now, if any.
  std::optional<LengthRange> LandingStrokes();

 protected:
  void OnUpdate() override;

 private:
  // Spreads the bands (dive, level, climb, stall, in order of length) over the gauge.
  void PlaceBands(bool landing);
  void PlaceLandBand(const std::optional<LengthRange>& strokes);
  const engine::Collider* Strip();

  engine::Ref<engine::SceneObject> m_gauge;  // shown while drawing
  engine::Ref<engine::UIRect> m_marker;      // anchored at the stroke's share of the longest stroke
  engine::Ref<engine::Text> m_label;
  std::vector<engine::Ref<engine::UIRect>> m_bands;
  engine::Ref<engine::UIRect> m_landBand;  // optional
  engine::Ref<engine::Collider> m_strip;   // the played level's, found when first needed
  bool m_stripSearched = false;
};
