/*
 * Checks the radius, both in the setter and through DimensionProblem, and scales it into a
 * world-space sphere description.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/physics/physics_checks.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  ThrowIfProblem(NegativeProblem(radius, "radius"));
  m_radius = radius;
  SettingsChanged();
}

ShapeDescription SphereCollider::WorldShape(const glm::vec3& scale) const {
  ShapeDescription description;
  description.kind = ShapeDescription::Kind::Sphere;
  // The result must stay a sphere: radius 0.5 under scale (1, 3, 2) becomes 1.5.
  description.radius = m_radius * std::max({scale.x, scale.y, scale.z});
  return description;
}

std::string SphereCollider::DimensionProblem() const { return NegativeProblem(m_radius, "radius"); }

}  // namespace engine
