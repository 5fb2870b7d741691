#include "engine/desktop/line_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/transform.h"
#include "engine/render/render_registry.h"

namespace engine::desktop {

namespace {

const char* const LINE_VERTEX = R"(
layout(location = 0) in vec3 aPixel;
uniform vec2 uScreen;
void main() {
  gl_Position = vec4(aPixel.xy / uScreen * 2.0 - 1.0, aPixel.z, 1.0);
}
)";

const char* const LINE_FRAGMENT = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

constexpr int STENCIL_VALUES = 255;

Color LineColor(const LineRenderer& line) {
  Color color = line.GetColor();
  if (const auto material = line.SharedMaterial()) {
    const Color tint = material->GetColor();
    color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  }
  return color;
}

// Pixels covered by a world-space width at a distance in front of the camera.
float PixelsPerUnit(const Camera& camera, float distance) {
  const float viewportHeight = camera.PixelRect().w;
  if (camera.Orthographic()) return viewportHeight / (2.0f * camera.OrthographicSize());
  const float halfHeight = std::tan(glm::radians(camera.FieldOfView()) * 0.5f) * distance;
  return halfHeight > 0.0f ? viewportHeight / (2.0f * halfHeight) : 0.0f;
}

// A line in its object's space has its width there too: the object's scale applies.
float WorldWidth(const LineRenderer& line) {
  if (line.UseWorldSpace()) return line.Width();
  const glm::vec3 scale = glm::abs(line.GetTransform().LossyScale());
  return line.Width() * (scale.x + scale.y) * 0.5f;
}

void ProjectWorldLine(const LineRenderer& line, const Camera& camera, std::vector<LinePoint>& points,
                      float& meanDistance) {
  const glm::mat4 toWorld = line.UseWorldSpace() ? glm::mat4(1.0f) : line.GetTransform().LocalToWorld();
  const glm::mat4 clipFromWorld = camera.ProjectionMatrix() * camera.ViewMatrix();
  points.clear();
  meanDistance = 0.0f;
  for (const glm::vec3& p : line.Positions()) {
    const glm::vec3 world = toWorld * glm::vec4(p, 1.0f);
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // Points behind the near plane have no place on screen.
    if (screen.z < camera.NearClipPlane()) continue;
    const glm::vec4 clip = clipFromWorld * glm::vec4(world, 1.0f);
    points.push_back({glm::vec2(screen), clip.z / clip.w});
    meanDistance += screen.z;
  }
  if (!points.empty()) meanDistance /= static_cast<float>(points.size());
}

}  // namespace

LinePass::LinePass(DrawStats& stats) : m_shader("line", LINE_VERTEX, LINE_FRAGMENT), m_geometry(stats, {3}) {}

const Canvas* LinePass::CanvasOf(const LineRenderer& line) {
  if (line.UseWorldSpace()) return nullptr;
  for (const Transform* t = &line.GetTransform(); t; t = t->Parent())
    if (const Canvas* canvas = t->Owner().GetComponent<Canvas>().Get()) return canvas;
  return nullptr;
}

void LinePass::BeginFrame(int screenWidth, int screenHeight) {
  m_screen = {static_cast<float>(std::max(screenWidth, 1)), static_cast<float>(std::max(screenHeight, 1))};
  m_stencilValue = 0;
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
}

void LinePass::DrawBand(const Color& color) {
  const std::vector<glm::vec3>& triangles = m_triangles;
  if (triangles.empty()) return;
  // The band's triangles overlap at joins; the stencil lets each pixel take the line's
  // colour once, so translucent lines have no darker seams.
  if (++m_stencilValue > STENCIL_VALUES) {
    glClear(GL_STENCIL_BUFFER_BIT);
    m_stencilValue = 1;
  }
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, m_stencilValue, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  m_shader.Use();
  m_shader.Set("uScreen", m_screen);
  m_shader.Set("uColor", glm::vec4(color.r, color.g, color.b, color.a));
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are packed floats");
  m_geometry.DrawTriangles({glm::value_ptr(triangles.front()), triangles.size() * 3});
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
}

void LinePass::DrawWorldLines(const Camera& camera) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  RenderRegistry::Current().ForEachRendererOf<LineRenderer>([&](const LineRenderer& line) {
    if (CanvasOf(line)) return;
    float distance = 0.0f;
    ProjectWorldLine(line, camera, m_points, distance);
    BuildLineBand(m_points, WorldWidth(line) * PixelsPerUnit(camera, distance), m_triangles);
    DrawBand(LineColor(line));
  });
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

void LinePass::DrawCanvasLines(const Canvas& canvas) {
  glDisable(GL_DEPTH_TEST);
  const ScreenRect pixels = canvas.PixelRect();
  const glm::vec2 perUnit = pixels.Size() / canvas.ReferenceResolution();
  RenderRegistry::Current().ForEachRendererOf<LineRenderer>([&](const LineRenderer& line) {
    if (CanvasOf(line) != &canvas) return;
    m_points.clear();
    for (const glm::vec3& p : line.Positions()) m_points.push_back({pixels.min + glm::vec2(p) * perUnit, 0.0f});
    BuildLineBand(m_points, line.Width() * canvas.ScaleFactor(), m_triangles);
    DrawBand(LineColor(line));
  });
}

}  // namespace engine::desktop
