#pragma once
// The sun's depth picture of what stands near the camera: an orthographic view along
// the sunlight that covers the first stretch of the camera's view, snapped to whole
// texels so that shadows stay still while the camera moves.
#include <glm/glm.hpp>

#include "engine/desktop/gl_state.h"
#include "engine/render/camera.h"

namespace engine::desktop {

class ShadowMap {
 public:
  // Texels along each side of the square depth texture.
  static constexpr int SIZE = 2048;

  // Made and drawn through gl, which must outlive it.
  explicit ShadowMap(GlState& gl);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Fits the light's view to the camera for the sun's direction.
  void Fit(const Camera& camera, const glm::vec3& toSun);
  // World to the light's clip space.
  const glm::mat4& LightViewProjection() const { return m_lightViewProjection; }
  // World to texture coordinates and depth (0..1) of the map.
  glm::mat4 TextureMatrix() const;
  // Whether a sphere around a world point can cast into the map: it lies across the
  // map, and its shadow is long enough to reach the covered stretch.
  bool Covers(const glm::vec3& centre, float radius) const;

  // Draws into the map from now on: its framebuffer, its viewport, depth cleared.
  void BeginDrawing();
  GLuint Texture() const { return m_texture; }

 private:
  GlState& m_gl;
  GLuint m_texture = 0;
  GLuint m_framebuffer = 0;
  glm::mat4 m_lightView{1.0f};
  glm::mat4 m_lightViewProjection{1.0f};
  glm::vec2 m_centre{0.0f};  // in the light's view, x and y
  float m_depth = 0.0f;      // of the covered sphere's centre in the light's view
  float m_radius = 1.0f;
  float m_floor = 0.0f;      // the covered sphere's lowest world height
  float m_sunHeight = 1.0f;  // the unit sunlight's upward part
};

}  // namespace engine::desktop
