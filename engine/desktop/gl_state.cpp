/*
 * Filters the renderer's state changes before they reach OpenGL: each setter compares the wanted
 * value with the one it holds, and calls GL only when they differ or nothing is held. Changes made
 * by direct GL calls go unnoticed here, so Forget or ForgetName must be called before a later
 * setting relies on the held values. The draw methods use whatever is bound at that moment and add
 * their triangles to the counts.
 */
#include "engine/desktop/gl_state.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::desktop {

namespace {

// Whether wanted differs from what is held; holds it from now on.
template <class T>
bool Changes(std::optional<T>& held, const T& wanted) {
  // An empty optional equals no value, so the first setting after Forget gets through.
  if (held == wanted) return false;
  held = wanted;
  return true;
}

}  // namespace

void GlState::Forget() {
  // The assignment below empties all members, so the counts are carried across it.
  const DrawStats stats = m_stats;
  *this = {};
  m_stats = stats;
}

void GlState::ForgetName(GLuint name) {
  // Names are compared across kinds of object, though GL numbers each kind apart: deleting buffer
  // 3 also forgets a held texture 3, which costs one repeated bind.
  for (std::optional<GLuint>* binding : {&m_program, &m_vertexArray, &m_arrayBuffer, &m_framebuffer})
    if (*binding == name) binding->reset();
  for (std::optional<GLuint>& texture : m_textures)
    if (texture == name) texture.reset();
}

void GlState::UseProgram(GLuint program) {
  if (Changes(m_program, program)) glUseProgram(program);
}

void GlState::BindVertexArray(GLuint vertexArray) {
  if (Changes(m_vertexArray, vertexArray)) glBindVertexArray(vertexArray);
}

void GlState::BindArrayBuffer(GLuint buffer) {
  if (Changes(m_arrayBuffer, buffer)) glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GlState::BindFramebuffer(GLuint framebuffer) {
  if (Changes(m_framebuffer, framebuffer)) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GlState::BindTexture(int unit, GLuint texture) {
  if (unit < 0 || unit >= TEXTURE_UNITS) throw std::invalid_argument("texture unit " + std::to_string(unit));
  if (!Changes(m_textures[static_cast<std::size_t>(unit)], texture)) return;
  // glBindTexture acts on the active unit, so the switch has to come first.
  if (Changes(m_activeUnit, unit)) glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GlState::Set(GLenum capability, bool enabled) {
  const auto* found = std::find(CAPABILITIES.begin(), CAPABILITIES.end(), capability);
  if (found == CAPABILITIES.end()) throw std::invalid_argument("GL capability " + std::to_string(capability));
  // A capability's place in CAPABILITIES is also its place in m_enabled.
  if (!Changes(m_enabled[static_cast<std::size_t>(found - CAPABILITIES.begin())], enabled)) return;
  enabled ? glEnable(capability) : glDisable(capability);
}

void GlState::DepthMask(bool write) {
  if (Changes(m_depthMask, write)) glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlState::DepthFunc(GLenum function) {
  if (Changes(m_depthFunc, function)) glDepthFunc(function);
}

void GlState::CullFace(GLenum face) {
  if (Changes(m_cullFace, face)) glCullFace(face);
}

void GlState::FrontFace(GLenum winding) {
  if (Changes(m_frontFace, winding)) glFrontFace(winding);
}

void GlState::AlphaBlending() {
  // Alpha adds up as coverage: 0.5 drawn over 0.5 leaves 0.5 + 0.5 * 0.5 = 0.75.
  if (Changes(m_alphaBlending, true))
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlState::PolygonOffset(float factor, float units) {
  if (Changes(m_polygonOffset, Offset{factor, units})) glPolygonOffset(factor, units);
}

void GlState::Viewport(const glm::ivec4& rect) {
  if (Changes(m_viewport, rect)) glViewport(rect.x, rect.y, rect.z, rect.w);
}

void GlState::Scissor(const glm::ivec4& rect) {
  if (Changes(m_scissor, rect)) glScissor(rect.x, rect.y, rect.z, rect.w);
}

void GlState::StencilFunc(GLenum function, GLint reference) {
  if (Changes(m_stencilFunc, StencilTest{function, reference})) glStencilFunc(function, reference, 0xFF);
}

void GlState::StencilReplace() {
  if (Changes(m_stencilReplace, true)) glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void GlState::DrawElements(GLsizei indices) {
  if (indices <= 0) return;
  // The null pointer means offset 0 in the index buffer of the bound vertex array, which the
  // caller binds first.
  glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr);
  m_stats.Count(indices / 3);
}

void GlState::DrawArrays(GLint first, GLsizei vertices) {
  if (vertices <= 0) return;
  glDrawArrays(GL_TRIANGLES, first, vertices);
  m_stats.Count(vertices / 3);
}

}  // namespace engine::desktop
