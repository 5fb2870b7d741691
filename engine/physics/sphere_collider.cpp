#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/core/types.h"
#include "engine/physics/physics_checks.h"

namespace engine {

WINGLINE_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float radius) {
  ThrowIfProblem(NegativeProblem(radius, "radius"));
  m_radius = radius;
}

ShapeSpec SphereCollider::WorldShape(const glm::vec3& scale) const {
  ShapeSpec spec;
  spec.kind = ShapeSpec::Kind::Sphere;
  spec.radius = m_radius * std::max({scale.x, scale.y, scale.z});
  return spec;
}

std::string SphereCollider::DimensionProblem() const { return NegativeProblem(m_radius, "radius"); }

}  // namespace engine
