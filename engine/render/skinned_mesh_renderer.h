#pragma once
// A renderer that holds its own shared mesh (scene field "mesh") instead of reading a
// mesh filter. Bones and blending are not modelled: the mesh is shown as it stands.
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  static void DescribeFields(FieldBuilder<SkinnedMeshRenderer>& f) {
    DescribeRendererFields(f);
    f.Add("mesh", &SkinnedMeshRenderer::m_sharedMesh);
  }

  std::shared_ptr<Mesh> SharedMesh() const { return m_sharedMesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_sharedMesh = std::move(mesh); }

 protected:
  std::optional<Bounds> LocalBounds() const override;

 private:
  std::shared_ptr<Mesh> m_sharedMesh;
};

}  // namespace engine
