/*
 * Looks up the filter's mesh anew on each call, so the bounds follow a swapped mesh; without a
 * mesh there are none.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_filter.h"

namespace engine {

std::shared_ptr<Mesh> MeshRenderer::DisplayedMesh() const {
  const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
  return filter ? filter->SharedMesh() : nullptr;
}

std::optional<Bounds> MeshRenderer::LocalBounds() const {
  const std::shared_ptr<Mesh> mesh = DisplayedMesh();
  if (!mesh) return std::nullopt;
  return mesh->GetBounds();
}

}  // namespace engine
