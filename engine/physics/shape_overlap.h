#pragma once
// Exact overlap of two placed convex shapes, for trigger contacts: enter and leave must
// follow the shapes themselves, step by step, however large one of them is.
#include <btBulletDynamicsCommon.h>

namespace engine {

// True when the two objects' shapes share interior points (touching is not enough).
// Both shapes must be convex; neither object needs to be in a world.
bool ShapesOverlap(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace engine
