#pragma once
// Draws the particles of every enabled ParticleBurst as soft round sprites facing the
// camera, all of them in one draw, blended over the scene without writing depth and
// fading into the sky with distance like every surface.
#include <vector>

#include "engine/desktop/shader_program.h"
#include "engine/desktop/stream_geometry.h"
#include "engine/render/camera.h"

namespace engine::desktop {

class ParticlePass {
 public:
  // skyColour: the GLSL of SkyAlong and FogAt and their uniforms, which the caller sets.
  ParticlePass(GlState& gl, const std::string& skyColour);

  // The shader, in use, for the caller to set the sky's uniforms on; then Draw.
  ShaderProgram& Begin();
  // Into the camera's viewport, over what is drawn; depth is tested, not written.
  void Draw(const Camera& camera);

 private:
  GlState& m_gl;
  ShaderProgram m_shader;
  StreamGeometry m_quads;
  std::vector<float> m_floats;  // this frame's vertices, kept for their storage
};

}  // namespace engine::desktop
