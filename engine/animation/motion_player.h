#pragma once
// The running state of one AnimatorMotion on its target transform: the starting pose
// it works from, the wave's phase and the clip's time.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/animator_motion.h"

namespace engine {

class Transform;

class MotionPlayer {
 public:
  // Moves target by a step of motion time (seconds already scaled by the rates'
  // multipliers) and appends the functions of the clip events it passed, in time order.
  void Advance(const AnimatorMotion& motion, Transform& target, float motionSeconds,
               std::vector<std::string>& passedEvents);
  // Clips: plays from the start pose on the next Advance.
  void StartClip();
  bool ClipPlaying() const { return m_playing; }
  float ClipTime() const { return m_time; }

 private:
  void CaptureStartPose(const Transform& target);
  // The turn of one spin step; frames of equal length reuse the last one.
  const glm::quat& SpinStep(const AnimatorMotion& motion, float motionSeconds);
  void ApplyPose(const AnimatorMotion& motion, Transform& target, float amount) const;
  void AdvanceClip(const AnimatorMotion& motion, Transform& target, float motionSeconds,
                   std::vector<std::string>& passedEvents);

  bool m_posed = false;
  glm::vec3 m_startPosition{0.0f};
  glm::quat m_startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  double m_phase = 0.0;  // wave cycles, kept in double so that long runs stay smooth
  float m_time = 0.0f;
  bool m_playing = false;
  float m_eventMark = 0.0f;                                       // events up to this clip time have fired in this play
  float m_spinDegrees = std::numeric_limits<float>::quiet_NaN();  // the step m_spinStep turns by
  glm::vec3 m_spinAxis{0.0f};
  glm::quat m_spinStep{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
