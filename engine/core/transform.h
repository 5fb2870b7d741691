#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// Space is left-handed and Y-up; Euler angles are degrees applied Z, then X, then Y
// (pitch about X: a positive pitch tips the forward axis +Z towards -Y).
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/component.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    Touch();
  }
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    TouchRotation();
  }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    TouchScale();
  }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // The world pose reads below are inline: most frames ask for poses already worked
  // out, and each ask is then only a walk up the chain's stamps.
  glm::vec3 Position() const {
    if (!parent_) return localPosition_;
    return glm::vec3(parent_->KeptLocalToWorld() * glm::vec4(localPosition_, 1.0f));
  }
  void SetPosition(const glm::vec3& position);
  glm::quat Rotation() const {
    const std::uint64_t stamp = HighestUpTheChain(&Transform::rotationStamp_);
    if (rotation_.stamp != stamp) KeepRotation(stamp);
    return rotation_.value;
  }
  void SetRotation(const glm::quat& rotation);
  // World rotation as Euler degrees, each in [0, 360).
  glm::vec3 EulerAngles() const;
  // EulerAngles().x, without working out the other two.
  float Pitch() const;
  void SetEulerAngles(const glm::vec3& degrees);
  // Product of the scales up the chain, ignoring rotation skew.
  glm::vec3 LossyScale() const;

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& point) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
  glm::vec3 TransformDirection(const glm::vec3& direction) const;

  void Translate(const glm::vec3& offset, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  // Turns the forward axis towards target with the up axis towards worldUp.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  Transform* Parent() const { return parent_; }
  // Re-parents; by default the world pose stays as it was. nullptr makes a root.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& Children() const { return children_; }
  // Room for count children more than it has, so that they join without growing its
  // list (for objects that will be put under it in play).
  void ReserveChildren(std::size_t count) { children_.reserve(children_.size() + count); }
  std::size_t ChildCount() const { return children_.size(); }
  Transform* Child(std::size_t index) const { return children_.at(index); }
  Transform* Root();
  bool IsChildOf(const Transform& ancestor) const;

  // A number that rises whenever the local pose or the parent of this transform or of
  // one of its ancestors changes: the world pose is unchanged while it stays the same,
  // so that work done for one world pose can be kept.
  std::uint64_t WorldStamp() const { return HighestUpTheChain(&Transform::stamp_); }
  // The same for the world scale alone (LossyScale): it rises when the local scale or
  // the parent of this transform or of an ancestor changes, not when one moves or turns.
  std::uint64_t ScaleStamp() const { return HighestUpTheChain(&Transform::scaleStamp_); }

  // Asks that every later change of this transform's world pose or scale shows in
  // LastWatchedChange: it watches this transform and its ancestors, now and wherever it
  // is moved to. Work done for things that stand still (static colliders) then holds,
  // with no look at each of them, while that stamp stays the same.
  void WatchForChanges();
  // The stamp of the last change of a watched transform's local pose, scale or parent.
  static std::uint64_t LastWatchedChange();
  // The stamp of the last change of any transform's local scale or parent: no world
  // scale has changed while it stays the same.
  static std::uint64_t LastScaleChange() { return s_lastScaleStamp; }

 private:
  friend class World;
  friend class SceneObject;

  static std::uint64_t NextStamp();
  void Touch() {
    stamp_ = NextStamp();
    if (watched_) NoteWatchedChange(stamp_);
  }
  static void NoteWatchedChange(std::uint64_t stamp);
  // A change that can alter the world scale as well as the pose.
  void TouchScale() {
    Touch();
    scaleStamp_ = stamp_;
    s_lastScaleStamp = stamp_;
  }
  static inline std::uint64_t s_lastScaleStamp = 0;
  // A change that can alter the world rotation as well as the pose.
  void TouchRotation() {
    Touch();
    rotationStamp_ = stamp_;
  }
  // The highest of one stamp over this transform and its ancestors.
  std::uint64_t HighestUpTheChain(std::uint64_t Transform::*stamp) const {
    std::uint64_t highest = this->*stamp;
    for (const Transform* p = parent_; p; p = p->parent_) highest = std::max(highest, p->*stamp);
    return highest;
  }

  // World values as they were at a world stamp (0: not yet computed), so that asking
  // again while nothing up the chain has changed costs no matrix product or inverse.
  template <class Value>
  struct Kept {
    std::uint64_t stamp = 0;
    Value value{};
  };
  const glm::mat4& KeptLocalMatrix() const;
  // The kept world matrices, brought up to date: read in place, not copied.
  const glm::mat4& KeptLocalToWorld() const {
    const std::uint64_t stamp = WorldStamp();
    if (localToWorld_.stamp != stamp) KeepLocalToWorld(stamp);
    return localToWorld_.value;
  }
  const glm::mat4& KeptWorldToLocal() const {
    const std::uint64_t stamp = WorldStamp();
    if (worldToLocal_.stamp != stamp) KeepWorldToLocal(stamp);
    return worldToLocal_.value;
  }
  // Work the kept values out again for the world stamp (rotation stamp) given.
  void KeepLocalToWorld(std::uint64_t stamp) const;
  void KeepWorldToLocal(std::uint64_t stamp) const;
  void KeepRotation(std::uint64_t stamp) const;
  glm::quat ComputeRotation() const;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t stamp_ = NextStamp();     // when the local pose or parent last changed
  std::uint64_t scaleStamp_ = stamp_;     // when the local scale or parent last changed
  std::uint64_t rotationStamp_ = stamp_;  // when the local rotation or parent last changed
  bool watched_ = false;                  // by itself or by a descendant; never cleared
  mutable Kept<glm::mat4> localMatrix_;   // by stamp_: the local pose alone
  mutable Kept<glm::mat4> localToWorld_;
  mutable Kept<glm::mat4> worldToLocal_;
  mutable Kept<glm::quat> rotation_;  // by the rotation stamps up the chain: moves keep it
};

// Euler degrees (Z, then X, then Y) to a rotation and back; the inverse gives [0, 360).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);
// QuatToEuler(rotation).x, bit for bit.
float QuatToPitch(const glm::quat& rotation);

}  // namespace engine
