/*
 * Builds tweens and hands back chainable handles. The runner and the handle share one
 * TransformTween, so a setter called on the handle changes the tween that the runner steps.
 */
#include "platform/tween/tween.h"

#include "platform/tween/tween_runner.h"

namespace tween {

namespace {
// The constructor checks its arguments before Add runs, so a throw there leaves nothing in the
// runner.
Tween Start(engine::Transform& transform, TweenProperty property, const glm::vec3& end, float seconds) {
  auto state = std::make_shared<TransformTween>(transform.Self<engine::Transform>(), property, end, seconds);
  TweenRunner::Current().Add(state);
  return Tween(state);
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  m_tween->SetEase(ease);
  return *this;
}

Tween& Tween::SetLoops(int loops) {
  m_tween->SetLoops(loops);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  m_tween->SetDelay(seconds);
  return *this;
}

void Tween::Kill() { m_tween->Kill(); }

Tween LocalMove(engine::Transform& transform, const glm::vec3& endPosition, float seconds) {
  return Start(transform, TweenProperty::LocalPosition, endPosition, seconds);
}

Tween LocalRotate(engine::Transform& transform, const glm::vec3& endEuler, float seconds) {
  return Start(transform, TweenProperty::LocalEulerAngles, endEuler, seconds);
}

// Tweens that have already ended are not counted.
int Kill(const engine::Transform& transform) { return TweenRunner::Current().KillTweensOf(transform); }

}  // namespace tween
