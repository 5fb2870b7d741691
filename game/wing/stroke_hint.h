#pragma once
// Teaches the level's idea on a teaching level (one with a LevelLesson): until the
// first wing, a finger draws the lesson's stroke across the pad again and again, under
// the lesson's line. It keeps out of the way while the player draws.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

class StrokeHint : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<StrokeHint>& f) {
    f.Add("m_hint", &StrokeHint::m_hint)
        .Add("m_finger", &StrokeHint::m_finger)
        .Add("m_trail", &StrokeHint::m_trail)
        .Add("m_caption", &StrokeHint::m_caption)
        .Add("m_period", &StrokeHint::m_period);
  }

  // The share of the stroke drawn at `seconds` into the hint: it is drawn during the
  // first two thirds of each period and held for the last third.
  static float DrawnShare(float seconds, float period);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::SceneObject> m_hint;  // shown while teaching
  engine::Ref<engine::UIRect> m_finger;     // moves along the stroke
  engine::Ref<engine::UIRect> m_trail;      // grows behind the finger
  engine::Ref<engine::Text> m_caption;      // the lesson's line
  float m_period = 2.4f;                    // seconds
  float m_elapsed = 0.0f;
  glm::vec2 m_fingerStart{0.0f};
};
