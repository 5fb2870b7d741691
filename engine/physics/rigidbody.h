#pragma once
// A body for the physics world on its object. Kinematic bodies are moved by their
// transform (the physics world reads it each fixed step); dynamic bodies move under
// gravity, forces and contacts, and the physics world writes their pose back to the
// transform after each step. A transform moved by other code (or by its parent)
// carries a dynamic body along with it, keeping its velocity.
//
// The solid colliders on the same object make the body's shape; its trigger colliders
// follow it.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

class BodyProxy;

enum class ForceMode {
  Force,           // newtons, acting over the next fixed step
  Acceleration,    // like Force, without regard to mass
  Impulse,         // newton seconds, changing the velocity at once
  VelocityChange,  // like Impulse, without regard to mass
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;
  static void DescribeFields(FieldBuilder<Rigidbody>& f) {
    f.Add("mass", &Rigidbody::m_mass)
        .Add("isKinematic", &Rigidbody::m_isKinematic)
        .Add("useGravity", &Rigidbody::m_useGravity)
        .Add("drag", &Rigidbody::m_drag)
        .Add("angularDrag", &Rigidbody::m_angularDrag);
  }

  // Setters throw std::invalid_argument for values out of range.
  float Mass() const { return m_mass; }
  void SetMass(float mass);
  bool IsKinematic() const { return m_isKinematic; }
  void SetIsKinematic(bool isKinematic);
  bool UseGravity() const { return m_useGravity; }
  void SetUseGravity(bool useGravity);
  // Each fixed step divides the velocity by (1 + drag × step).
  float Drag() const { return m_drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float angularDrag);

  // World velocity in units per second; zero while not simulated. Setting it affects
  // dynamic bodies only (a kinematic body's velocity follows its transform).
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Radians per second about the world axes.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);
  // Pushes a dynamic body at its centre (its object's origin); no effect on a
  // kinematic or unsimulated body.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  // True while the physics world holds this body.
  bool IsSimulated() const { return m_proxy != nullptr; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStocked() override;

 private:
  friend class PhysicsSystem;
  void SettingsChanged();

  float m_mass = 1.0f;
  bool m_isKinematic = false;
  bool m_useGravity = true;
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  BodyProxy* m_proxy = nullptr;        // owned by the physics system while simulated
  std::unique_ptr<BodyProxy> m_ready;  // made ahead of use, until the physics system takes it
  bool m_unusable = false;             // the scene data was rejected at creation
};

}  // namespace engine
