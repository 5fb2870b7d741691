#pragma once
// Shakes its object about its resting local position for a moment (a crash), fading
// out. The pattern is fixed, so that a replayed run shakes alike.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/fields.h"

class CameraShake : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<CameraShake>& f) {
    f.Add("m_duration", &CameraShake::m_duration).Add("m_amplitude", &CameraShake::m_amplitude);
  }

  // Starts a shake, or starts the running one over from its resting position.
  void Shake();
  bool Shaking() const { return m_remaining > 0.0f; }

 protected:
  void OnUpdate() override;

 private:
  float m_duration = 0.5f;   // seconds
  float m_amplitude = 0.8f;  // world units at the start
  float m_remaining = 0.0f;
  glm::vec3 m_rest{0.0f};
};
