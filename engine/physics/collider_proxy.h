#pragma once
// The Bullet side of one collider: its shape for the object's current scale and the
// collision object that carries it. What that object is depends on the collider's
// role: an object in the world without contact response for a trigger, a static
// object in the world for a solid collider without a body, and an object outside the
// world (used only for trigger tests) for a solid collider that is part of a body's
// shape.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "engine/physics/bullet_world.h"
#include "engine/physics/shape_description.h"

namespace engine {

class Collider;
class BodyProxy;
class SceneObject;

class ColliderProxy {
 public:
  enum class Role { StaticSolid, StaticTrigger, BodyTrigger, BodyPart };
  // Tells the proxies in the world apart from bodies (Bullet's user index).
  static constexpr int USER_INDEX = 1;

  ColliderProxy(Collider& collider, BulletWorld& world);
  ~ColliderProxy();
  ColliderProxy(const ColliderProxy&) = delete;
  ColliderProxy& operator=(const ColliderProxy&) = delete;

  Collider& Source() const { return m_collider; }
  SceneObject& Owner() const { return m_owner; }
  // The collider's instance id.
  std::uint64_t Id() const;
  BodyProxy* Body() const { return m_body; }
  void SetBody(BodyProxy* body) { m_body = body; }

  Role CurrentRole() const { return m_role; }
  bool IsTrigger() const { return m_role == Role::StaticTrigger || m_role == Role::BodyTrigger; }
  btCollisionObject& Object() { return *m_object; }
  const std::shared_ptr<btCollisionShape>& Shape() const { return m_shape; }
  // Where the shape sits in its body's frame (the object's origin and rotation).
  const glm::vec3& BodyOffset() const { return m_bodyOffset; }

  // Builds the shape for the collider as it stands now ahead of use (for a copy kept
  // ready), for the first Refresh to take when it still fits.
  void Prepare();
  // Follows the collider's data, scale and body: rebuilds the shape or the collision
  // object when they no longer fit. True when the body's shape must be rebuilt.
  bool Refresh();
  // Places the shape where the collider's transform puts it now; nothing to do while
  // neither the transform's world pose nor the collider's centre has changed.
  void Place();
  // Changes whenever the shape or its place changes (unique across proxies), so that
  // what was found of a placed shape holds while it stays the same.
  std::uint64_t PoseVersion() const { return m_poseVersion; }

 private:
  Role WantedRole() const;
  void Rebuild(Role role);
  void LeaveWorld();

  Collider& m_collider;
  SceneObject& m_owner;
  BulletWorld& m_world;
  BodyProxy* m_body = nullptr;
  Role m_role = Role::StaticSolid;
  ShapeDescription m_description;
  glm::vec3 m_bodyOffset{0.0f};
  std::shared_ptr<btCollisionShape> m_shape;       // shared with the body's compound shape
  std::shared_ptr<btCollisionShape> m_readyShape;  // built by Prepare, for m_readyDescription
  ShapeDescription m_readyDescription;
  std::optional<btCollisionObject> m_object;  // made again in place by each Rebuild
  bool m_inWorld = false;
  std::optional<std::uint64_t> m_placedStamp;  // the world pose the shape was placed for
  std::uint64_t m_refreshedScale = 0;          // the scale stamp and settings version the
  std::uint64_t m_refreshedSettings = 0;       // shape was last checked against
  std::uint64_t m_poseVersion = 0;
  glm::vec3 m_placedCenter{0.0f};
};

}  // namespace engine
