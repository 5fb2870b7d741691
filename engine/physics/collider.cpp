/*
 * Hands a scene collider to the physics system and takes it back: creation checks the scene data
 * once, enabling adds the collider if that check passed, and disabling removes it only while the
 * system holds a proxy for it.
 */
#include "engine/physics/collider.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/physics_checks.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetCenter(const glm::vec3& center) {
  ThrowIfProblem(NotFiniteProblem(center, "center"));
  m_center = center;
  SettingsChanged();
}

Ref<Rigidbody> Collider::AttachedRigidbody() const { return GetComponent<Rigidbody>(); }

Bounds Collider::WorldBounds() const {
  const Transform& transform = GetTransform();
  const ShapeDescription shape = WorldShape(glm::abs(transform.LossyScale()));
  glm::vec3 half = shape.halfExtents;
  // Round shapes give a radius and a height, not half extents: radius 0.5 and height 2 along Y
  // become (0.5, 1, 0.5).
  if (shape.kind != ShapeDescription::Kind::Box) {
    half = glm::vec3(shape.radius);
    if (shape.kind != ShapeDescription::Kind::Sphere) half[static_cast<int>(shape.axis)] = shape.height * 0.5f;
  }
  // Rotation and position only: the shape is already in world units, so a scale here would count
  // twice.
  const glm::mat4 placement =
      glm::translate(glm::mat4(1.0f), transform.TransformPoint(m_center)) * glm::mat4_cast(transform.Rotation());
  return Bounds(glm::vec3(0.0f), half * 2.0f).Transformed(placement);
}

void Collider::OnCreate() {
  std::string problem = NotFiniteProblem(m_center, "center");
  if (problem.empty()) problem = DimensionProblem();
  if (problem.empty()) return;
  // The component stays on its object, but OnEnable passes it over.
  m_unusable = true;
  Log::Error("collider data rejected: " + problem + "; the collider takes no part in physics", this);
}

void Collider::OnEnable() {
  if (!m_unusable) PhysicsSystem::Current().Add(*this);
}

void Collider::OnDisable() {
  if (m_proxy) PhysicsSystem::Current().Remove(*this);
}

void Collider::OnStocked() { PhysicsSystem::Current().Prepare(*this); }

}  // namespace engine
