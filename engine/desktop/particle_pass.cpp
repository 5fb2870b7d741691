/*
 * Turns particles into camera-facing quads on the CPU and draws them all with one call. Draw walks
 * the render registry for bursts, asks each for its particles at the current time and fills
 * m_floats anew. Begin must come first: it puts the shader in use so that the caller can set the
 * sky's uniforms, and Draw then sets the camera's on the same program.
 */
#include "engine/desktop/particle_pass.h"

#include <array>
#include <string>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_registry.h"

namespace engine::desktop {

namespace {

const char* const PARTICLE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A sprite is solid out to 0.55 of its half width and fades to nothing at 1.0; the quad's corners,
// at about 1.41, are discarded.
const char* const PARTICLE_FRAGMENT = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
  float disc = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
  if (disc <= 0.0) discard;
  vec3 toEye = uEye - vWorld;
  float distance = length(toEye);
  vec3 color = mix(vColor.rgb, SkyAlong(-toEye / max(distance, 0.0001)), FogAt(distance));
  fragColor = vec4(color, vColor.a * disc);
}
)";

}  // namespace

// The sky's functions precede the fragment source that calls them. The sizes 3, 2 and 4 match the
// shader's attributes, nine floats a vertex.
ParticlePass::ParticlePass(GlState& gl, const std::string& skyColour)
    : m_gl(gl),
      m_shader("particles", PARTICLE_VERTEX, (skyColour + PARTICLE_FRAGMENT).c_str()),
      m_quads(gl, {3, 2, 4}) {}

ShaderProgram& ParticlePass::Begin() {
  m_shader.Use(m_gl);
  return m_shader;
}

void ParticlePass::Draw(const Camera& camera) {
  m_floats.clear();
  const double now = Time::Now();
  const Transform& eye = camera.GetTransform();
  const glm::vec3 right = eye.Rotation() * glm::vec3(1, 0, 0), up = eye.Rotation() * glm::vec3(0, 1, 0);
  static constexpr std::array<glm::vec2, 6> CORNERS{{{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}};
  for (Renderer* renderer : RenderRegistry::Current().Renderers()) {
    const auto* burst = dynamic_cast<const ParticleBurst*>(renderer);
    if (!burst) continue;
    for (int i = 0; i < burst->Count(); ++i) {
      const std::optional<Particle> particle = burst->At(i, now);
      if (!particle || particle->color.a <= 0.0f) continue;
      for (const glm::vec2& corner : CORNERS) {
        // Size is the full width: a particle of size 2 reaches 1 unit to each side.
        const glm::vec3 p = particle->position + (right * corner.x + up * corner.y) * (particle->size * 0.5f);
        m_floats.insert(m_floats.end(), {p.x, p.y, p.z, corner.x, corner.y, particle->color.r, particle->color.g,
                                         particle->color.b, particle->color.a});
      }
    }
  }
  if (m_floats.empty()) return;
  m_shader.Set("uViewProjection", camera.ProjectionMatrix() * camera.ViewMatrix());
  m_shader.Set("uEye", eye.Position());
  m_gl.Set(GL_DEPTH_TEST, true);
  m_gl.DepthFunc(GL_LESS);
  m_gl.Set(GL_BLEND, true);
  m_gl.AlphaBlending();
  // Without depth writes, overlapping sprites blend in gathering order instead of cutting pieces
  // out of one another.
  m_gl.DepthMask(false);
  m_gl.Set(GL_CULL_FACE, false);
  m_quads.DrawTriangles(m_floats);
}

}  // namespace engine::desktop
