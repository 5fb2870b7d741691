#pragma once
// Sets its object spinning (endless linear turns) and sliding (one delayed linear move)
// through the tween library at the first frame; a duration of 0 leaves that motion out.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/fields.h"

class TweenManager : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<TweenManager>& f) {
    f.Add("m_endValueRotate", &TweenManager::m_endValueRotate)
        .Add("m_timeRotation", &TweenManager::m_timeRotation)
        .Add("m_endValuePosition", &TweenManager::m_endValuePosition)
        .Add("m_timeMoving", &TweenManager::m_timeMoving)
        .Add("m_delay", &TweenManager::m_delay);
  }

 protected:
  void OnStart() override;

 private:
  glm::vec3 m_endValueRotate{0.0f};    // Euler degrees, reached along the full difference
  float m_timeRotation = 0.0f;         // seconds per turn cycle
  glm::vec3 m_endValuePosition{0.0f};  // local position
  float m_timeMoving = 0.0f;           // seconds of the move
  float m_delay = 0.0f;                // seconds before the move
};
