/*
 * Computes a UI rectangle by recursing up its ancestors to a canvas or the screen, in doubles
 * throughout. Only the public methods narrow the result to floats or turn it into pixels through
 * the canvas. No result is stored here, so each query walks the hierarchy again and sees field
 * changes at once.
 */
#include "engine/ui/ui_rect.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
// Seen through another camera, a point makes a round trip through world space; this
// much rounding (in pixels) still counts as on the edge.
constexpr float PROJECTED_EDGE_TOLERANCE = 1e-3f;
}  // namespace

Canvas* UIRect::GetCanvas() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (Canvas* canvas = t->Owner().GetComponent<Canvas>().Get()) return canvas;
  return nullptr;
}

UIRect::PreciseRect UIRect::ParentUnitsRect() const {
  // On each ancestor the canvas is tested first, so a UIRect on a canvas object never narrows the
  // area its children get. Ancestors with neither component are passed over.
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (const Canvas* canvas = t->Owner().GetComponent<Canvas>().Get())
      return {glm::dvec2(0.0), canvas->PreciseUnitsSize()};
    if (const UIRect* rect = t->Owner().GetComponent<UIRect>().Get()) return rect->PreciseUnitsRect();
  }
  return {glm::dvec2(0.0), glm::dvec2(Screen::Width(), Screen::Height())};
}

UIRect::PreciseRect UIRect::PreciseUnitsRect() const {
  if (const Canvas* canvas = Owner().GetComponent<Canvas>().Get()) return {glm::dvec2(0.0), canvas->PreciseUnitsSize()};
  const PreciseRect parent = ParentUnitsRect();
  const glm::dvec2 parentSize = parent.max - parent.min;
  // Example on one axis: parent 0 to 1000, anchors 0.25 and 0.75, sizeDelta -100, pivot 0.5,
  // position 20. The anchors lie at 250 and 750, size is 400, pivotAt is 520, and the result runs
  // from 320 to 720.
  const glm::dvec2 anchorLow = parent.min + glm::dvec2(m_anchorMin) * parentSize;
  const glm::dvec2 anchorHigh = parent.min + glm::dvec2(m_anchorMax) * parentSize;
  const glm::dvec2 size = anchorHigh - anchorLow + glm::dvec2(m_sizeDelta);
  const glm::dvec2 pivot(m_pivot);
  const glm::dvec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + glm::dvec2(m_anchoredPosition);
  const glm::dvec2 min = pivotAt - pivot * size;
  return {min, min + size};
}

ScreenRect UIRect::UnitsRect() const {
  const PreciseRect rect = PreciseUnitsRect();
  return {glm::vec2(rect.min), glm::vec2(rect.max)};
}

ScreenRect UIRect::GetScreenRect() const {
  const PreciseRect rect = PreciseUnitsRect();
  if (const Canvas* canvas = GetCanvas()) return {canvas->UnitsToPixels(rect.min), canvas->UnitsToPixels(rect.max)};
  return {glm::vec2(rect.min), glm::vec2(rect.max)};
}

bool UIRect::ContainsScreenPoint(glm::vec2 point, const Camera* camera) const {
  const Canvas* canvas = GetCanvas();
  const Camera* canvasCamera = canvas ? canvas->RenderCamera() : nullptr;
  if (!camera || !canvasCamera || camera == canvasCamera) return GetScreenRect().Contains(point);

  // The canvas plane faces its camera at the plane distance.
  const Transform& view = canvasCamera->GetTransform();
  const glm::vec3 normal = view.Forward();
  const glm::vec3 onPlane = view.Position() + normal * canvas->PlaneDistance();
  const Ray ray = camera->ScreenPointToRay(point);
  const float facing = glm::dot(ray.direction, normal);
  // A ray almost parallel to the plane has no usable crossing, and dividing by facing would give a
  // huge or infinite distance.
  if (std::abs(facing) < 1e-6f) return false;
  const float distance = glm::dot(onPlane - ray.origin, normal) / facing;
  // The plane lies behind the ray's origin, so this camera cannot see the point on it.
  if (distance < 0.0f) return false;
  const glm::vec3 seen = canvasCamera->WorldToScreenPoint(ray.GetPoint(distance));
  return GetScreenRect().Contains(glm::vec2(seen), PROJECTED_EDGE_TOLERANCE);
}

}  // namespace engine
