#include "engine/physics/physics_system.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/list_room.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_detector.h"
#include "engine/physics/trigger_dispatch.h"

namespace engine {

PhysicsSystem::PhysicsSystem()
    : m_world(std::make_unique<BulletWorld>()), m_detector(std::make_unique<TriggerDetector>()) {
  m_events.reserve(TRIGGER_PAIRS_ROOM);
  m_bodyColliders.reserve(TRIGGER_PAIRS_ROOM);
}

PhysicsSystem::~PhysicsSystem() {
  // The components may be gone already (the engine frees its objects first); the
  // proxies only take their Bullet objects out of the world.
  m_colliders.clear();
  m_bodies.clear();
}

PhysicsSystem& PhysicsSystem::Current() { return Engine::Current().Physics(); }

glm::vec3 PhysicsSystem::Gravity() const { return FromBullet(m_world->Dynamics().getGravity()); }

void PhysicsSystem::SetGravity(const glm::vec3& gravity) { m_world->Dynamics().setGravity(ToBullet(gravity)); }

// ---- registration -------------------------------------------------------------

BodyProxy* PhysicsSystem::BodyOf(const SceneObject& owner) const {
  for (const auto& body : m_bodies)
    if (&body->Owner() == &owner) return body.get();
  return nullptr;
}

void PhysicsSystem::Refresh(ColliderProxy& proxy) {
  // The proxy goes first, because the body builds its compound from the parts' current shapes and
  // offsets.
  if (proxy.Refresh() && proxy.Body()) proxy.Body()->Rebuild();
}

namespace {

// The place of id in the list by id.
template <class List>
auto PlaceOf(List& byId, std::uint64_t id) {
  return std::lower_bound(byId.begin(), byId.end(), id,
                          [](const auto& entry, std::uint64_t v) { return entry.first < v; });
}

}  // namespace

ColliderProxy& PhysicsSystem::ColliderById(std::uint64_t id) const {
  const auto found = PlaceOf(m_colliderById, id);
  if (found == m_colliderById.end() || found->first != id) throw std::out_of_range("no collider has this id");
  return *found->second;
}

void PhysicsSystem::Prepare(Collider& collider) {
  if (collider.m_ready || collider.m_proxy) return;
  collider.m_ready = std::make_unique<ColliderProxy>(collider, *m_world);
  collider.m_ready->Prepare();
  ReserveForPrepared();
}

void PhysicsSystem::Prepare(Rigidbody& rigidbody) {
  if (rigidbody.m_ready || rigidbody.m_proxy) return;
  rigidbody.m_ready = std::make_unique<BodyProxy>(rigidbody, *m_world);
  ReserveForPrepared();
}

void PhysicsSystem::ReserveForPrepared() {
  // Every proxy prepared since the last step may join at once: a collider or a body
  // each takes at most one place in every list.
  const std::size_t room = ++m_preparedSinceStep;
  MakeRoom(m_colliders, m_colliders.size() + room);
  MakeRoom(m_colliderById, m_colliderById.size() + room);
  MakeRoom(m_bodies, m_bodies.size() + room);
  MakeRoom(m_bodyColliders, m_bodyColliders.size() + room);
  m_world->Reserve(static_cast<int>(room));
  // Blocks for what the prepared proxies ask of Bullet when they join in play.
  ReserveBulletBlocks();
}

void PhysicsSystem::Add(Collider& collider) {
  if (collider.m_proxy) return;
  std::unique_ptr<ColliderProxy> owned =
      collider.m_ready ? std::move(collider.m_ready) : std::make_unique<ColliderProxy>(collider, *m_world);
  ColliderProxy& proxy = *owned;
  if (BodyProxy* body = BodyOf(collider.Owner())) {
    proxy.SetBody(body);
    body->AddPart(proxy);
  }
  collider.m_proxy = &proxy;
  m_colliderById.insert(PlaceOf(m_colliderById, proxy.Id()), {proxy.Id(), &proxy});
  m_colliders.push_back(std::move(owned));
  m_collidersChanged = true;
  Refresh(proxy);
}

void PhysicsSystem::Remove(Collider& collider) {
  ColliderProxy* proxy = collider.m_proxy;
  if (!proxy) return;
  collider.m_proxy = nullptr;
  m_pairs.Forget(proxy->Id());
  if (const auto found = PlaceOf(m_colliderById, proxy->Id());
      found != m_colliderById.end() && found->first == proxy->Id())
    m_colliderById.erase(found);
  BodyProxy* body = proxy->Body();
  const bool wasPart = proxy->CurrentRole() == ColliderProxy::Role::BodyPart;
  if (body) body->RemovePart(*proxy);
  // The body's compound shape holds its own reference to the part's shape, so a body
  // whose object is being destroyed keeps it until the body itself goes.
  std::erase_if(m_colliders, [proxy](const auto& owned) { return owned.get() == proxy; });
  m_collidersChanged = true;
  if (body && wasPart && !collider.Owner().IsBeingDestroyed()) body->Rebuild();
}

void PhysicsSystem::Add(Rigidbody& rigidbody) {
  if (rigidbody.m_proxy) return;
  if (BodyOf(rigidbody.Owner())) {
    Log::Error("an object takes one Rigidbody; this one takes no part in physics", &rigidbody);
    return;
  }
  std::unique_ptr<BodyProxy> owned =
      rigidbody.m_ready ? std::move(rigidbody.m_ready) : std::make_unique<BodyProxy>(rigidbody, *m_world);
  BodyProxy& body = *owned;
  body.Start();
  rigidbody.m_proxy = &body;
  m_bodies.push_back(std::move(owned));
  m_collidersChanged = true;
  for (const auto& proxy : m_colliders)
    if (&proxy->Owner() == &body.Owner()) {
      proxy->SetBody(&body);
      body.AddPart(*proxy);
      proxy->Refresh();
    }
  body.Rebuild();
}

void PhysicsSystem::Remove(Rigidbody& rigidbody) {
  BodyProxy* body = rigidbody.m_proxy;
  if (!body) return;
  rigidbody.m_proxy = nullptr;
  const std::vector<ColliderProxy*> parts = body->Parts();
  for (ColliderProxy* part : parts) part->SetBody(nullptr);
  std::erase_if(m_bodies, [body](const auto& owned) { return owned.get() == body; });
  m_collidersChanged = true;
  for (ColliderProxy* part : parts) part->Refresh();
}

void PhysicsSystem::Reconfigure(Rigidbody& rigidbody) {
  if (rigidbody.m_proxy) rigidbody.m_proxy->Rebuild();
}

// ---- the step -------------------------------------------------------------------

void PhysicsSystem::FollowColliders() {
  const bool bodiesChanged = m_collidersChanged;
  if (m_collidersChanged) {
    m_bodyColliders.clear();
    for (const auto& proxy : m_colliders)
      if (proxy->Body()) m_bodyColliders.push_back(proxy.get());
    m_collidersChanged = false;
  }
  const std::uint64_t watched = Transform::LastWatchedChange();
  const std::uint64_t settings = Collider::SettingsChanges();
  const std::uint64_t scales = Transform::LastScaleChange();
  if (watched == m_staticsFollowedAt && settings == m_staticSettingsFollowed) {
    // A collider on a body follows its settings, its world scale and its body only.
    if (bodiesChanged || scales != m_bodyScalesFollowed)
      for (ColliderProxy* proxy : m_bodyColliders) Refresh(*proxy);
    m_bodyScalesFollowed = scales;
    return;
  }
  m_bodyScalesFollowed = scales;
  m_staticsFollowedAt = watched;
  m_staticSettingsFollowed = settings;
  for (const auto& proxy : m_colliders) {
    Refresh(*proxy);
    if (!proxy->Body()) proxy->Place();
  }
}

void PhysicsSystem::FixedStep() {
  m_preparedSinceStep = 0;
  FollowColliders();
  for (const auto& body : m_bodies) body->TakePose();

  m_world->Step(Time::FixedDeltaTime());

  for (const auto& body : m_bodies) body->WritePose();
  // A body's triggers are in the world and need their bounds for the pairs; the parts
  // of its shape are placed by the trigger detector, only when a pair asks for one.
  for (ColliderProxy* proxy : m_bodyColliders)
    if (proxy->CurrentRole() != ColliderProxy::Role::BodyPart) proxy->Place();
  m_world->RefreshPairs();

  const TriggerPairSet::Changes& changes = m_pairs.Replace(m_detector->Find(m_world->Pairs()));
  if (changes.left.empty() && changes.entered.empty()) return;
  Snapshot(changes);
  m_dispatch.Deliver(m_events, [this](const TriggerEvent& event) { return StillValid(event); });
  m_events.clear();  // lets go of the colliders' handles until the next change
}

void PhysicsSystem::Snapshot(const TriggerPairSet::Changes& changes) {
  auto add = [&](TriggerEvent::Kind kind, const TriggerPair& pair) {
    Collider& first = ColliderById(pair.first).Source();
    Collider& second = ColliderById(pair.second).Source();
    m_events.push_back({kind, pair, first.Self<Collider>(), second.Self<Collider>()});
  };
  for (const TriggerPair& pair : changes.left) add(TriggerEvent::Kind::Leave, pair);
  for (const TriggerPair& pair : changes.entered) add(TriggerEvent::Kind::Enter, pair);
}

// Also drops an event when either collider no longer exists.
bool PhysicsSystem::StillValid(const TriggerEvent& event) const {
  const Collider* first = event.first.Get();
  const Collider* second = event.second.Get();
  if (!first || !second) return false;
  // An enter stands only while its pair does: a collider switched off meanwhile ended
  // it silently.
  return event.kind == TriggerEvent::Kind::Leave || m_pairs.Contains(event.pair);
}

std::vector<Ref<Collider>> PhysicsSystem::TriggerContacts(const Collider& collider) const {
  std::vector<Ref<Collider>> contacts;
  const std::uint64_t id = collider.InstanceId();
  for (const TriggerPair& pair : m_pairs.Current())
    if (pair.Involves(id)) {
      const std::uint64_t otherId = pair.first == id ? pair.second : pair.first;
      const auto it = PlaceOf(m_colliderById, otherId);
      if (it != m_colliderById.end() && it->first == otherId) contacts.push_back(it->second->Source().Self<Collider>());
    }
  return contacts;
}

}  // namespace engine
