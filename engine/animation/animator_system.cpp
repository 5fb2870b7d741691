#include "engine/animation/animator_system.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/core/time.h"

namespace engine {

AnimatorSystem& AnimatorSystem::Current() { return Engine::Current().Animators(); }

void AnimatorSystem::AfterUpdate() {
  // Events may enable, disable or destroy animators: step a snapshot and skip those
  // that left the list meanwhile (looked for only once one has left).
  m_stepping.assign(m_animators.begin(), m_animators.end());
  const std::uint64_t removals = m_removals;
  const float seconds = Time::DeltaTime();
  for (Animator* animator : m_stepping)
    if ((m_removals == removals || Contains(*animator)) && animator->IsActiveAndEnabled()) animator->Step(seconds);
}

void AnimatorSystem::Add(Animator& animator) {
  if (!Contains(animator)) m_animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  if (std::erase(m_animators, &animator) > 0) ++m_removals;
}

bool AnimatorSystem::Contains(const Animator& animator) const {
  return std::find(m_animators.begin(), m_animators.end(), &animator) != m_animators.end();
}

}  // namespace engine
