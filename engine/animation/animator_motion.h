#pragma once
// The data an Animator is made of, as scene files describe it:
//
//   {"type": "Animator", "fields": {
//     "parameters": [{"name": "time", "value": 1}],
//     "motions": [
//       {"kind": "spin", "target": "Blades", "axis": [0, 0, 1], "rate": 720, "speedParameter": "time"},
//       {"kind": "wave", "target": "Arm", "angles": [0, 0, 30], "rate": 1.5},
//       {"kind": "clip", "trigger": "open", "duration": 0.5, "angles": [-110, 0, 0],
//        "events": [{"time": 0.5, "function": "OnGiftOpenFinished"}]}]}}
//
// Every motion moves one transform: the animator's own object, or the descendant named
// by "target" (child names joined by '/'). Its rate is multiplied by the float
// parameter "speedParameter" when one is named, and by the animator's speed.
//   spin  turns about "axis" (the target's own axes) at "rate" degrees per second.
//   wave  swings around the starting pose, by "offset" (local position) and "angles"
//         (Euler degrees) at the peaks, at "rate" cycles per second.
//   clip  waits for its "trigger", then in "duration" seconds (at playback speed
//         "rate") moves from the starting pose by "offset" and turns by "angles",
//         and raises its events as its time passes theirs.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

struct AnimatorParameter {
  std::string name;
  float value = 0.0f;

  static void DescribeFields(FieldBuilder<AnimatorParameter>& f) {
    f.Add("name", &AnimatorParameter::name).Add("value", &AnimatorParameter::value);
  }
};

// Calls the named operation on the components of the animator's object when a clip's
// time reaches `time` seconds.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;

  static void DescribeFields(FieldBuilder<AnimationEvent>& f) {
    f.Add("time", &AnimationEvent::time).Add("function", &AnimationEvent::function);
  }
};

enum class MotionKind { Spin, Wave, Clip };

template <>
struct EnumNames<MotionKind> {
  static constexpr const char* kNames[] = {"spin", "wave", "clip"};
};

struct AnimatorMotion {
  MotionKind kind = MotionKind::Spin;
  std::string target;
  std::string speedParameter;
  float rate = 360.0f;
  glm::vec3 axis{0.0f, 0.0f, 1.0f};
  glm::vec3 offset{0.0f};
  glm::vec3 angles{0.0f};
  std::string trigger;
  float duration = 1.0f;
  std::vector<AnimationEvent> events;

  static void DescribeFields(FieldBuilder<AnimatorMotion>& f) {
    f.Add("kind", &AnimatorMotion::kind)
        .Add("target", &AnimatorMotion::target)
        .Add("speedParameter", &AnimatorMotion::speedParameter)
        .Add("rate", &AnimatorMotion::rate)
        .Add("axis", &AnimatorMotion::axis)
        .Add("offset", &AnimatorMotion::offset)
        .Add("angles", &AnimatorMotion::angles)
        .Add("trigger", &AnimatorMotion::trigger)
        .Add("duration", &AnimatorMotion::duration)
        .Add("events", &AnimatorMotion::events);
  }
};

}  // namespace engine
