/*
 * Keeps a Bullet rigid body in step with a Rigidbody and its object's transform. Start has to run
 * first, since the other calls use the body it makes; Rebuild then gives that body its shape and
 * settings and puts it into the world. Around a simulation step, TakePose carries the transform
 * into Bullet and WritePose carries the result back, sharing the last written pose to tell outside
 * moves from the proxy's own. The velocity setters and AddForce leave kinematic bodies alone.
 */
#include "engine/physics/body_proxy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider_proxy.h"

namespace engine {

namespace {

// Room for the parts of a body made at once: a body of a few colliders grows no list
// when it joins the world.
constexpr int BODY_PARTS_ROOM = 4;

// Bullet damps by v *= (1 - d)^dt; this d makes one fixed step divide v by (1 + drag dt).
float BulletDamping(float drag) {
  const float step = Time::FixedDeltaTime();
  // With drag 1 and a step of 0.02 s, d = 1 - 1.02^-50, about 0.63, and (1 - d)^0.02 is 1 / 1.02
  // again. No drag gives 0.
  return 1.0f - std::pow(1.0f + drag * step, -1.0f / step);
}

}  // namespace

BodyProxy::BodyProxy(Rigidbody& rigidbody, BulletWorld& world)
    : m_rigidbody(rigidbody), m_owner(rigidbody.Owner()), m_world(world), m_compound(false, BODY_PARTS_ROOM) {
  m_parts.reserve(BODY_PARTS_ROOM);
  m_heldShapes.reserve(BODY_PARTS_ROOM);
}

void BodyProxy::Start() {
  const Transform& transform = m_owner.GetTransform();
  // No mass and the empty shape only fill the places until Rebuild sets the real ones.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &m_noShape);
  info.m_startWorldTransform = ToBullet(transform.Rotation(), transform.Position());
  m_body.emplace(info);
  m_body->setUserIndex(USER_INDEX);
  m_body->setUserPointer(this);
}

BodyProxy::~BodyProxy() {
  // The world must let go of the body before the members, the body and its shapes among them, are
  // destroyed.
  if (m_inWorld) m_world.Remove(*m_body);
}

void BodyProxy::RemovePart(ColliderProxy& part) { std::erase(m_parts, &part); }

void BodyProxy::Rebuild() {
  // Taken out first and added again at the end, because the world files a body by its bounds and
  // collision filter, and both may change here.
  if (m_inWorld) m_world.Remove(*m_body);
  m_inWorld = false;

  // Emptied as a new compound starts: no children, and bounds that any child replaces.
  while (m_compound.getNumChildShapes() > 0) m_compound.removeChildShapeByIndex(m_compound.getNumChildShapes() - 1);
  m_compound.recalculateLocalAabb();
  // Only after the compound is empty: it holds plain pointers to its children, and these
  // references keep them alive.
  m_heldShapes.clear();
  for (ColliderProxy* part : m_parts) {
    if (part->CurrentRole() != ColliderProxy::Role::BodyPart || !part->Shape()) continue;
    m_compound.addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(part->BodyOffset())),
                             part->Shape().get());
    m_heldShapes.push_back(part->Shape());
  }
  btCollisionShape* shape = m_heldShapes.empty() ? static_cast<btCollisionShape*>(&m_noShape) : &m_compound;
  m_body->setCollisionShape(shape);

  const Rigidbody& settings = m_rigidbody;
  if (settings.IsKinematic()) {
    m_body->setMassProps(0, btVector3(0, 0, 0));
    m_body->setCollisionFlags(m_body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body is moved from outside, so it must not fall asleep.
    m_body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(settings.Mass(), inertia);
    m_body->setMassProps(settings.Mass(), inertia);
    m_body->setCollisionFlags(m_body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Forced, because Bullet's setActivationState does nothing on a body in DISABLE_DEACTIVATION,
    // which a body that was kinematic until now still has.
    m_body->forceActivationState(ACTIVE_TAG);
  }
  // setMassProps changes only the local inertia; this derives the world one from it and the
  // current rotation.
  m_body->updateInertiaTensor();
  // The flag has to be right before the body is added, as Bullet then gives its gravity to dynamic
  // bodies without it.
  const int worldGravity = settings.UseGravity() && !settings.IsKinematic() ? 0 : BT_DISABLE_WORLD_GRAVITY;
  m_body->setFlags((m_body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY) | worldGravity);
  if (worldGravity) m_body->setGravity(btVector3(0, 0, 0));
  m_body->setDamping(BulletDamping(settings.Drag()), BulletDamping(settings.AngularDrag()));

  if (m_heldShapes.empty())
    m_world.AddShapeless(*m_body, CollisionFilters::SHAPELESS_BODY);
  else
    m_world.Add(*m_body, settings.IsKinematic() ? CollisionFilters::KINEMATIC_BODY : CollisionFilters::DYNAMIC_BODY);
  m_inWorld = true;
}

void BodyProxy::TakePose() {
  const Transform& transform = m_owner.GetTransform();
  const glm::vec3 position = transform.Position();
  const glm::quat rotation = transform.Rotation();
  if (!IsDynamic()) {
    // The interpolation transform keeps the old pose on purpose: Bullet works out a kinematic
    // body's velocity from the difference between the two.
    m_body->setWorldTransform(ToBullet(rotation, position));
    return;
  }
  // Exact comparison works because the written values were read back from the transform itself.
  // Before the first write-back the pose is always taken.
  if (m_written && position == m_writtenPosition && rotation == m_writtenRotation) return;
  const btTransform pose = ToBullet(rotation, position);
  m_body->setWorldTransform(pose);
  // Both transforms jump together, so the move does not count as motion; the velocity stays as it
  // was.
  m_body->setInterpolationWorldTransform(pose);
  m_body->activate(true);
}

void BodyProxy::WritePose() {
  // A sleeping body is not moved by the step, so its transform is left untouched.
  if (!IsDynamic() || !m_body->isActive()) return;
  Transform& transform = m_owner.GetTransform();
  const btTransform& pose = m_body->getWorldTransform();
  transform.SetPosition(FromBullet(pose.getOrigin()));
  transform.SetRotation(FromBullet(pose.getRotation()));
  // Read back, so that the next step can tell whether other code moved the transform.
  m_writtenPosition = transform.Position();
  m_writtenRotation = transform.Rotation();
  m_written = true;
}

glm::vec3 BodyProxy::Velocity() {
  m_world.Velocities(*m_body);
  return FromBullet(m_body->getLinearVelocity());
}

void BodyProxy::SetVelocity(const glm::vec3& velocity) {
  if (!IsDynamic()) return;
  m_body->setLinearVelocity(ToBullet(velocity));
  // Without waking it, a sleeping body would not move with its new velocity.
  m_body->activate(true);
}

glm::vec3 BodyProxy::AngularVelocity() {
  m_world.Velocities(*m_body);
  return FromBullet(m_body->getAngularVelocity());
}

void BodyProxy::SetAngularVelocity(const glm::vec3& velocity) {
  if (!IsDynamic()) return;
  m_body->setAngularVelocity(ToBullet(velocity));
  m_body->activate(true);
}

void BodyProxy::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!IsDynamic()) return;
  const btVector3 value = ToBullet(force);
  const btScalar mass = m_rigidbody.Mass();
  // Bullet divides forces and impulses by the mass, so the two modes that ignore mass multiply by
  // it first: acceleration 3 on mass 2 is applied as force 6, and 6 / 2 is 3 again. Forces act
  // over the coming step, impulses change the velocity at once.
  switch (mode) {
    case ForceMode::Force:
      m_body->applyCentralForce(value);
      break;
    case ForceMode::Acceleration:
      m_body->applyCentralForce(value * mass);
      break;
    case ForceMode::Impulse:
      m_body->applyCentralImpulse(value);
      break;
    case ForceMode::VelocityChange:
      m_body->applyCentralImpulse(value * mass);
      break;
  }
  m_body->activate(true);
}

}  // namespace engine
