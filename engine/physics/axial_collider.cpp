/*
 * Checks, stores and scales the dimensions of a collider along one axis; the setters check before
 * they store, so a refused value leaves the old one in place.
 */
#include "engine/physics/axial_collider.h"

#include <algorithm>

#include "engine/physics/physics_checks.h"

namespace engine {

void AxialCollider::SetRadius(float radius) {
  ThrowIfProblem(NegativeProblem(radius, "radius"));
  m_radius = radius;
  SettingsChanged();
}

void AxialCollider::SetHeight(float height) {
  ThrowIfProblem(NegativeProblem(height, "height"));
  m_height = height;
  SettingsChanged();
}

ShapeDescription AxialCollider::WorldShape(const glm::vec3& scale) const {
  const int along = static_cast<int>(m_direction);
  // With along = 1 and a scale of (2, 3, 4), across is 4: a radius of 0.5 becomes 2 and a height
  // of 2 becomes 6.
  const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
  ShapeDescription description;
  description.kind = m_kind;
  description.radius = m_radius * across;
  description.height = m_height * scale[along];
  description.axis = m_direction;
  return description;
}

std::string AxialCollider::DimensionProblem() const {
  std::string problem = NegativeProblem(m_radius, "radius");
  // The height is looked at only when the radius is fine; an empty string means no problem.
  return problem.empty() ? NegativeProblem(m_height, "height") : problem;
}

}  // namespace engine
