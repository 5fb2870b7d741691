/*
 * Gathers lines into one vertex list for the world or for one canvas, then draws them line by
 * line, using the stencil buffer to keep a line's overlapping triangles from blending twice. Both
 * draw methods take the same path: positions become pixels, pixels become a band of triangles,
 * AddBand appends it, and DrawBands uploads and draws the whole set. They share the scratch
 * vectors, so each empties m_floats and m_bands before gathering. BeginFrame comes before a
 * frame's draws because it restarts the stencil values and the sets' drawn flags.
 */
#include "engine/desktop/line_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/transform.h"
#include "engine/render/render_registry.h"

namespace engine::desktop {

namespace {

// Maps pixels to clip space: on a screen 800 wide, x = 600 gives 600 / 800 * 2 - 1 = 0.5. With w
// at 1, the depth passes through undivided.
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

// The largest value eight stencil bits hold; 0 is left to pixels no line has touched.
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
  // With a 90 degree view at distance 10, half the height is 10 units, so a 600 pixel viewport
  // gives 600 / 20 = 30 pixels per unit.
  const float halfHeight = std::tan(glm::radians(camera.FieldOfView()) * 0.5f) * distance;
  return halfHeight > 0.0f ? viewportHeight / (2.0f * halfHeight) : 0.0f;
}

// A line in its object's space has its width there too: the object's scale applies.
float WorldWidth(const LineRenderer& line) {
  if (line.UseWorldSpace()) return line.Width();
  const glm::vec3 scale = glm::abs(line.GetTransform().LossyScale());
  // The mean of the x and y scales: 2 and 4 make the line three times as wide, and z has no say.
  return line.Width() * (scale.x + scale.y) * 0.5f;
}

void ProjectWorldLine(const LineRenderer& line, const Camera& camera, std::vector<LinePoint>& points,
                      float& meanDistance) {
  const glm::mat4 toWorld = line.UseWorldSpace() ? glm::mat4(1.0f) : line.GetTransform().LocalToWorld();
  const glm::mat4 clipFromWorld = camera.ProjectionMatrix() * camera.ViewMatrix();
  points.clear();
  // One mean distance serves the whole line, so its band has a single width however deep it runs.
  // Skipped points count in neither the sum nor the divisor, and with no points left it stays 0.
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

LinePass::LinePass(GlState& gl) : m_gl(gl), m_shader("line", LINE_VERTEX, LINE_FRAGMENT) {}

const Canvas* LinePass::CanvasOf(const LineRenderer& line) {
  if (line.UseWorldSpace()) return nullptr;
  // The search starts at the line's own object and climbs, so the nearest canvas wins.
  for (const Transform* t = &line.GetTransform(); t; t = t->Parent())
    if (const Canvas* canvas = t->Owner().GetComponent<Canvas>().Get()) return canvas;
  return nullptr;
}

void LinePass::BeginFrame(int screenWidth, int screenHeight) {
  m_screen = {static_cast<float>(std::max(screenWidth, 1)), static_cast<float>(std::max(screenHeight, 1))};
  m_stencilValue = 0;
  // The buffers of canvases no longer drawn are let go; the others wait to be drawn again.
  std::erase_if(m_sets, [](const LineSet& set) { return !set.drawn; });
  for (LineSet& set : m_sets) set.drawn = false;
}

void LinePass::AddBand(const Color& color) {
  if (m_triangles.empty()) return;
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are packed floats");
  const auto* floats = glm::value_ptr(m_triangles.front());
  // The first vertex is counted before the band is appended: 30 floats already gathered make it
  // vertex 10.
  m_bands.push_back({static_cast<GLint>(m_floats.size() / 3), static_cast<GLsizei>(m_triangles.size()), color});
  m_floats.insert(m_floats.end(), floats, floats + m_triangles.size() * 3);
}

void LinePass::DrawBands(const Canvas* canvas) {
  // A set already drawn this frame is passed over, so drawing the world through a second camera
  // takes a second set instead of overwriting the first one's vertices.
  auto set =
      std::find_if(m_sets.begin(), m_sets.end(), [&](const LineSet& s) { return !s.drawn && s.canvas == canvas; });
  if (set == m_sets.end()) {
    if (m_bands.empty()) return;
    m_sets.push_back({canvas, std::make_unique<StreamGeometry>(m_gl, std::initializer_list<int>{3}), false});
    // push_back may move the vector's storage, so the iterator is taken afresh.
    set = std::prev(m_sets.end());
  }
  // An existing set is marked even when no bands were gathered, which keeps its buffer through the
  // next BeginFrame.
  set->drawn = true;
  set->bands->Upload(m_floats);
  if (m_bands.empty()) return;
  // A band's triangles overlap at joins; the stencil lets each pixel take the line's
  // colour once, so translucent lines have no darker seams.
  m_gl.Set(GL_STENCIL_TEST, true);
  m_gl.StencilReplace();
  m_gl.Set(GL_BLEND, true);
  m_gl.AlphaBlending();
  m_shader.Use(m_gl);
  m_shader.Set("uScreen", m_screen);
  for (const Band& band : m_bands) {
    // The 256th band of a frame has no value left in eight bits, so the marks are wiped and
    // numbering restarts at 1.
    if (++m_stencilValue > STENCIL_VALUES) {
      glClear(GL_STENCIL_BUFFER_BIT);
      m_stencilValue = 1;
    }
    // A pixel passes until it holds this band's number; passing writes the number, so the band's
    // next triangle there fails.
    m_gl.StencilFunc(GL_NOTEQUAL, m_stencilValue);
    m_shader.Set("uColor", glm::vec4(band.color.r, band.color.g, band.color.b, band.color.a));
    set->bands->Draw(band.first, band.count);
  }
  // The other passes draw with the stencil test off.
  m_gl.Set(GL_STENCIL_TEST, false);
}

void LinePass::DrawWorldLines(const Camera& camera) {
  m_floats.clear();
  m_bands.clear();
  RenderRegistry::Current().ForEachRendererOf<LineRenderer>([&](const LineRenderer& line) {
    if (CanvasOf(line)) return;
    float distance = 0.0f;
    ProjectWorldLine(line, camera, m_points, distance);
    BuildLineBand(m_points, WorldWidth(line) * PixelsPerUnit(camera, distance), m_triangles);
    AddBand(LineColor(line));
  });
  m_gl.Set(GL_DEPTH_TEST, true);
  m_gl.DepthFunc(GL_LEQUAL);
  // Lines are hidden by nearer surfaces but leave no depth of their own, so they hide nothing
  // drawn later.
  m_gl.DepthMask(false);
  DrawBands(nullptr);
}

void LinePass::DrawCanvasLines(const Canvas& canvas) {
  m_floats.clear();
  m_bands.clear();
  const ScreenRect pixels = canvas.PixelRect();
  // A canvas 1600 pixels wide with a reference width of 800 has 2 pixels per unit, putting x = 100
  // at 200 pixels from its left edge.
  const glm::vec2 perUnit = pixels.Size() / canvas.ReferenceResolution();
  RenderRegistry::Current().ForEachRendererOf<LineRenderer>([&](const LineRenderer& line) {
    if (CanvasOf(line) != &canvas) return;
    m_points.clear();
    for (const glm::vec3& p : line.Positions()) m_points.push_back({pixels.min + glm::vec2(p) * perUnit, 0.0f});
    BuildLineBand(m_points, line.Width() * canvas.ScaleFactor(), m_triangles);
    AddBand(LineColor(line));
  });
  m_gl.Set(GL_DEPTH_TEST, false);
  DrawBands(&canvas);
}

}  // namespace engine::desktop
