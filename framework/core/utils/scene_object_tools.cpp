/*
 * Merges the boxes of a tree's renderers into one world-space box. GetSceneObjectBounds skips
 * renderers for which ShownMesh finds nothing, and refreshes each mesh's bounds before it reads
 * the renderer's box. Boxes without a size, as judged by HasSize, are left out of the merge.
 */
#include "framework/core/utils/scene_object_tools.h"

#include <memory>

#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace Vesko::Core::Utils {

namespace {

bool HasSize(const engine::Bounds& bounds) {
  const glm::vec3 size = bounds.Size();
  // The squared diagonal is tested, so a flat box still counts: size (2, 0, 2) gives 8.
  return glm::dot(size, size) > 0.0f;
}

// The mesh the renderer's object shows: its filter's (the object's own on a live
// object), else a skinned renderer's shared mesh, else none.
std::shared_ptr<engine::Mesh> ShownMesh(const engine::SceneObject& object) {
  if (auto filter = object.GetComponent<engine::MeshFilter>()) {
    auto mesh = object.IsLive() ? filter->GetMesh() : filter->SharedMesh();
    if (mesh) return mesh;
  }
  if (auto skinned = object.GetComponent<engine::SkinnedMeshRenderer>()) return skinned->SharedMesh();
  return nullptr;
}

}  // namespace

engine::Bounds SceneObjectTools::GetSceneObjectBounds(const engine::SceneObject& sceneObject) {
  engine::Bounds result;
  for (const auto& renderer : sceneObject.GetComponentsInChildren<engine::Renderer>()) {
    const std::shared_ptr<engine::Mesh> mesh = ShownMesh(renderer->Owner());
    if (!mesh) continue;
    mesh->RecalculateBounds();
    const engine::Bounds box = renderer->GetBounds();
    if (!HasSize(box)) continue;
    // The first counted box replaces the empty starting one; encapsulating it instead would
    // stretch the result to the origin, so a box from 10 to 12 would become 0 to 12.
    if (!HasSize(result))
      result = box;
    else
      result.Encapsulate(box);
  }
  return engine::Bounds(result.center, glm::abs(result.Size()));
}

}  // namespace Vesko::Core::Utils
