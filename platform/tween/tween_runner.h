#pragma once
// The engine subsystem that steps every running tween once per frame, after the
// per-frame callbacks and routines, by the frame's game time.
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "platform/tween/transform_tween.h"

namespace tween {

class TweenRunner final : public engine::System {
 public:
  // The runner of the current engine; throws std::logic_error when there is none.
  static TweenRunner& Current();

  // Tweens added during a frame start counting time from the next frame, so that
  // their clock agrees with the game clock from the moment they were made.
  void Add(std::shared_ptr<TransformTween> tween);
  // Kills every tween of this transform; returns how many were playing.
  int KillTweensOf(const engine::Transform& transform);
  std::size_t PlayingCount() const;

  void AfterUpdate() override;

 private:
  struct Entry {
    std::shared_ptr<TransformTween> tween;
    long firstFrame;  // the first frame whose time it counts
  };
  std::vector<Entry> m_tweens;
};

}  // namespace tween
