/*
 * Holds shared tweens in a list; AfterUpdate advances them, then drops those no longer playing.
 * Killing only marks a tween, so its entry stays until the next AfterUpdate.
 */
#include "platform/tween/tween_runner.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace tween {

TweenRunner& TweenRunner::Current() {
  auto* runner = engine::Engine::Current().GetSystem<TweenRunner>();
  if (!runner) throw std::logic_error("the engine has no tween runner");
  return *runner;
}

void TweenRunner::Add(std::shared_ptr<TransformTween> tween) {
  const long frame = engine::Time::FrameCount();
  // Added during frame 7, a tween first counts the time of frame 8.
  m_tweens.push_back({std::move(tween), engine::World::Get().InFrame() ? frame + 1 : frame});
}

int TweenRunner::KillTweensOf(const engine::Transform& transform) {
  int killed = 0;
  for (auto& entry : m_tweens)
    if (entry.tween->IsPlaying() && entry.tween->Targets(transform)) {
      entry.tween->Kill();
      ++killed;
    }
  return killed;
}

std::size_t TweenRunner::PlayingCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_tweens.begin(), m_tweens.end(), [](const Entry& e) { return e.tween->IsPlaying(); }));
}

void TweenRunner::AfterUpdate() {
  const long frame = engine::Time::FrameCount();
  const double delta = engine::Time::DeltaTime();
  // A step of 0.0 still begins a tween without delay, so its start value is read in the frame that
  // added it.
  for (auto& entry : m_tweens) entry.tween->Advance(frame >= entry.firstFrame ? delta : 0.0);
  std::erase_if(m_tweens, [](const Entry& e) { return !e.tween->IsPlaying(); });
}

}  // namespace tween
