#include "platform/tween/transform_tween.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace tween {

namespace {
// Frame times are sums of float steps: 240 frames of 1/60 s are not exactly 4 s.
constexpr double TIME_TOLERANCE = 1e-6;
// Euler angles read back from a rotation lie in [0, 360); rounding just below a whole
// turn would make a tween to 360 degrees almost no turn at all.
constexpr float ANGLE_TOLERANCE = 1e-3f;

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float UnwrapReadAngle(float degrees) { return degrees > 360.0f - ANGLE_TOLERANCE ? 0.0f : degrees; }
}  // namespace

TransformTween::TransformTween(engine::Ref<engine::Transform> target, TweenProperty property, glm::vec3 endValue,
                               float duration)
    : m_target(std::move(target)), m_property(property), m_endValue(endValue), m_duration(duration) {
  if (!m_target) throw engine::NullReferenceError("a tween needs an existing transform");
  if (!std::isfinite(duration) || duration < 0.0f)
    throw std::invalid_argument("tween duration must be a finite number of seconds >= 0, got " +
                                std::to_string(duration));
  if (!IsFinite(endValue)) throw std::invalid_argument("tween end value must be finite");
}

void TransformTween::SetLoops(int loops) {
  if (loops < INFINITE_LOOPS)
    throw std::invalid_argument("tween loops must be -1 (endless) or >= 0, got " + std::to_string(loops));
  if (loops == INFINITE_LOOPS && m_duration == 0.0f)
    throw std::invalid_argument("an endless tween needs a duration above 0");
  m_loops = loops;
}

void TransformTween::SetDelay(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f)
    throw std::invalid_argument("tween delay must be a finite number of seconds >= 0, got " + std::to_string(seconds));
  m_delay = seconds;
}

bool TransformTween::Advance(double seconds) {
  if (m_ended) return false;
  if (!m_target) {
    m_ended = true;
    return false;
  }
  m_elapsed += seconds;
  double played = m_elapsed - m_delay;
  if (played + TIME_TOLERANCE < 0.0) return true;
  if (!m_begun) {
    m_startValue = ReadValue();
    m_begun = true;
  }
  played = std::max(played, 0.0);
  const int cycles = m_loops == INFINITE_LOOPS ? 0 : std::max(m_loops, 1);
  const double cycle = m_duration > 0.0f ? std::floor((played + TIME_TOLERANCE) / m_duration) : 1.0;
  if (cycles > 0 && cycle >= cycles) {
    Apply(1.0f);
    m_ended = true;
    return false;
  }
  // Each new cycle restarts from the start value.
  const double within = std::max(played - cycle * m_duration, 0.0);
  Apply(static_cast<float>(within / m_duration));
  return true;
}

glm::vec3 TransformTween::ReadValue() const {
  if (m_property == TweenProperty::LocalPosition) return m_target->LocalPosition();
  const glm::vec3 euler = m_target->LocalEulerAngles();
  return {UnwrapReadAngle(euler.x), UnwrapReadAngle(euler.y), UnwrapReadAngle(euler.z)};
}

void TransformTween::WriteValue(const glm::vec3& value) const {
  if (m_property == TweenProperty::LocalPosition)
    m_target->SetLocalPosition(value);
  else
    m_target->SetLocalEulerAngles(value);  // the full difference, not the shortest turn
}

void TransformTween::Apply(float progress) const {
  const float share = Evaluate(m_ease, progress);
  // This form gives exactly the start at 0 and exactly the end at 1.
  WriteValue(m_startValue * (1.0f - share) + m_endValue * share);
}

}  // namespace tween
