/*
 * Empties a transform of its children and works out the uniform scale that fits one box into
 * another; the two operations share no state.
 */
#include "framework/core/utils/transform_tools.h"

#include <cmath>

#include "engine/core/world.h"

namespace Vesko::Core::Utils {

void TransformTools::RemoveAllChildren(engine::Transform& transform) {
  engine::World& world = engine::World::Get();
  // Counting down keeps the indices still to be visited valid, whether a child leaves the list at
  // once or stays attached until the frame ends.
  for (std::size_t i = transform.ChildCount(); i > 0; --i) {
    engine::SceneObject& child = transform.Child(i - 1)->Owner();
    if (child.IsLive()) {
      child.SetActive(false);
      world.Destroy(child);
    } else {
      world.DestroyImmediate(child);
    }
  }
}

float TransformTools::Calculate3DObjectScale(const engine::Bounds& objectBounds, const engine::Bounds& borderBounds) {
  const glm::vec3 object = objectBounds.Size();
  const glm::vec3 border = borderBounds.Size();
  // An object of size 2, 4, 1 in a border of 4, 4, 4 has ratios 2, 1 and 4, so the result is 1.
  float scale = std::abs(border.x / object.x);
  for (int axis = 1; axis < 3; ++axis) {
    const float ratio = std::abs(border[axis] / object[axis]);
    if (ratio < scale) scale = ratio;
  }
  return scale;
}

}  // namespace Vesko::Core::Utils
