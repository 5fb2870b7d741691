/*
 * Works out which pixels a canvas covers and how many of them one reference unit takes. PixelRect
 * chooses the camera's viewport or the whole screen, PreciseScaleFactor compares its size with the
 * reference resolution, and the unit conversions build on both. The setters and OnCreate share the
 * same validity tests, because the reference size is a divisor and its ratios go through
 * logarithms. Enabling and disabling add the canvas to the UI system and take it out.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
bool ValidPlaneDistance(float distance) { return std::isfinite(distance) && distance > 0.0f; }
bool ValidResolution(glm::vec2 resolution) {
  return std::isfinite(resolution.x) && std::isfinite(resolution.y) && resolution.x > 0.0f && resolution.y > 0.0f;
}
// NaN fails both comparisons, so it is rejected without a separate test.
bool ValidMatch(float match) { return match >= 0.0f && match <= 1.0f; }
}  // namespace

void Canvas::SetPlaneDistance(float distance) {
  if (!ValidPlaneDistance(distance)) throw std::invalid_argument("canvas plane distance must be above 0");
  m_planeDistance = distance;
}

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
  if (!ValidResolution(resolution))
    throw std::invalid_argument("canvas reference resolution must be above 0 on both axes");
  m_referenceResolution = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match) {
  if (!ValidMatch(match)) throw std::invalid_argument("canvas match of width or height must lie in [0, 1]");
  m_matchWidthOrHeight = match;
}

// Fields filled from scene data bypass the setters. A bad value is logged and replaced here
// instead of throwing, so the canvas stays usable.
void Canvas::OnCreate() {
  if (!ValidPlaneDistance(m_planeDistance)) {
    Log::Error("canvas m_planeDistance " + std::to_string(m_planeDistance) + " is not above 0; using " +
                   std::to_string(DEFAULT_PLANE_DISTANCE),
               this);
    m_planeDistance = DEFAULT_PLANE_DISTANCE;
  }
  if (!ValidResolution(m_referenceResolution)) {
    Log::Error("canvas m_referenceResolution must be above 0 on both axes; using 1080 x 1920", this);
    m_referenceResolution = REFERENCE_RESOLUTION;
  }
  if (!ValidMatch(m_matchWidthOrHeight)) {
    Log::Error("canvas m_matchWidthOrHeight " + std::to_string(m_matchWidthOrHeight) + " is outside [0, 1]; using 0.5",
               this);
    m_matchWidthOrHeight = 0.5f;
  }
}

void Canvas::OnEnable() {
  if (auto* ui = UISystem::Find()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = UISystem::Find()) ui->RemoveCanvas(*this);
}

Camera* Canvas::RenderCamera() const {
  return m_renderMode == CanvasRenderMode::ScreenSpaceCamera ? m_camera.Get() : nullptr;
}

ScreenRect Canvas::PixelRect() const {
  if (const Camera* camera = RenderCamera()) {
    const glm::vec4 viewport = camera->PixelRect();
    // The viewport holds a corner and a size, while ScreenRect takes two corners: (100, 50, 200,
    // 300) becomes (100, 50) to (300, 350).
    return {{viewport.x, viewport.y}, {viewport.x + viewport.z, viewport.y + viewport.w}};
  }
  return {{0.0f, 0.0f}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
}

double Canvas::PreciseScaleFactor() const {
  // A zero-sized camera viewport would give a zero scale.
  const glm::dvec2 pixels = glm::max(glm::dvec2(PixelRect().Size()), glm::dvec2(1.0));
  const double widthRatio = pixels.x / m_referenceResolution.x;
  const double heightRatio = pixels.y / m_referenceResolution.y;
  // The ends and equal ratios are exact; only a true blend goes through logarithms.
  if (m_matchWidthOrHeight <= 0.0f || widthRatio == heightRatio) return widthRatio;
  if (m_matchWidthOrHeight >= 1.0f) return heightRatio;
  // Averaging logarithms gives a geometric blend. With the default reference, 2160 x 1920 pixels
  // give ratios 2 and 1, so logarithms 1 and 0; a match of 0.5 yields 2^0.5, about 1.414.
  return std::exp2(std::log2(widthRatio) * (1.0 - m_matchWidthOrHeight) +
                   std::log2(heightRatio) * m_matchWidthOrHeight);
}

// 720 x 1280 pixels at a factor of 2/3 make 1080 x 1920 units.
glm::dvec2 Canvas::PreciseUnitsSize() const { return glm::dvec2(PixelRect().Size()) / PreciseScaleFactor(); }

ScreenRect Canvas::UnitsRect() const { return {{0.0f, 0.0f}, glm::vec2(PreciseUnitsSize())}; }

glm::vec2 Canvas::UnitsToPixels(glm::dvec2 units) const {
  // The corner is already in pixels, so it is added after scaling.
  return glm::vec2(glm::dvec2(PixelRect().min) + units * PreciseScaleFactor());
}

}  // namespace engine
