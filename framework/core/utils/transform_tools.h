#pragma once
// Operations on transforms: removing all children, fitting an object into a border.
#include "engine/core/transform.h"
#include "engine/render/bounds.h"

namespace Vesko::Core::Utils {

class TransformTools {
 public:
  TransformTools() = delete;

  // Removes every child, the last first. A live child is deactivated at once and
  // destroyed at the end of the frame (it stays attached until then); a child that is
  // not live (an object still being built, a template) is destroyed at once.
  static void RemoveAllChildren(engine::Transform& transform);

  // The largest uniform scale at which a box of objectBounds' size fits within a box of
  // borderBounds' size (centres play no part): the smallest per-axis ratio of the sizes.
  // An axis on which the object has no size gives an infinite ratio (not a number when
  // the border has none either).
  static float Calculate3DObjectScale(const engine::Bounds& objectBounds, const engine::Bounds& borderBounds);
};

}  // namespace Vesko::Core::Utils
