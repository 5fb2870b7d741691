#include "engine/animation/motion_player.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

#include "engine/core/transform.h"

namespace engine {

namespace {
// Clip time adds up frame times in floats; a time this close to a mark has reached it,
// so that frames that add up to a clip's length end it on the expected frame.
constexpr float TIME_TOLERANCE = 1e-4f;
}  // namespace

void MotionPlayer::StartClip() {
  m_playing = true;
  m_time = 0.0f;
  m_eventMark = -std::numeric_limits<float>::infinity();
}

void MotionPlayer::CaptureStartPose(const Transform& target) {
  m_startPosition = target.LocalPosition();
  m_startRotation = target.LocalRotation();
  m_posed = true;
}

void MotionPlayer::ApplyPose(const AnimatorMotion& motion, Transform& target, float amount) const {
  // Only the channels a motion uses are written, so a spin and a bob can share a target.
  if (motion.offset != glm::vec3(0.0f)) target.SetLocalPosition(m_startPosition + motion.offset * amount);
  if (motion.angles != glm::vec3(0.0f)) target.SetLocalRotation(m_startRotation * EulerToQuat(motion.angles * amount));
}

const glm::quat& MotionPlayer::SpinStep(const AnimatorMotion& motion, float motionSeconds) {
  const float degrees = motion.rate * motionSeconds;
  if (degrees != m_spinDegrees || motion.axis != m_spinAxis) {
    m_spinDegrees = degrees;
    m_spinAxis = motion.axis;
    m_spinStep = glm::angleAxis(glm::radians(degrees), glm::normalize(motion.axis));
  }
  return m_spinStep;
}

void MotionPlayer::Advance(const AnimatorMotion& motion, Transform& target, float motionSeconds,
                           std::vector<std::string>& passedEvents) {
  if (!m_posed) CaptureStartPose(target);
  switch (motion.kind) {
    case MotionKind::Spin:
      target.SetLocalRotation(target.LocalRotation() * SpinStep(motion, motionSeconds));
      break;
    case MotionKind::Wave:
      m_phase = std::fmod(m_phase + static_cast<double>(motion.rate) * motionSeconds, 1.0);
      ApplyPose(motion, target, static_cast<float>(std::sin(glm::two_pi<double>() * m_phase)));
      break;
    case MotionKind::Clip:
      AdvanceClip(motion, target, motionSeconds, passedEvents);
      break;
  }
}

void MotionPlayer::AdvanceClip(const AnimatorMotion& motion, Transform& target, float motionSeconds,
                               std::vector<std::string>& passedEvents) {
  if (!m_playing) return;
  m_time = std::min(m_time + std::max(motion.rate * motionSeconds, 0.0f), motion.duration);
  const bool finished = m_time >= motion.duration - TIME_TOLERANCE;
  if (finished) m_time = motion.duration;
  // An event fires once per play as the time reaches it (one at 0 on the first step),
  // and every event left, even one set past the end, fires when the clip ends.
  const float reached = finished ? std::numeric_limits<float>::infinity() : m_time + TIME_TOLERANCE;
  std::vector<const AnimationEvent*> passed;
  for (const AnimationEvent& event : motion.events)
    if (event.time > m_eventMark && event.time <= reached) passed.push_back(&event);
  m_eventMark = reached;
  std::stable_sort(passed.begin(), passed.end(), [](const auto* a, const auto* b) { return a->time < b->time; });
  for (const AnimationEvent* event : passed) passedEvents.push_back(event->function);
  ApplyPose(motion, target, motion.duration > 0.0f ? m_time / motion.duration : 1.0f);
  if (finished) m_playing = false;
}

}  // namespace engine
