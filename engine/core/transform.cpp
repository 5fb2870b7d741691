/*
 * Keeps each transform's pose relative to its parent and derives world poses by walking up the
 * parents. Derived matrices and rotations are stored with the stamp they were computed for and
 * rebuilt when that no longer matches, so a change to a pose must go through a touch that renews
 * the stamp. World setters convert their argument into the parent's space and store only local
 * values. Changing the parent also updates the child lists and tells the world.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <stdexcept>

#include "engine/core/world.h"

namespace engine {

namespace {
// Stamps of every transform come from one rising count, so that any change anywhere in
// a hierarchy gives its world pose a larger stamp than before.
std::uint64_t g_lastStamp = 0;
// The stamp last passed to NoteWatchedChange; comparing it with a remembered value shows whether a
// watched transform has changed since.
std::uint64_t g_lastWatchedStamp = 0;

float Normalise360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Needed for tiny negative angles: -1e-9 + 360 rounds to 360 in float, and this makes it 0,
  // keeping the result below 360.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

// The sine of the pitch of a rotation matrix R = Ry * Rx * Rz (m[col][row] in glm).
float PitchSine(const glm::mat3& m) { return std::clamp(-m[2][1], -1.0f, 1.0f); }

// glm::angleAxis, bit for bit, without the sine and cosine of a zero angle: most Euler
// rotations turn about one or two axes only.
glm::quat AxisRotation(float radians, const glm::vec3& axis) {
  if (radians == 0.0f) return glm::quat(1.0f, axis * (radians * 0.5f));  // sin(+-0) = +-0, cos(+-0) = 1
  return glm::angleAxis(radians, axis);
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  if ((r.x != 0.0f) + (r.y != 0.0f) + (r.z != 0.0f) <= 1) {
    // A turn about one axis: the product below is that turn normalised, with its zero
    // parts +0 (adding +0 turns -0 into +0), bit for bit, for two products less.
    const glm::quat turn = r.x != 0.0f   ? glm::angleAxis(r.x, glm::vec3(1, 0, 0))
                           : r.y != 0.0f ? glm::angleAxis(r.y, glm::vec3(0, 1, 0))
                                         : glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    const glm::quat q = glm::normalize(turn);
    return {q.w + 0.0f, q.x + 0.0f, q.y + 0.0f, q.z + 0.0f};
  }
  const glm::quat qx = AxisRotation(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = AxisRotation(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = AxisRotation(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
  // QuatToEuler reads angles back for this same order, so the two must change together.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sx = PitchSine(m);
  float x = std::asin(sx);
  float y;
  float z;
  // Within about 0.26 degrees of straight up or down, yaw and roll turn about nearly the same axis
  // and cannot be told apart. The other branch then sets roll to 0 and gives the whole turn to
  // yaw.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  // Results lie from 0 up to but not including 360, so a pitch of -30 comes back as 330.
  return {Normalise360(glm::degrees(x)), Normalise360(glm::degrees(y)), Normalise360(glm::degrees(z))};
}

float QuatToPitch(const glm::quat& rotation) {
  return Normalise360(glm::degrees(std::asin(PitchSine(glm::mat3_cast(glm::normalize(rotation))))));
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = EulerToQuat(degrees);
  TouchRotation();
}

std::uint64_t Transform::NextStamp() { return ++g_lastStamp; }

void Transform::NoteWatchedChange(std::uint64_t stamp) { g_lastWatchedStamp = stamp; }

std::uint64_t Transform::LastWatchedChange() { return g_lastWatchedStamp; }

// An ancestor of a watched transform is watched already, so the walk stops at the first.
void Transform::WatchForChanges() {
  for (Transform* t = this; t && !t->watched_; t = t->parent_) t->watched_ = true;
}

glm::mat4 Transform::LocalMatrix() const { return KeptLocalMatrix(); }

const glm::mat4& Transform::KeptLocalMatrix() const {
  // Rebuilt only when the transform has changed since the matrix was stored. The product scales
  // first, then rotates, then moves.
  if (localMatrix_.stamp != stamp_) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    localMatrix_.value = glm::scale(m, localScale_);
    localMatrix_.stamp = stamp_;
  }
  return localMatrix_.value;
}

// Worked out in place: the parents' local matrices from the nearest up.
void Transform::KeepLocalToWorld(std::uint64_t stamp) const {
  glm::mat4& m = localToWorld_.value;
  m = KeptLocalMatrix();
  // Each parent multiplies from the left, so a point passes through the nearest parent first and
  // the root last.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->KeptLocalMatrix() * m;
  localToWorld_.stamp = stamp;
}

void Transform::KeepWorldToLocal(std::uint64_t stamp) const {
  worldToLocal_.value = glm::inverse(KeptLocalToWorld());
  worldToLocal_.stamp = stamp;
}

glm::mat4 Transform::LocalToWorld() const { return KeptLocalToWorld(); }
glm::mat4 Transform::WorldToLocal() const { return KeptWorldToLocal(); }

void Transform::SetPosition(const glm::vec3& position) {
  // A parent at (10, 0, 0) without turn or scale makes world (12, 0, 0) local (2, 0, 0). The
  // fourth component is 1 so that the parent's translation counts.
  localPosition_ = parent_ ? glm::vec3(parent_->KeptWorldToLocal() * glm::vec4(position, 1.0f)) : position;
  Touch();
}

glm::quat Transform::ComputeRotation() const {
  glm::quat q = localRotation_;
  // Multiplies rotations alone, so scale in the hierarchy does not enter the result, as it would
  // if the world matrix were taken apart.
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return glm::normalize(q);
}

void Transform::KeepRotation(std::uint64_t stamp) const {
  rotation_.value = ComputeRotation();
  rotation_.stamp = stamp;
}

void Transform::SetRotation(const glm::quat& rotation) {
  // Solves parent * local = rotation for local. Normalising keeps rounding errors from building up
  // over repeated calls.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * rotation) : glm::normalize(rotation);
  TouchRotation();
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
float Transform::Pitch() const { return QuatToPitch(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

// Multiplies scales axis by axis and ignores rotations between the levels, so under a turned,
// unevenly scaled parent it only approximates the true world scale.
glm::vec3 Transform::LossyScale() const {
  glm::vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
  return glm::vec3(KeptLocalToWorld() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
  return glm::vec3(KeptWorldToLocal() * glm::vec4(point, 1.0f));
}
// Applies rotation only, so the vector keeps its length whatever the scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return Rotation() * direction; }

void Transform::Translate(const glm::vec3& offset, Space space) {
  // A Self offset is turned by the world rotation but not scaled, so it is measured in world
  // units.
  SetPosition(Position() + (space == Space::Self ? Rotation() * offset : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat delta = EulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * delta);
  else
    SetRotation(delta * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 forward = target - Position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation stays as it is.
  if (glm::dot(forward, forward) < 1e-12f) return;
  const glm::vec3 z = glm::normalize(forward);
  glm::vec3 x = glm::cross(worldUp, z);
  // Looking straight along worldUp leaves no sideways axis. With up (0, 1, 0) and z also (0, 1,
  // 0), the substitute gives x = (-1, 0, 0).
  if (glm::dot(x, x) < 1e-12f) x = glm::cross(glm::vec3(0, 0, 1), z);
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  SetRotation(glm::quat_cast(glm::mat3(x, y, z)));
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself, which lets SetParent refuse self-parenting with the
// same test.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this))
    throw std::invalid_argument("SetParent: a transform cannot become its own descendant");
  // The world pose must be read before the links change, since afterwards it would be worked out
  // through the new parent.
  const glm::vec3 position = Position();
  const glm::quat rotation = Rotation();
  const glm::vec3 scale = LossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Ancestors of a watched transform must be watched too, as WatchForChanges stops at the first
  // one already marked.
  if (watched_ && parent_) parent_->WatchForChanges();
  TouchScale();
  // A new parent can change the world rotation as well, so the rotation stamp moves along with the
  // general one.
  rotationStamp_ = stamp_;
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent of scale 4 gives local scale 0.5.
    SetLocalScale(scale / parentScale);
  }
  World::Get().HierarchyChanged(Owner());
}

}  // namespace engine
