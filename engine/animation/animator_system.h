#pragma once
// Steps the enabled animators of active objects once a frame, after the per-frame
// callbacks and routines (the AfterUpdate phase), by the frame's scaled time.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Animator;

class AnimatorSystem : public System {
 public:
  // The system of the current engine.
  static AnimatorSystem& Current();

  void AfterUpdate() override;
  std::size_t AnimatorCount() const { return m_animators.size(); }

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);
  bool Contains(const Animator& animator) const;

  // An animator leaves in OnDisable, which the world runs before freeing it.
  std::vector<Animator*> m_animators;
  std::vector<Animator*> m_stepping;  // the snapshot a frame steps, kept for its storage
  std::uint64_t m_removals = 0;       // animators that left, ever
};

}  // namespace engine
