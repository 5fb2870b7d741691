#pragma once
// Draws the world through a camera: the sky (a gradient from the horizon to the
// camera's background colour, with the sun or the moon), then every mesh renderer lit
// by the camera's sun, a sky-and-ground ambient and the sun's shadow map, opaque
// surfaces first, then translucent ones from back to front, then the particles. Water
// is drawn on a fine grid that its swell lifts in the vertex shader, ripples and mirrors
// the sky; faceted surfaces shade each face by its own slope and catch the sun; distance
// fades every surface into the sky behind it.
#include "engine/desktop/gl_state.h"
#include "engine/desktop/mesh_cache.h"
#include "engine/desktop/particle_pass.h"
#include "engine/desktop/shader_program.h"
#include "engine/desktop/shadow_map.h"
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
  bool water = false;
  bool faceted = false;
  bool castsShadow = false;
  glm::vec3 centre{0.0f};  // of its world bounds
  float radius = 0.0f;     // of a sphere around its world bounds
  float viewDepth = 0.0f;
  std::size_t order = 0;  // in the renderers' list
};

class ScenePass {
 public:
  explicit ScenePass(GlState& gl);

  // The sun's shadow map for the camera; ends with target bound again. Before Draw.
  void DrawShadows(const Camera& camera, GLuint target);
  // Into the camera's viewport, which the caller has set.
  void Draw(const Camera& camera);
  // Lets go of this frame's meshes (keeping the lists' storage), so that between frames
  // the pass holds none and a mesh only its filter holds can be rebuilt in place.
  void EndFrame();

 private:
  void DrawSky(const Camera& camera);
  static void SetSkyUniforms(ShaderProgram& shader, const Camera& camera);

  GlState& m_gl;
  ShaderProgram m_meshShader;
  ShaderProgram m_skyShader;
  ShaderProgram m_depthShader;
  StreamGeometry m_skyQuad;
  std::shared_ptr<Mesh> m_waterGrid;
  MeshCache m_meshes;
  ShadowMap m_shadows;
  ParticlePass m_particles;
  // A mesh that casts a shadow, its winding on screen and its distance from the camera.
  struct Caster {
    const SceneDrawItem* item;
    GLenum frontFace;
    float distance;
  };
  // This frame's, kept for their storage.
  std::vector<SceneDrawItem> m_items;
  std::vector<Caster> m_casters;
};

}  // namespace engine::desktop
