/*
 * Hands both motions to the tween library once, so no per-frame code is needed; linear easing
 * keeps their pace even.
 */
#include "game/flow/tween_manager.h"

#include "platform/tween/tween.h"

void TweenManager::OnStart() {
  engine::Transform& transform = GetTransform();
  if (m_timeRotation != 0.0f)
    tween::LocalRotate(transform, m_endValueRotate, m_timeRotation).SetEase(tween::Ease::Linear).SetLoops(-1);
  if (m_timeMoving != 0.0f)
    tween::LocalMove(transform, m_endValuePosition, m_timeMoving).SetEase(tween::Ease::Linear).SetDelay(m_delay);
}
