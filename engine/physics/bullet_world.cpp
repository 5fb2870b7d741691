#include "engine/physics/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btQuickprof.h>

#include <algorithm>

#include "engine/core/list_room.h"

namespace engine {

namespace {

constexpr int SOLID_CONTACT_POOL = 128;  // manifolds, and collision algorithms, kept ready
constexpr int PAIRS_ROOM = 256;          // broadphase pairs the pair cache has tables for at once

// Trigger pairs get no contact manifolds: their manifolds would linger a step after
// the shapes part, and the trigger detector tests the shapes exactly instead.
void SolidPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->hasContactResponse() || !b->hasContactResponse()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Whether a body in the world is dynamic: without one, nothing is simulated.
bool AnyDynamic(const btAlignedObjectArray<btRigidBody*>& nonStaticBodies) {
  for (int i = 0; i < nonStaticBodies.size(); ++i)
    if (!nonStaticBodies[i]->isKinematicObject()) return true;
  return false;
}

// Bullet's sequential impulse solver, whose list of the bodies it solves can be given
// room ahead: each solve empties it and fills it again.
class ReservingSolver final : public btSequentialImpulseConstraintSolver {
 public:
  void Reserve(int bodies) { MakeRoom(m_tmpSolverBodyPool, bodies); }
};

// Bullet's dynamics world, less the step proper while no body in it is dynamic.
// Kinematic bodies keep their velocities (taken from their poses before the step), and
// the step would only gather contact points between kinematic and static objects,
// which no solver and no game code reads: trigger pairs come from the bounding boxes
// and the exact tests after the step. While nothing is simulated, nothing reads a
// kinematic body's velocity in the step either, so each step notes the body's move
// and the velocity is worked out from it only when asked for (BulletWorld::Velocities).
//
// Its bounding boxes are updated, before the step's pairs and after it, for the
// objects that can move only: a static object's box is brought up to date where it is
// placed, so a level's still triggers and walls cost the step nothing of their own.
class SimulationWorld final : public btDiscreteDynamicsWorld {
 public:
  SimulationWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration, const std::vector<btCollisionObject*>& moving,
                  std::vector<KinematicMove>& moves)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_moving(moving), m_moves(moves) {}

  // One step of timeStep (no sub-step count: Bullet then takes exactly one step of
  // that length). Without a dynamic body, Bullet's step would only note the
  // kinematic moves, apply no gravity, simulate nothing, move no motion state and
  // clear the forces: that is all this does then.
  void Step(btScalar timeStep) {
    if (AnyDynamic(m_nonStaticRigidBodies)) {
      stepSimulation(timeStep, 0);
      return;
    }
    if (!btFuzzyZero(timeStep)) saveKinematicState(timeStep);
    clearForces();
  }

  void Reserve(int count) {
    const int objects = m_collisionObjects.size() + count;
    MakeRoom(m_collisionObjects, objects);
    MakeRoom(m_nonStaticRigidBodies, m_nonStaticRigidBodies.size() + count);
    // Each step first sizes the island finder to the objects in the world, and reads
    // it in that step only: sized ahead, it keeps the room.
    btUnionFind& islands = getSimulationIslandManager()->getUnionFind();
    if (islands.getNumElements() < objects) islands.allocate(std::max(objects, 2 * islands.getNumElements()));
  }

  void updateAabbs() override {
    for (btCollisionObject* object : m_moving)
      if (object->isActive()) updateSingleAabb(object);
  }

 protected:
  // Bullet's own, over the objects that can move only, and with the velocities of the
  // step's kinematic moves left to be worked out while no body is dynamic.
  void saveKinematicState(btScalar timeStep) override {
    m_moves.clear();
    const bool simulated = AnyDynamic(m_nonStaticRigidBodies);
    for (btCollisionObject* object : m_moving) {
      btRigidBody* body = btRigidBody::upcast(object);
      if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
      if (simulated || timeStep == btScalar(0)) {
        body->saveKinematicState(timeStep);
        continue;
      }
      m_moves.push_back({body, body->getInterpolationWorldTransform(), body->getWorldTransform(), timeStep});
      body->setInterpolationWorldTransform(body->getWorldTransform());
    }
  }

 private:
  const std::vector<btCollisionObject*>& m_moving;
  std::vector<KinematicMove>& m_moves;
};

// Bullet's built-in profiler (compiled into the distribution's library) reads the clock
// and keeps a tree of timings around every stage of every step; nothing reads them.
void NoProfileZoneEntered(const char*) {}
void NoProfileZoneLeft() {}

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms,
// some 4 MB cleared when the world is made: a fifth of a headless start. Only solid
// pairs get either (trigger pairs are tested exactly instead), and a game has a
// handful of those at once; past the pool Bullet takes memory from the heap.
btDefaultCollisionConstructionInfo PoolsForSolidContacts() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = SOLID_CONTACT_POOL;
  info.m_defaultMaxCollisionAlgorithmPoolSize = SOLID_CONTACT_POOL;
  return info;
}

// Bullet's collision dispatcher, with room in its list of manifolds for the pool's.
class ReservingDispatcher final : public btCollisionDispatcher {
 public:
  explicit ReservingDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    m_manifoldsPtr.reserve(SOLID_CONTACT_POOL);
  }
};

// A pair cache whose tables have room for room pairs: it grows them as pairs are added
// and never shrinks them, so pairs of stand-in proxies are added and removed again.
// It is left empty, as made; only its tables' size differs, which decides where a pair
// is looked up, not the order of the pairs.
std::unique_ptr<btHashedOverlappingPairCache> PairCacheWithRoom(int room, btDispatcher& dispatcher) {
  auto pairs = std::make_unique<btHashedOverlappingPairCache>();
  const btVector3 origin(0, 0, 0);
  std::vector<btBroadphaseProxy> standIns(static_cast<std::size_t>(room) + 1,
                                          btBroadphaseProxy(origin, origin, nullptr, -1, -1));
  for (std::size_t i = 0; i < standIns.size(); ++i) standIns[i].m_uniqueId = static_cast<int>(i) + 1;
  btBroadphaseProxy& first = standIns.front();
  for (std::size_t i = 1; i < standIns.size(); ++i) pairs->addOverlappingPair(&first, &standIns[i]);
  for (std::size_t i = 1; i < standIns.size(); ++i) pairs->removeOverlappingPair(&first, &standIns[i], &dispatcher);
  return pairs;
}

}  // namespace

BulletWorld::BulletWorld()
    : m_configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolsForSolidContacts())),
      m_dispatcher(std::make_unique<ReservingDispatcher>(m_configuration.get())),
      m_pairs(PairCacheWithRoom(PAIRS_ROOM, *m_dispatcher)),
      m_broadphase(std::make_unique<btDbvtBroadphase>(m_pairs.get())),
      m_solver(std::make_unique<ReservingSolver>()),
      m_world(std::make_unique<SimulationWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                m_configuration.get(), m_moving, m_moves)) {
  btSetCustomEnterProfileZoneFunc(NoProfileZoneEntered);
  btSetCustomLeaveProfileZoneFunc(NoProfileZoneLeft);
  m_dispatcher->setNearCallback(SolidPairsOnly);
  // Bounding boxes follow the moving objects only; a static object that is placed
  // elsewhere has its box brought up to date by UpdateBounds.
  m_world->setForceUpdateAllAabbs(false);
  // Each tree's pair search sets its stack to this size when first used; made now, it
  // is no allocation in the first step that moves something.
  for (btDbvt& tree : m_broadphase->m_sets) tree.m_stkStack.reserve(btDbvt::DOUBLE_STACKSIZE);
  m_world->setGravity(btVector3(0, -9.81f, 0));
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::Add(btCollisionObject& object, CollisionFilter filter) {
  AddWaiting();
  m_world->addCollisionObject(&object, filter.group, filter.mask);
  if (!object.isStaticObject()) m_moving.push_back(&object);
}

void BulletWorld::Add(btRigidBody& body, CollisionFilter filter) {
  AddWaiting();
  m_world->addRigidBody(&body, filter.group, filter.mask);
  m_moving.push_back(&body);
}

void BulletWorld::AddShapeless(btRigidBody& body, CollisionFilter filter) {
  AddWaiting();
  m_waiting = Waiting{&body, filter};
}

void BulletWorld::AddWaiting() {
  if (!m_waiting) return;
  const Waiting waiting = *m_waiting;
  m_waiting.reset();
  m_world->addRigidBody(waiting.body, waiting.filter.group, waiting.filter.mask);
  m_moving.push_back(waiting.body);
}

void BulletWorld::Remove(btCollisionObject& object) {
  // The body waiting to join, leaving before anything else happened, never joins.
  if (m_waiting && m_waiting->body == &object) {
    m_waiting.reset();
    return;
  }
  AddWaiting();
  std::erase(m_moving, &object);
  std::erase_if(m_moves, [&object](const KinematicMove& move) { return move.body == &object; });
  if (btRigidBody* body = btRigidBody::upcast(&object))
    m_world->removeRigidBody(body);
  else
    m_world->removeCollisionObject(&object);
}

void BulletWorld::Reserve(int count) {
  static_cast<SimulationWorld&>(*m_world).Reserve(count);
  // Every body in the world, and Bullet's one for the static side of a contact.
  static_cast<ReservingSolver&>(*m_solver).Reserve(m_world->getNumCollisionObjects() + count + 1);
  MakeRoom(m_moving, m_moving.size() + static_cast<std::size_t>(count));
}

void BulletWorld::Step(float seconds) {
  AddWaiting();
  static_cast<SimulationWorld&>(*m_world).Step(seconds);
}

void BulletWorld::Velocities(btRigidBody& body) {
  const auto move = std::find_if(m_moves.begin(), m_moves.end(), [&body](const auto& m) { return m.body == &body; });
  if (move == m_moves.end()) return;
  // Bullet's own arithmetic, on the poses of the step: it sets the velocities from the
  // move, and the pose from before the step to the one after it, as the step did.
  const btTransform now = body.getWorldTransform();
  body.setInterpolationWorldTransform(move->from);
  body.setWorldTransform(move->to);
  body.saveKinematicState(move->seconds);
  body.setWorldTransform(now);
  m_moves.erase(move);
}

void BulletWorld::UpdateBounds(btCollisionObject& object) {
  AddWaiting();
  m_world->updateSingleAabb(&object);
}

void BulletWorld::RefreshPairs() {
  AddWaiting();
  m_world->updateAabbs();
  m_world->computeOverlappingPairs();
}

}  // namespace engine
