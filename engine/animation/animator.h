#pragma once
// Drives simple procedural motions of its object (and named descendants) from float
// parameters and triggers, and raises animation events: a clip event calls the named
// operation on the components of the animator's own object (SceneObject::SendMessage,
// received by Component::HandleMessage).
//
// Stepping: the AnimatorSystem steps every enabled animator on an active object once a
// frame, after the per-frame callbacks and routines and before the late callbacks, by
// the frame's scaled time. Parameters set in a per-frame callback therefore show in
// the same frame.
//
// Names that the data does not declare (a parameter, or a trigger no clip listens to)
// are reported once per animator and name as a warning and otherwise ignored.
// See animator_motion.h for the scene data.
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator_motion.h"
#include "engine/animation/motion_player.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Animator : public Component {
 public:
  static void DescribeFields(FieldBuilder<Animator>& f) {
    f.Add("parameters", &Animator::m_parameters).Add("motions", &Animator::m_motions).Add("speed", &Animator::m_speed);
  }

  // Float parameters.
  bool HasParameter(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  // 0 for an unknown name.
  float GetFloat(const std::string& name) const;
  // Declares a parameter (or sets the initial value of an existing one).
  void AddParameter(const std::string& name, float value);

  // Triggers stay set until a clip that listens to them starts (which consumes them)
  // or until reset. One set while its clip plays starts the clip again after it ends.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  // Multiplies the rate of every motion.
  float Speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }

  // Adds a motion; an invalid one is reported as an error and never runs.
  void AddMotion(AnimatorMotion motion);
  const std::vector<AnimatorMotion>& Motions() const { return m_motions; }
  // True while the clip listening to trigger plays.
  bool IsClipPlaying(const std::string& trigger) const;

  // Advances every motion by seconds of animation time; the system calls it.
  void Step(float seconds);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct MotionSlot {
    MotionPlayer player;
    Ref<Transform> target;
    std::size_t parameter = NO_PARAMETER;  // the index of the motion's speed parameter
    bool resolved = false;
    bool valid = true;
  };

  static constexpr std::size_t NO_PARAMETER = static_cast<std::size_t>(-1);
  bool ListensTo(const std::string& trigger) const;
  // The value of the motion's speed parameter, 1 when it names none; its place in the
  // parameters is found on the first step (parameters are added, never taken away).
  float SpeedParameter(std::size_t index);
  // Checks a motion's data; reports and returns false when it cannot run.
  bool Validate(const AnimatorMotion& motion) const;
  // The motion's target transform, found on the motion's first step.
  Transform* Target(std::size_t index) {
    MotionSlot& slot = m_slots[index];
    if (!slot.resolved) Resolve(slot, m_motions[index]);
    return slot.target.Get();
  }
  void Resolve(MotionSlot& slot, const AnimatorMotion& motion);
  void WarnOnce(const std::string& key, const std::string& message) const;
  void RaiseEvent(const std::string& function);

  std::vector<AnimatorParameter> m_parameters;
  std::vector<AnimatorMotion> m_motions;
  float m_speed = 1.0f;
  std::vector<MotionSlot> m_slots;  // one per motion, grown as motions appear
  std::set<std::string> m_triggers;
  mutable std::set<std::string> m_warned;
};

}  // namespace engine
