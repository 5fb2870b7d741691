#include "engine/desktop/shadow_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::desktop {

namespace {

// The stretch of the camera's view that gets shadows, in world units from the camera:
// out to where the fog has taken most of a surface (the game's fog is half at 1050).
constexpr float SHADOW_DISTANCE = 900.0f;
// How far towards the sun beyond the covered stretch casters are still caught.
constexpr float CASTER_REACH = 700.0f;
// The covered sphere's radius grows in steps so that the map's scale changes seldom.
constexpr float RADIUS_STEP = 16.0f;

}  // namespace

ShadowMap::ShadowMap(GlState& gl) : m_gl(gl) {
  glGenTextures(1, &m_texture);
  m_gl.BindTexture(0, m_texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SIZE, SIZE, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a comparing sampler blends four comparisons: soft edges for free.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m_framebuffer);
  m_gl.BindFramebuffer(m_framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  m_gl.BindFramebuffer(0);
}

ShadowMap::~ShadowMap() {
  for (const GLuint name : {m_framebuffer, m_texture}) m_gl.ForgetName(name);
  glDeleteFramebuffers(1, &m_framebuffer);
  glDeleteTextures(1, &m_texture);
}

void ShadowMap::Fit(const Camera& camera, const glm::vec3& toSun) {
  const glm::vec3 sun = glm::normalize(toSun);
  const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  m_lightView = glm::lookAt(glm::vec3(0.0f), -sun, up);
  // The covered stretch: the view's corners at the near plane and SHADOW_DISTANCE away.
  const glm::vec4 rect = camera.PixelRect();
  const float distance = std::min(SHADOW_DISTANCE, camera.FarClipPlane());
  std::array<glm::vec3, 8> corners{};
  for (int i = 0; i < 8; ++i) {
    const float x = rect.x + ((i & 1) != 0 ? rect.z : 0.0f), y = rect.y + ((i & 2) != 0 ? rect.w : 0.0f);
    corners[static_cast<std::size_t>(i)] =
        camera.ScreenToWorldPoint({x, y, (i & 4) != 0 ? distance : camera.NearClipPlane()});
  }
  glm::vec3 centre(0.0f);
  for (const glm::vec3& c : corners) centre += c / 8.0f;
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  m_radius = std::ceil(radius / RADIUS_STEP) * RADIUS_STEP;
  // In the light's view, the centre moves by whole texels only.
  const glm::vec3 light = glm::vec3(m_lightView * glm::vec4(centre, 1.0f));
  const float texel = 2.0f * m_radius / static_cast<float>(SIZE);
  m_centre = glm::vec2(std::floor(light.x / texel), std::floor(light.y / texel)) * texel;
  m_depth = light.z;
  m_floor = centre.y - m_radius;
  m_sunHeight = sun.y;
  // Looking along -z of the light's view: nearer the sun is larger z.
  const glm::mat4 projection =
      glm::ortho(m_centre.x - m_radius, m_centre.x + m_radius, m_centre.y - m_radius, m_centre.y + m_radius,
                 -(light.z + m_radius + CASTER_REACH), -(light.z - m_radius));
  m_lightViewProjection = projection * m_lightView;
}

glm::mat4 ShadowMap::TextureMatrix() const {
  const glm::mat4 toTexture =
      glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  return toTexture * m_lightViewProjection;
}

bool ShadowMap::Covers(const glm::vec3& centre, float radius) const {
  const glm::vec3 light = glm::vec3(m_lightView * glm::vec4(centre, 1.0f));
  if (std::abs(light.x - m_centre.x) >= m_radius + radius || std::abs(light.y - m_centre.y) >= m_radius + radius)
    return false;
  // Towards the sun beyond the covered sphere, the shadow must be long enough to reach
  // back into it: from the caster's top down along the sunlight to the covered floor.
  // Wholly on the far side of the stretch from the sun, it shadows nothing in it.
  if (light.z + radius < m_depth - m_radius) return false;
  const float beyond = light.z - radius - (m_depth + m_radius);
  if (beyond <= 0.0f) return true;
  return m_sunHeight > 0.0f && beyond <= (centre.y + radius - m_floor) / m_sunHeight;
}

void ShadowMap::BeginDrawing() {
  m_gl.BindFramebuffer(m_framebuffer);
  m_gl.Viewport({0, 0, SIZE, SIZE});
  m_gl.DepthMask(true);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::desktop
