#pragma once
// Operations on scene objects: the world-space box around what an object tree shows.
#include "engine/core/scene_object.h"
#include "engine/render/bounds.h"

namespace Vesko::Core::Utils {

class SceneObjectTools {
 public:
  SceneObjectTools() = delete;

  // The world-space axis-aligned box enclosing the meshes shown by the object and its
  // active descendants, with non-negative sizes. Each counted mesh's bounds are
  // recomputed from its vertices first. A renderer counts when its object (or a skinned
  // renderer there) has a mesh and its box has a size; with none, the result is a
  // zero-size box at the origin. On a live object the filter's own mesh is read, which
  // makes the object's private copy of a shared mesh as reading it always does.
  static engine::Bounds GetSceneObjectBounds(const engine::SceneObject& sceneObject);
};

}  // namespace Vesko::Core::Utils
