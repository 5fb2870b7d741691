#pragma once
// The physics world of an engine. Each fixed step it
//  1. follows the colliders' data and transforms (static colliders and kinematic
//     bodies take their transform's pose; so does a dynamic body moved by other code);
//     static colliders are looked at only in a step after a watched transform or a
//     collider's settings changed, those on bodies after a body, a collider's settings
//     or a scale changed,
//  2. steps the simulation once by Time::FixedDeltaTime(),
//  3. writes the dynamic bodies' poses back to their transforms,
//  4. finds the overlapping trigger pairs exactly and notifies both objects of every
//     pair that began (OnTriggerEnter) or ended (OnTriggerLeave), leaves first.
//
// A pair ends silently when one of its colliders stops being simulated (disabled,
// object deactivated or destroyed): neither side hears a leave, and a collider that
// comes back inside a trigger enters again on the next step. Objects created inside
// a callback take part from the next step.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/physics/trigger_dispatch.h"
#include "engine/physics/trigger_pairs.h"

namespace engine {

class BodyProxy;
class BulletWorld;
class Collider;
class ColliderProxy;
class Rigidbody;
class SceneObject;
class TriggerDetector;

class PhysicsSystem final : public System {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The running engine's physics; std::logic_error when there is none.
  static PhysicsSystem& Current();

  void FixedStep() override;

  // World gravity, (0, -9.81, 0) at first.
  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  // The colliders in a trigger pair with this one since the last step.
  std::vector<Ref<Collider>> TriggerContacts(const Collider& collider) const;
  std::size_t TriggerPairCount() const { return m_pairs.Current().size(); }

  // For the components' enable and disable hooks.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& rigidbody);
  void Remove(Rigidbody& rigidbody);
  // The Rigidbody's settings changed.
  void Reconfigure(Rigidbody& rigidbody);
  // For the components of a copy built ahead of use: makes their proxies (kept on the
  // component until Add takes them) and room for them in the lists they then enter.
  void Prepare(Collider& collider);
  void Prepare(Rigidbody& rigidbody);

 private:
  BodyProxy* BodyOf(const SceneObject& owner) const;
  ColliderProxy& ColliderById(std::uint64_t id) const;
  // Room in every list for the proxies prepared since the last step.
  void ReserveForPrepared();
  void Refresh(ColliderProxy& proxy);
  // Step 1 for the colliders: those on bodies every step, the static ones when what
  // they follow may have changed.
  void FollowColliders();
  // Fills m_events with the changes, leaves first.
  void Snapshot(const TriggerPairSet::Changes& changes);
  bool StillValid(const TriggerEvent& event) const;

  std::unique_ptr<BulletWorld> m_world;
  std::unique_ptr<TriggerDetector> m_detector;
  TriggerPairSet m_pairs;
  std::vector<TriggerEvent> m_events;  // the step's notifications, kept for their storage
  TriggerDispatch m_dispatch;
  std::vector<std::unique_ptr<ColliderProxy>> m_colliders;  // in order of arrival
  std::vector<ColliderProxy*> m_bodyColliders;              // those on a body, in the same order
  bool m_collidersChanged = true;                           // m_bodyColliders is to be made again
  // Transform::LastWatchedChange and Collider::SettingsChanges when the static colliders
  // were last followed.
  std::uint64_t m_staticsFollowedAt = 0;
  std::uint64_t m_staticSettingsFollowed = 0;
  // Transform::LastScaleChange when the colliders on bodies were last followed.
  std::uint64_t m_bodyScalesFollowed = 0;
  std::vector<std::unique_ptr<BodyProxy>> m_bodies;
  std::size_t m_preparedSinceStep = 0;
  // By collider instance id, sorted: ids rise, so a collider joining mostly goes last,
  // and the list keeps its storage.
  std::vector<std::pair<std::uint64_t, ColliderProxy*>> m_colliderById;
};

}  // namespace engine
