/*
 * Keeps one Bullet collision object in line with a scene collider. Refresh compares the settings,
 * the scale and the role with those it last used, and where the shape or role differs it takes the
 * object out of the world, replaces the shape and has Rebuild make a new object. Place then writes
 * the pose, at once for a new object and later whenever the transform or the centre has changed. A
 * solid collider on a body keeps an object too, but that object never joins the world itself.
 */
#include "engine/physics/collider_proxy.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

// Bullet needs shapes of some thickness; a zero size becomes this thin.
constexpr float THINNEST = 1e-4f;
// Boxes and cylinders keep Bullet's rounding margin inside their outline; on small
// shapes it is cut to this share of the smallest half size so corners stay sharp.
constexpr float MARGIN_SHARE = 0.1f;

// Pose versions of every proxy come from one rising count.
std::uint64_t g_lastPoseVersion = 0;

// A smallest half size of 0.1 gives a margin of 0.01; from 0.4 up, Bullet's default of 0.04 holds.
float MarginFor(float smallestHalfSize) { return std::min(CONVEX_DISTANCE_MARGIN, MARGIN_SHARE * smallestHalfSize); }

std::shared_ptr<btCollisionShape> CreateShape(const ShapeDescription& description) {
  const float radius = std::max(description.radius, THINNEST);
  switch (description.kind) {
    case ShapeDescription::Kind::Box: {
      const glm::vec3 half = glm::max(description.halfExtents, glm::vec3(THINNEST));
      auto box = std::make_shared<btBoxShape>(ToBullet(half));
      box->setMargin(MarginFor(std::min({half.x, half.y, half.z})));
      return box;
    }
    case ShapeDescription::Kind::Sphere:
      return std::make_shared<btSphereShape>(radius);
    case ShapeDescription::Kind::Capsule: {
      // Bullet takes the length between the cap centres: height 2 with radius 0.5 leaves 1. A
      // height below the diameter leaves 0, which is a sphere.
      const float straight = std::max(description.height - 2.0f * radius, 0.0f);
      switch (description.axis) {
        case Axis::X:
          return std::make_shared<btCapsuleShapeX>(radius, straight);
        case Axis::Y:
          return std::make_shared<btCapsuleShape>(radius, straight);
        case Axis::Z:
          return std::make_shared<btCapsuleShapeZ>(radius, straight);
      }
      break;
    }
    case ShapeDescription::Kind::Cylinder: {
      const float half = std::max(description.height * 0.5f, THINNEST);
      std::shared_ptr<btCylinderShape> cylinder;
      switch (description.axis) {
        case Axis::X:
          cylinder = std::make_shared<btCylinderShapeX>(btVector3(half, radius, radius));
          break;
        case Axis::Y:
          cylinder = std::make_shared<btCylinderShape>(btVector3(radius, half, radius));
          break;
        case Axis::Z:
          cylinder = std::make_shared<btCylinderShapeZ>(btVector3(radius, radius, half));
          break;
      }
      cylinder->setMargin(MarginFor(std::min(radius, half)));
      return cylinder;
    }
  }
  throw std::logic_error("unknown collider shape");
}

CollisionFilter FilterFor(ColliderProxy::Role role) {
  switch (role) {
    case ColliderProxy::Role::StaticSolid:
      return CollisionFilters::STATIC_SOLID;
    case ColliderProxy::Role::StaticTrigger:
      return CollisionFilters::STATIC_TRIGGER_VOLUME;
    case ColliderProxy::Role::BodyTrigger:
      return CollisionFilters::BODY_TRIGGER_VOLUME;
    case ColliderProxy::Role::BodyPart:
      break;
  }
  throw std::logic_error("a body part is not in the world on its own");
}

// The no-response flag is what makes the world's near callback skip a pair. A body's trigger is
// kinematic, not static, so that BulletWorld lists it among the moving objects and each step
// updates its box. Rebuild asks for a body part's flags too, so that role gets 0 here where
// FilterFor throws.
int FlagsFor(ColliderProxy::Role role) {
  switch (role) {
    case ColliderProxy::Role::StaticSolid:
      return btCollisionObject::CF_STATIC_OBJECT;
    case ColliderProxy::Role::StaticTrigger:
      return btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    case ColliderProxy::Role::BodyTrigger:
      return btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    case ColliderProxy::Role::BodyPart:
      break;
  }
  return 0;
}

}  // namespace

ColliderProxy::ColliderProxy(Collider& collider, BulletWorld& world)
    : m_collider(collider), m_owner(collider.Owner()), m_world(world) {}

// The world holds plain pointers to the object, so it leaves before the members are destroyed.
ColliderProxy::~ColliderProxy() { LeaveWorld(); }

std::uint64_t ColliderProxy::Id() const { return m_collider.InstanceId(); }

// Builds the shape ahead for the present scale; Refresh uses it only if the description still
// matches by then.
void ColliderProxy::Prepare() {
  m_readyDescription = m_collider.WorldShape(glm::abs(m_owner.GetTransform().LossyScale()));
  m_readyShape = CreateShape(m_readyDescription);
}

ColliderProxy::Role ColliderProxy::WantedRole() const {
  if (m_collider.IsTrigger()) return m_body ? Role::BodyTrigger : Role::StaticTrigger;
  return m_body ? Role::BodyPart : Role::StaticSolid;
}

// Returns true when what the body is made of has changed: a part came, went, or got another shape
// or offset. Changes to static colliders and triggers that were not parts before return false.
bool ColliderProxy::Refresh() {
  const Transform& transform = m_owner.GetTransform();
  const std::uint64_t scaleStamp = transform.ScaleStamp();
  const std::uint64_t settings = m_collider.SettingsVersion();
  const Role role = WantedRole();
  // The shape, the role and the offset follow from the settings, the world scale and
  // the body only: with none of them changed there is nothing to rebuild.
  if (m_object && role == m_role && scaleStamp == m_refreshedScale && settings == m_refreshedSettings) return false;
  m_refreshedScale = scaleStamp;
  m_refreshedSettings = settings;

  const glm::vec3 scale = transform.LossyScale();
  const ShapeDescription description = m_collider.WorldShape(glm::abs(scale));
  // The offset keeps the scale's sign while the shape takes its absolute value: centre 1 at scale
  // -2 lies at -2, with sizes doubled.
  const glm::vec3 offset = m_collider.Center() * scale;
  const bool offsetChanged = offset != m_bodyOffset;
  m_bodyOffset = offset;

  const bool shapeChanged = !m_shape || !(description == m_description);
  // A new centre alone ends here with the object kept; Place compares the centre itself.
  if (!shapeChanged && role == m_role && m_object) return role == Role::BodyPart && offsetChanged;

  // Read before Rebuild overwrites the role, so that a part turning into a trigger is still
  // reported.
  const bool wasPart = m_object && m_role == Role::BodyPart;
  // Must come before the shape is replaced: the object in the world points to the old shape, which
  // may be freed by the assignment.
  LeaveWorld();
  if (shapeChanged) {
    m_shape = m_readyShape && m_readyDescription == description ? m_readyShape : CreateShape(description);
    m_readyShape.reset();
    m_description = description;
  }
  Rebuild(role);
  return wasPart || role == Role::BodyPart;
}

// Needs the old object out of the world already, since emplace destroys it. Shape, flags and pose
// are set before the object is added, because Bullet works out its bounding box on joining.
void ColliderProxy::Rebuild(Role role) {
  m_role = role;
  m_object.emplace();
  m_object->setCollisionShape(m_shape.get());
  m_object->setCollisionFlags(FlagsFor(role));
  m_object->setUserIndex(USER_INDEX);
  m_object->setUserPointer(this);
  // The world's box update skips inactive objects, so this one must never fall asleep.
  if (role == Role::BodyTrigger) m_object->setActivationState(DISABLE_DEACTIVATION);
  // Static objects stay put until placed again, so the world need not refresh them, and
  // the physics system looks at them again only once something they follow changed.
  if (role == Role::StaticSolid || role == Role::StaticTrigger) {
    m_object->setActivationState(ISLAND_SLEEPING);
    m_owner.GetTransform().WatchForChanges();
  }
  m_placedStamp.reset();  // a new object has no pose yet
  Place();
  if (role == Role::BodyPart) return;
  m_world.Add(*m_object, FilterFor(role));
  m_inWorld = true;
}

// Cheap to call again: it returns early while neither the transform's stamp nor the centre has
// changed. The centre is compared separately because setting it leaves the transform untouched.
void ColliderProxy::Place() {
  const Transform& transform = m_owner.GetTransform();
  const std::uint64_t stamp = transform.WorldStamp();
  const glm::vec3 center = m_collider.Center();
  if (m_placedStamp == stamp && m_placedCenter == center) return;
  m_object->setWorldTransform(ToBullet(transform.Rotation(), transform.TransformPoint(center)));
  m_placedStamp = stamp;
  m_placedCenter = center;
  m_poseVersion = ++g_lastPoseVersion;
  // Steps do not update static boxes, so a moved one is updated here; during Rebuild the object
  // has not joined yet, and adding it does this.
  if (m_inWorld) m_world.UpdateBounds(*m_object);
}

// Does nothing for a body part or an object already out, so callers need not check first.
void ColliderProxy::LeaveWorld() {
  if (!m_inWorld) return;
  m_world.Remove(*m_object);
  m_inWorld = false;
}

}  // namespace engine
