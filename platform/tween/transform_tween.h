#pragma once
// One running tween of a transform's local position or local Euler angles, from the
// value it has when playback begins to an end value, with delay, easing and loops.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "platform/tween/ease.h"

namespace tween {

enum class TweenProperty { LocalPosition, LocalEulerAngles };

class TransformTween {
 public:
  static constexpr int INFINITE_LOOPS = -1;

  // Throws std::invalid_argument for a negative or non-finite duration or end value.
  TransformTween(engine::Ref<engine::Transform> target, TweenProperty property, glm::vec3 endValue, float duration);

  void SetEase(Ease ease) { m_ease = ease; }
  // Number of cycles; INFINITE_LOOPS plays without end, 0 and 1 both play once.
  // Throws std::invalid_argument below -1, or for endless loops of a zero duration.
  void SetLoops(int loops);
  // Seconds of game time before playback begins; throws for a negative delay.
  void SetDelay(float seconds);

  // Advances by seconds of game time and applies the value. Returns false once the
  // tween has ended: completed, killed, or its target's object is gone.
  bool Advance(double seconds);
  void Kill() { m_ended = true; }
  bool IsPlaying() const { return !m_ended && static_cast<bool>(m_target); }
  bool Targets(const engine::Transform& transform) const { return m_target == &transform; }

 private:
  glm::vec3 ReadValue() const;
  void WriteValue(const glm::vec3& value) const;
  void Apply(float progress) const;

  engine::Ref<engine::Transform> m_target;
  TweenProperty m_property;
  glm::vec3 m_endValue;
  float m_duration;
  Ease m_ease = Ease::Linear;
  int m_loops = 1;
  float m_delay = 0.0f;
  glm::vec3 m_startValue{0.0f};
  double m_elapsed = 0.0;  // game time since creation, delay included
  bool m_begun = false;
  bool m_ended = false;
};

}  // namespace tween
