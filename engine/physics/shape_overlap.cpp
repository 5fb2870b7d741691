#include "engine/physics/shape_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>

namespace engine {

namespace {

// ---- boxes: separating axes, in double precision ------------------------------------

struct Box {
  glm::dvec3 centre;
  std::array<glm::dvec3, 3> axes;
  glm::dvec3 half;
};

Box BoxOf(const btBoxShape& shape, const btTransform& pose) {
  const btMatrix3x3& basis = pose.getBasis();
  const btVector3 half = shape.getHalfExtentsWithMargin();
  Box box{{pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z()}, {}, {half.x(), half.y(), half.z()}};
  for (int i = 0; i < 3; ++i) {
    const btVector3 axis = basis.getColumn(i);
    box.axes[static_cast<std::size_t>(i)] = {axis.x(), axis.y(), axis.z()};
  }
  return box;
}

// Half the extent of a box along a direction.
double Radius(const Box& box, const glm::dvec3& direction) {
  double r = 0.0;
  for (std::size_t i = 0; i < 3; ++i)
    r += box.half[static_cast<glm::length_t>(i)] * std::abs(glm::dot(box.axes[i], direction));
  return r;
}

// Two boxes overlap unless some axis separates them: a face normal of either, or the
// cross product of an edge of each. Parallel edges give no axis of their own.
bool BoxesOverlap(const Box& a, const Box& b) {
  const glm::dvec3 between = b.centre - a.centre;
  auto separates = [&](const glm::dvec3& axis) {
    const double length = glm::length(axis);
    if (length < 1e-9) return false;
    const glm::dvec3 unit = axis / length;
    return std::abs(glm::dot(between, unit)) >= Radius(a, unit) + Radius(b, unit);
  };
  for (const glm::dvec3& axis : a.axes)
    if (separates(axis)) return false;
  for (const glm::dvec3& axis : b.axes)
    if (separates(axis)) return false;
  for (const glm::dvec3& edgeA : a.axes)
    for (const glm::dvec3& edgeB : b.axes)
      if (separates(glm::cross(edgeA, edgeB))) return false;
  return true;
}

// ---- other convex pairs: GJK on well-conditioned input ------------------------------

// GJK loses its accuracy when one shape is far larger than the other (a sea of 4000
// units around a plane of 6): a box is cut down to the part of it that can meet the
// other shape, the other shape's bounds seen in the box's own frame. The cut box is
// still a box with the same pose, so the answer does not change.
struct Placed {
  const btConvexShape* shape;
  btTransform pose;
};

Placed CutBox(const btBoxShape& box, const btTransform& pose, const btCollisionShape& other,
              const btTransform& otherPose, btBoxShape& storage) {
  btVector3 low, high;
  other.getAabb(pose.inverse() * otherPose, low, high);
  const btVector3 half = box.getHalfExtentsWithMargin();
  btVector3 cutLow = low, cutHigh = high;
  cutLow.setMax(-half);
  cutHigh.setMin(half);
  for (int i = 0; i < 3; ++i)
    if (cutLow[i] >= cutHigh[i]) return {nullptr, pose};  // the bounds miss the box
  const btVector3 cutHalf = (cutHigh - cutLow) * 0.5f;
  storage = btBoxShape(cutHalf);
  // The rounding margin sits inside the outline and must stay smaller than the box.
  storage.setMargin(std::min(box.getMargin(), cutHalf[cutHalf.minAxis()] * 0.1f));
  btTransform cutPose = pose;
  cutPose.setOrigin(pose * ((cutLow + cutHigh) * 0.5f));
  return {&storage, cutPose};
}

bool ConvexOverlap(Placed a, Placed b) {
  // Far from the world's origin, float positions carry large rounding: work in a frame
  // centred between the two shapes.
  btTransform centre = btTransform::getIdentity();
  centre.setOrigin(-(a.pose.getOrigin() + b.pose.getOrigin()) * 0.5f);
  a.pose = centre * a.pose;
  b.pose = centre * b.pose;
  btGjkEpaSolver2::sResults result;
  const btVector3 guess = b.pose.getOrigin() - a.pose.getOrigin();
  // The shapes are their cores grown by their margins: they overlap when the cores
  // come closer than the two margins.
  if (btGjkEpaSolver2::Distance(a.shape, a.pose, b.shape, b.pose, guess, result))
    return result.distance < a.shape->getMargin() + b.shape->getMargin();
  // Inside, or GJK found no answer for two shapes whose bounds overlap.
  return true;
}

const btBoxShape* AsBox(const btCollisionShape& shape) {
  return shape.getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(&shape) : nullptr;
}

}  // namespace

bool ShapesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
  const btCollisionShape& shapeA = *a.getCollisionShape();
  const btCollisionShape& shapeB = *b.getCollisionShape();
  const btTransform& poseA = a.getWorldTransform();
  const btTransform& poseB = b.getWorldTransform();
  const btBoxShape* boxA = AsBox(shapeA);
  const btBoxShape* boxB = AsBox(shapeB);
  if (boxA && boxB) return BoxesOverlap(BoxOf(*boxA, poseA), BoxOf(*boxB, poseB));

  btBoxShape cutStorage(btVector3(1, 1, 1));
  Placed placedA{static_cast<const btConvexShape*>(&shapeA), poseA};
  Placed placedB{static_cast<const btConvexShape*>(&shapeB), poseB};
  if (boxA) placedA = CutBox(*boxA, poseA, shapeB, poseB, cutStorage);
  if (boxB) placedB = CutBox(*boxB, poseB, shapeA, poseA, cutStorage);
  if (!placedA.shape || !placedB.shape) return false;
  return ConvexOverlap(placedA, placedB);
}

}  // namespace engine
