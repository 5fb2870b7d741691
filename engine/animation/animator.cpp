/*
 * Plays an object's motions from parameters and triggers held by name. Enabling the component
 * hands it to the AnimatorSystem and disabling takes it back. Step then walks the motions in list
 * order, pairing each with the slot of the same index, which keeps its player, target and
 * validity. Targets and parameter places are looked up by name on first use and then remembered,
 * so the two lists must stay aligned and parameters must keep their positions.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator_system.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// The descendant of root at a path of child names joined by '/'; root for "".
Transform* FindDescendant(Transform& root, const std::string& path) {
  Transform* current = &root;
  std::size_t start = 0;
  // For "Arm/Hand" the first pass takes "Arm" (0 to 3) and the second starts at 4, past the slash.
  // A name without a match leaves current null, which ends the walk with nullptr. Among children
  // of the same name the first wins.
  while (current && start < path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    Transform* next = nullptr;
    for (Transform* child : current->Children())
      if (child->Owner().Name() == name) {
        next = child;
        break;
      }
    current = next;
    start = end + 1;
  }
  return current;
}

// The parameter named name in a const or mutable list; nullptr when there is none.
template <class Parameters>
auto* FindParameter(Parameters& parameters, const std::string& name) {
  auto it = std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.name == name; });
  return it == parameters.end() ? nullptr : &*it;
}

}  // namespace

bool Animator::HasParameter(const std::string& name) const { return FindParameter(m_parameters, name) != nullptr; }

void Animator::SetFloat(const std::string& name, float value) {
  if (auto* parameter = FindParameter(m_parameters, name)) {
    parameter->value = value;
    return;
  }
  WarnOnce("parameter:" + name, "Animator has no float parameter '" + name + "'");
}

float Animator::GetFloat(const std::string& name) const {
  if (const AnimatorParameter* parameter = FindParameter(m_parameters, name)) return parameter->value;
  // Shares its key with SetFloat, so an unknown name is reported once whichever of the two meets
  // it first.
  WarnOnce("parameter:" + name, "Animator has no float parameter '" + name + "'");
  return 0.0f;
}

void Animator::AddParameter(const std::string& name, float value) {
  if (auto* parameter = FindParameter(m_parameters, name))
    parameter->value = value;
  else
    m_parameters.push_back({name, value});
}

bool Animator::ListensTo(const std::string& trigger) const {
  return std::any_of(m_motions.begin(), m_motions.end(),
                     [&](const AnimatorMotion& m) { return m.kind == MotionKind::Clip && m.trigger == trigger; });
}

void Animator::SetTrigger(const std::string& name) {
  // A trigger that no clip listens to is refused, since no clip would ever consume it.
  if (!ListensTo(name)) {
    WarnOnce("trigger:" + name, "Animator has no clip started by trigger '" + name + "'");
    return;
  }
  m_triggers.insert(name);
}

void Animator::ResetTrigger(const std::string& name) { m_triggers.erase(name); }

bool Animator::IsTriggerSet(const std::string& name) const { return m_triggers.contains(name); }

void Animator::AddMotion(AnimatorMotion motion) {
  m_motions.push_back(std::move(motion));
  m_slots.resize(m_motions.size());
  m_slots.back().valid = Validate(m_motions.back());
}

bool Animator::IsClipPlaying(const std::string& trigger) const {
  // Motions read from scene data have no slots until OnCreate, hence the second bound; such clips
  // count as not playing.
  for (std::size_t i = 0; i < m_motions.size() && i < m_slots.size(); ++i)
    if (m_motions[i].kind == MotionKind::Clip && m_motions[i].trigger == trigger && m_slots[i].player.ClipPlaying())
      return true;
  return false;
}

bool Animator::Validate(const AnimatorMotion& motion) const {
  std::string problem;
  if (motion.kind == MotionKind::Spin && glm::length(motion.axis) < 1e-6f) problem = "a spin needs a non-zero axis";
  if (motion.kind == MotionKind::Clip && motion.trigger.empty()) problem = "a clip needs a trigger";
  // Negated so that NaN, which fails every comparison, is rejected too. Zero is allowed.
  if (motion.kind == MotionKind::Clip && !(motion.duration >= 0.0f)) problem = "a clip's duration cannot be negative";
  if (!std::isfinite(motion.rate)) problem = "the rate must be a finite number";
  if (problem.empty()) return true;
  Log::Error("Animator motion on '" + Owner().Name() + "' cannot run: " + problem, this);
  return false;
}

void Animator::OnCreate() {
  // Motions read from scene data are checked once, here.
  m_slots.resize(m_motions.size());
  for (std::size_t i = 0; i < m_motions.size(); ++i) m_slots[i].valid = Validate(m_motions[i]);
}

void Animator::OnEnable() { AnimatorSystem::Current().Add(*this); }

void Animator::OnDisable() { AnimatorSystem::Current().Remove(*this); }

void Animator::Resolve(MotionSlot& slot, const AnimatorMotion& motion) {
  // Set before the search, so a missing child is warned about once instead of on every step.
  slot.resolved = true;
  if (Transform* found = FindDescendant(GetTransform(), motion.target))
    slot.target = found->Self<Transform>();
  else
    Log::Warning("Animator on '" + Owner().Name() + "' finds no child '" + motion.target + "' to move", this);
}

void Animator::Step(float seconds) {
  m_slots.resize(m_motions.size());
  std::vector<std::string> events;
  for (std::size_t i = 0; i < m_motions.size(); ++i) {
    const AnimatorMotion& motion = m_motions[i];
    MotionSlot& slot = m_slots[i];
    if (!slot.valid) continue;
    Transform* target = Target(i);
    if (!target) continue;
    // The trigger is erased only when an idle clip takes it, so one set during playback waits for
    // the end. If two idle clips share a trigger, the earlier in the list consumes it.
    if (motion.kind == MotionKind::Clip && !slot.player.ClipPlaying() && !m_triggers.empty() &&
        m_triggers.erase(motion.trigger) > 0)
      slot.player.StartClip();
    const float parameter = SpeedParameter(i);
    events.clear();
    // The factors multiply: 0.02 s at speed 2 with a parameter of 3 advances the motion by 0.12 s.
    // Events are collected here and raised only after the player has finished advancing.
    slot.player.Advance(motion, *target, seconds * m_speed * parameter, events);
    for (const std::string& function : events) {
      RaiseEvent(function);
      // A receiver may have switched this animator off.
      if (!IsActiveAndEnabled()) return;
    }
  }
}

float Animator::SpeedParameter(std::size_t index) {
  const std::string& name = m_motions[index].speedParameter;
  if (name.empty()) return 1.0f;
  std::size_t& found = m_slots[index].parameter;
  // NO_PARAMETER is the largest size_t, so an unresolved slot always enters the search. An index
  // is kept because a pointer would dangle once the parameter vector grows. An undeclared name
  // yields 0, which advances the motion by no time, and is searched again each step, so adding the
  // parameter later takes effect.
  if (found >= m_parameters.size()) {
    const AnimatorParameter* parameter = FindParameter(m_parameters, name);
    if (!parameter) return GetFloat(name);  // reported once
    found = static_cast<std::size_t>(parameter - m_parameters.data());
  }
  return m_parameters[found].value;
}

void Animator::RaiseEvent(const std::string& function) {
  if (!Owner().SendMessage(function))
    Log::Warning("Animation event '" + function + "' on '" + Owner().Name() + "' has no receiver", this);
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  // The insert succeeds only for a new key. The prefixes keep a parameter and a trigger of the
  // same name apart, so each gets its own warning.
  if (m_warned.insert(key).second) Log::Warning(message + " (on '" + Owner().Name() + "')", this);
}

}  // namespace engine
