#include "engine/physics/collider.h"

#include "engine/core/log.h"
#include "engine/physics/physics_checks.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Collider::SetCenter(const glm::vec3& center) {
  ThrowIfProblem(NotFiniteProblem(center, "center"));
  m_center = center;
}

Ref<Rigidbody> Collider::AttachedRigidbody() const { return GetComponent<Rigidbody>(); }

void Collider::OnCreate() {
  std::string problem = NotFiniteProblem(m_center, "center");
  if (problem.empty()) problem = DimensionProblem();
  if (problem.empty()) return;
  m_unusable = true;
  Log::Error("collider data rejected: " + problem + "; the collider takes no part in physics", this);
}

void Collider::OnEnable() {
  if (!m_unusable) PhysicsSystem::Current().Add(*this);
}

void Collider::OnDisable() {
  if (m_proxy) PhysicsSystem::Current().Remove(*this);
}

}  // namespace engine
