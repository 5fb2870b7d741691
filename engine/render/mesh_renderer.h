#pragma once
// Shows the mesh of the MeshFilter on the same object with its materials
// (scene field "materials"; the first material colours the whole mesh).
#include "engine/render/renderer.h"

namespace engine {

class Mesh;

class MeshRenderer : public Renderer {
 public:
  static void DescribeFields(FieldBuilder<MeshRenderer>& f) { DescribeRendererFields(f); }

  // The mesh to draw: the shown mesh of the filter on the same object, or nullptr.
  std::shared_ptr<Mesh> DisplayedMesh() const;

 protected:
  std::optional<Bounds> LocalBounds() const override;
};

}  // namespace engine
