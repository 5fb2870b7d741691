#pragma once
// The renderer's door to the GL context's state: the program, vertex array, textures,
// framebuffer and fixed-function settings as last set through it, so that setting one
// again asks GL nothing; and the frame's draws, counted as they are made. Everything
// that binds or switches during a frame goes through it. Forget() at the start of a
// frame, since other code (the tools' UI, screenshots, a new context) may have changed
// the context since.
#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/desktop/draw_stats.h"
#include "engine/desktop/gl.h"

namespace engine::desktop {

class GlState {
 public:
  // The switches it keeps; another capability is a programming error.
  static constexpr std::array<GLenum, 6> CAPABILITIES{GL_BLEND,        GL_CULL_FACE,    GL_DEPTH_TEST,
                                                      GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_POLYGON_OFFSET_FILL};
  // Texture units it binds 2D textures on: 0 and 1.
  static constexpr int TEXTURE_UNITS = 2;

  // From now on nothing is known: the next setting of each reaches GL.
  void Forget();
  // A GL object of this name is being deleted (GL may hand its name out again): every
  // binding that holds the name reads as unknown.
  void ForgetName(GLuint name);

  void UseProgram(GLuint program);
  void BindVertexArray(GLuint vertexArray);
  void BindArrayBuffer(GLuint buffer);
  void BindFramebuffer(GLuint framebuffer);
  void BindTexture(int unit, GLuint texture);
  // Throws std::invalid_argument for a capability not in CAPABILITIES.
  void Set(GLenum capability, bool enabled);
  void DepthMask(bool write);
  void DepthFunc(GLenum function);
  void CullFace(GLenum face);
  void FrontFace(GLenum winding);
  // Straight alpha over what is drawn, keeping the destination's alpha coverage.
  void AlphaBlending();
  void PolygonOffset(float factor, float units);
  void Viewport(const glm::ivec4& rect);
  void Scissor(const glm::ivec4& rect);
  void StencilFunc(GLenum function, GLint reference);
  void StencilReplace();

  // Draws that are counted in Stats().
  void DrawElements(GLsizei indices);
  void DrawArrays(GLint first, GLsizei vertices);

  // The draws since ResetStats.
  const DrawStats& Stats() const { return m_stats; }
  void ResetStats() { m_stats = {}; }

 private:
  struct StencilTest {
    GLenum function;
    GLint reference;
    bool operator==(const StencilTest&) const = default;
  };
  struct Offset {
    float factor;
    float units;
    bool operator==(const Offset&) const = default;
  };

  DrawStats m_stats;
  std::optional<GLuint> m_program;
  std::optional<GLuint> m_vertexArray;
  std::optional<GLuint> m_arrayBuffer;
  std::optional<GLuint> m_framebuffer;
  std::optional<int> m_activeUnit;
  std::array<std::optional<GLuint>, TEXTURE_UNITS> m_textures;
  std::array<std::optional<bool>, CAPABILITIES.size()> m_enabled;
  std::optional<bool> m_depthMask;
  std::optional<GLenum> m_depthFunc;
  std::optional<GLenum> m_cullFace;
  std::optional<GLenum> m_frontFace;
  std::optional<bool> m_alphaBlending;
  std::optional<Offset> m_polygonOffset;
  std::optional<glm::ivec4> m_viewport;
  std::optional<glm::ivec4> m_scissor;
  std::optional<StencilTest> m_stencilFunc;
  std::optional<bool> m_stencilReplace;
};

}  // namespace engine::desktop
