#pragma once
// Tweens of a transform's local position and local rotation, stepped by the engine's
// frame loop. Configure right after creation, before the next frame:
//
//   tween::LocalRotate(transform, {0, 360, 0}, 4.0f).SetEase(tween::Ease::Linear).SetLoops(-1);
//   tween::LocalMove(transform, {0, 2, 0}, 1.5f).SetDelay(0.5f);
//
// The start value is read when playback begins (after the delay). A tween ends when
// it completes, when it is killed, or when its target's object is destroyed (a scene
// unload included); a deactivated object keeps tweening.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/transform_tween.h"

namespace tween {

// A handle to a tween; harmless to use after the tween has ended.
class Tween {
 public:
  explicit Tween(std::shared_ptr<TransformTween> tween) : m_tween(std::move(tween)) {}

  Tween& SetEase(Ease ease);
  // -1 loops without end; each cycle restarts from the start value.
  Tween& SetLoops(int loops);
  Tween& SetDelay(float seconds);
  void Kill();
  bool IsPlaying() const { return m_tween->IsPlaying(); }

 private:
  std::shared_ptr<TransformTween> m_tween;
};

// Moves the local position to endPosition over seconds of game time.
Tween LocalMove(engine::Transform& transform, const glm::vec3& endPosition, float seconds);
// Turns the local Euler angles (degrees) to endEuler along their full difference:
// an end of 360 degrees about one axis from 0 is one whole turn.
Tween LocalRotate(engine::Transform& transform, const glm::vec3& endEuler, float seconds);
// Kills every tween of transform; returns how many were playing.
int Kill(const engine::Transform& transform);

}  // namespace tween
