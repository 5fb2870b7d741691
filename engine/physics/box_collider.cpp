/*
 * Checks and stores a box's edge lengths and turns them into half extents in world units.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/physics_checks.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
  ThrowIfProblem(NegativeProblem(size, "size"));
  m_size = size;
  SettingsChanged();
}

ShapeDescription BoxCollider::WorldShape(const glm::vec3& scale) const {
  ShapeDescription description;
  description.kind = ShapeDescription::Kind::Box;
  // An edge of 2 at scale 3 gives a half extent of 3.
  description.halfExtents = m_size * scale * 0.5f;
  return description;
}

std::string BoxCollider::DimensionProblem() const { return NegativeProblem(m_size, "size"); }

}  // namespace engine
