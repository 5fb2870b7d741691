#pragma once
// The Bullet side of one Rigidbody: a btRigidBody whose shape is made of the solid
// colliders on the same object (each at its centre in the object's frame).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class ColliderProxy;
class SceneObject;

class BodyProxy {
 public:
  // Tells bodies apart from collider proxies (Bullet's user index).
  static constexpr int USER_INDEX = 2;

  // Built ahead of use (for a copy kept ready) or when the body joins the world; the
  // Bullet body itself is made by Start, where the object is then.
  BodyProxy(Rigidbody& rigidbody, BulletWorld& world);
  ~BodyProxy();
  BodyProxy(const BodyProxy&) = delete;
  BodyProxy& operator=(const BodyProxy&) = delete;

  Rigidbody& Source() const { return m_rigidbody; }
  SceneObject& Owner() const { return m_owner; }
  // Every simulated collider of the object, solid or trigger.
  const std::vector<ColliderProxy*>& Parts() const { return m_parts; }
  void AddPart(ColliderProxy& part) { m_parts.push_back(&part); }
  void RemovePart(ColliderProxy& part);

  // Makes the Bullet body at the object's pose, outside the world until Rebuild.
  void Start();
  // Rebuilds the shape from the solid parts and applies the Rigidbody's settings,
  // keeping the body's pose and velocity.
  void Rebuild();
  // Before the step: a kinematic body takes its transform's pose, and so does a
  // dynamic one whose transform was moved since the last write-back.
  void TakePose();
  // After the step: a dynamic body writes its pose to its transform.
  void WritePose();

  // Not const: the velocities of a kinematic move may be worked out first.
  glm::vec3 Velocity();
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity();
  void SetAngularVelocity(const glm::vec3& velocity);
  void AddForce(const glm::vec3& force, ForceMode mode);

 private:
  bool IsDynamic() const { return !m_body->isKinematicObject(); }

  Rigidbody& m_rigidbody;
  SceneObject& m_owner;
  BulletWorld& m_world;
  std::vector<ColliderProxy*> m_parts;
  btEmptyShape m_noShape;
  // Emptied and filled again by each Rebuild, so that its storage is kept.
  btCompoundShape m_compound;
  std::vector<std::shared_ptr<btCollisionShape>> m_heldShapes;  // the compound's children
  std::optional<btRigidBody> m_body;
  bool m_inWorld = false;
  bool m_written = false;
  glm::vec3 m_writtenPosition{0.0f};
  glm::quat m_writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
