/*
 * Holds a body's settings and connects the component to the physics system. Enabling hands the
 * body to PhysicsSystem::Add, which sets m_proxy; disabling hands it back. Setters store a value
 * and have the proxy rebuilt, while velocities and forces go straight to the proxy and are not
 * kept here.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/physics_checks.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {

// Reports the first problem only: mass 0 with drag -1 names just the mass.
std::string SettingsProblem(float mass, float drag, float angularDrag) {
  std::string problem = NotPositiveProblem(mass, "mass");
  if (problem.empty()) problem = NegativeProblem(drag, "drag");
  if (problem.empty()) problem = NegativeProblem(angularDrag, "angularDrag");
  return problem;
}

}  // namespace

Rigidbody::Rigidbody() = default;
// Defined here because m_ready's deleter needs the complete BodyProxy, which the header only
// declares.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnCreate() {
  const std::string problem = SettingsProblem(m_mass, m_drag, m_angularDrag);
  if (problem.empty()) return;
  // No setter clears this, so a later valid value does not let OnEnable add the body.
  m_unusable = true;
  Log::Error("rigidbody data rejected: " + problem + "; the body takes no part in physics", this);
}

void Rigidbody::OnEnable() {
  if (!m_unusable) PhysicsSystem::Current().Add(*this);
}

void Rigidbody::OnDisable() {
  // m_proxy is also null after an enable when Add refused a second Rigidbody on the object.
  if (m_proxy) PhysicsSystem::Current().Remove(*this);
}

void Rigidbody::OnStocked() { PhysicsSystem::Current().Prepare(*this); }

void Rigidbody::SettingsChanged() {
  if (m_proxy) PhysicsSystem::Current().Reconfigure(*this);
}

void Rigidbody::SetMass(float mass) {
  // Throws before the store, so a rejected value leaves the old mass and the proxy untouched.
  ThrowIfProblem(NotPositiveProblem(mass, "mass"));
  m_mass = mass;
  SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
  m_isKinematic = isKinematic;
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  m_useGravity = useGravity;
  SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
  ThrowIfProblem(NegativeProblem(drag, "drag"));
  m_drag = drag;
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  ThrowIfProblem(NegativeProblem(angularDrag, "angularDrag"));
  m_angularDrag = angularDrag;
  SettingsChanged();
}

glm::vec3 Rigidbody::Velocity() const { return m_proxy ? m_proxy->Velocity() : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  // Without a proxy the velocity is dropped, not saved for the next enable.
  if (m_proxy) m_proxy->SetVelocity(velocity);
}

glm::vec3 Rigidbody::AngularVelocity() const { return m_proxy ? m_proxy->AngularVelocity() : glm::vec3(0.0f); }

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  if (m_proxy) m_proxy->SetAngularVelocity(velocity);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (m_proxy) m_proxy->AddForce(force, mode);
}

}  // namespace engine
