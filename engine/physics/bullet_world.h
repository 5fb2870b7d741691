#pragma once
// The Bullet objects behind the physics system: one discrete dynamics world stepped
// with a single fixed sub-step, which leaves out the simulation while no body in it is
// dynamic. Its dispatcher computes contacts between solid objects only; trigger pairs
// are confirmed by the trigger detector. Bounding boxes are brought up to date for the
// objects that move only: a static object's box changes when it is placed (UpdateBounds).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/collision_filter.h"

namespace engine {

// A kinematic body's move in the last step, whose velocities are yet to be worked out.
struct KinematicMove {
  btRigidBody* body = nullptr;
  btTransform from;  // the pose before the step
  btTransform to;    // the pose of the step
  btScalar seconds = 0;
};

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  btDiscreteDynamicsWorld& Dynamics() { return *m_world; }

  void Add(btCollisionObject& object, CollisionFilter filter);
  void Add(btRigidBody& body, CollisionFilter filter);
  // A body without a shape yet, which mostly gets its first solid collider at once:
  // it joins before anything else changes the world (an add, a removal, a placement,
  // a step), unless it leaves again first to join with its shape, so that a body made
  // with its colliders enters Bullet's broadphase once.
  void AddShapeless(btRigidBody& body, CollisionFilter filter);
  void Remove(btCollisionObject& object);
  // Room for count more objects in the world's lists, so that adding them grows none.
  void Reserve(int count);

  // One simulation step of exactly seconds.
  void Step(float seconds);
  // Brings a kinematic body's velocities up to its move in the last step: call before
  // reading them (a step with no dynamic body leaves them to be worked out).
  void Velocities(btRigidBody& body);
  // Brings the bounding box of an object in the world up to its pose; moving objects
  // have theirs updated by each step and by RefreshPairs.
  void UpdateBounds(btCollisionObject& object);
  // Brings bounding boxes and broadphase pairs (and so the triggers' candidate
  // lists) up to the poses set after the step.
  void RefreshPairs();
  // The broadphase's overlapping pairs, as RefreshPairs left them.
  const btBroadphasePairArray& Pairs() { return m_broadphase->getOverlappingPairCache()->getOverlappingPairArray(); }

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
  std::unique_ptr<btCollisionDispatcher> m_dispatcher;
  std::unique_ptr<btHashedOverlappingPairCache> m_pairs;  // the broadphase's, made ready first
  std::unique_ptr<btDbvtBroadphase> m_broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
  std::vector<btCollisionObject*> m_moving;  // the objects in the world that are not static
  std::vector<KinematicMove> m_moves;        // the last step's, velocities not yet worked out
  struct Waiting {
    btRigidBody* body;
    CollisionFilter filter;
  };
  std::optional<Waiting> m_waiting;  // the shapeless body yet to join
  void AddWaiting();
  std::unique_ptr<btDiscreteDynamicsWorld> m_world;
};

}  // namespace engine
