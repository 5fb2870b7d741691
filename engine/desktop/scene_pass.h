#pragma once
// Draws the world through a camera: a sky gradient from the camera's background
// colour, then every mesh renderer lit by one directional light and an ambient term,
// opaque surfaces first, then translucent ones from back to front. Far surfaces fade
// into the sky's haze.
#include "engine/desktop/mesh_cache.h"
#include "engine/desktop/shader_program.h"
#include "engine/desktop/stream_geometry.h"
#include "engine/render/camera.h"

#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace engine::desktop {

// One mesh to draw, with what the pass needs to sort and shade it.
struct SceneDrawItem {
  std::shared_ptr<Mesh> mesh;
  glm::mat4 model;
  Color color;
  bool unlit = false;
  float viewDepth = 0.0f;
  std::size_t order = 0;  // in the renderers' list
};

class ScenePass {
 public:
  ScenePass();

  // Into the camera's viewport, which the caller has set.
  void Draw(const Camera& camera);

 private:
  void DrawSky(const Camera& camera);

  ShaderProgram m_meshShader;
  ShaderProgram m_skyShader;
  StreamGeometry m_skyQuad;
  MeshCache m_meshes;
  std::vector<SceneDrawItem> m_items;  // this frame's, kept for their storage
};

}  // namespace engine::desktop
