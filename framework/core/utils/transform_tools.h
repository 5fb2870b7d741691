#pragma once
// Operations on transforms: removing all children, fitting an object into a border.
#include "engine/core/transform.h"

namespace Vesko::Core::Utils {

class TransformTools {
 public:
  TransformTools() = delete;

  // Removes every child, the last first. A live child is deactivated at once and
  // destroyed at the end of the frame (it stays attached until then); a child that is
  // not live (an object still being built, a template) is destroyed at once.
  static void RemoveAllChildren(engine::Transform& transform);
};

}  // namespace Vesko::Core::Utils
