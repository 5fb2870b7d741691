#pragma once
// Walks its object straight ahead (its own forward axis, kept level) at a steady pace
// for a while, after standing a moment where it appeared, then stands again:
// passengers stepping out of the plane and away from it.
#include "engine/core/component.h"
#include "engine/core/fields.h"

class Walker : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<Walker>& f) {
    f.Add("m_delay", &Walker::m_delay).Add("m_speed", &Walker::m_speed).Add("m_duration", &Walker::m_duration);
  }

 protected:
  void OnUpdate() override;

 private:
  float m_delay = 0.25f;    // seconds standing first
  float m_speed = 2.0f;     // units per second
  float m_duration = 3.0f;  // seconds walking
  float m_elapsed = 0.0f;
};
