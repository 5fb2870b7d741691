#pragma once
// The Bullet objects behind the physics system: one discrete dynamics world stepped
// with a single fixed sub-step, which leaves out the simulation while no body in it is
// dynamic. Its dispatcher computes contacts between solid objects only; trigger pairs
// are confirmed by the trigger detector.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <memory>

#include "engine/physics/collision_filter.h"

namespace engine {

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  btDiscreteDynamicsWorld& Dynamics() { return *m_world; }

  void Add(btCollisionObject& object, CollisionFilter filter);
  void Add(btRigidBody& body, CollisionFilter filter);
  void Remove(btCollisionObject& object);

  // One simulation step of exactly seconds.
  void Step(float seconds);
  // Brings the bounding box of an object in the world up to its pose; moving objects
  // have theirs updated by each step and by RefreshPairs.
  void UpdateBounds(btCollisionObject& object);
  // Brings bounding boxes and broadphase pairs (and so the triggers' candidate
  // lists) up to the poses set after the step.
  void RefreshPairs();

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
  std::unique_ptr<btCollisionDispatcher> m_dispatcher;
  std::unique_ptr<btDbvtBroadphase> m_broadphase;
  std::unique_ptr<btGhostPairCallback> m_ghostPairs;
  std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
  std::unique_ptr<btDiscreteDynamicsWorld> m_world;
};

}  // namespace engine
