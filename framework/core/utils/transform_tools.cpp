#include "framework/core/utils/transform_tools.h"

#include "engine/core/world.h"

namespace Vesko::Core::Utils {

void TransformTools::RemoveAllChildren(engine::Transform& transform) {
  engine::World& world = engine::World::Get();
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

}  // namespace Vesko::Core::Utils
