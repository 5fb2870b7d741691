#pragma once
// The root of a user-interface tree: where its rectangles are laid out (the whole
// screen, or a camera's viewport) and how reference units scale to pixels.
//
// Layouts are made for a reference resolution of 1080 x 1920 units. The scale factor
// blends the width ratio and the height ratio of the covered pixels to the reference:
// m_matchWidthOrHeight 0 follows the width alone, 1 the height alone, and values in
// between blend them geometrically. The default of 0.5 keeps a portrait layout in
// proportion on both taller and wider screens; on a screen of the reference aspect
// (720 x 1280, 540 x 960) every setting gives the same factor.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/camera.h"
#include "engine/ui/screen_rect.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
template <>
struct EnumNames<CanvasRenderMode> {
  static constexpr const char* kNames[] = {"ScreenSpaceOverlay", "ScreenSpaceCamera"};
};

class Canvas : public Component {
 public:
  static constexpr glm::vec2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};
  static constexpr float DEFAULT_PLANE_DISTANCE = 100.0f;

  static void DescribeFields(FieldBuilder<Canvas>& f) {
    f.Add("m_renderMode", &Canvas::m_renderMode)
        .Add("m_camera", &Canvas::m_camera)
        .Add("m_planeDistance", &Canvas::m_planeDistance)
        .Add("m_referenceResolution", &Canvas::m_referenceResolution)
        .Add("m_matchWidthOrHeight", &Canvas::m_matchWidthOrHeight)
        .Add("m_sortingOrder", &Canvas::m_sortingOrder);
  }

  CanvasRenderMode RenderMode() const { return m_renderMode; }
  void SetRenderMode(CanvasRenderMode mode) { m_renderMode = mode; }
  // The camera of a camera canvas (unused by overlay canvases).
  Ref<Camera> WorldCamera() const { return m_camera; }
  void SetWorldCamera(Ref<Camera> camera) { m_camera = std::move(camera); }
  // Distance in front of the camera of a camera canvas's plane.
  float PlaneDistance() const { return m_planeDistance; }
  void SetPlaneDistance(float distance);
  glm::vec2 ReferenceResolution() const { return m_referenceResolution; }
  void SetReferenceResolution(glm::vec2 resolution);
  float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match);
  // Canvases with a higher order draw later, on top, and take clicks first.
  int SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }

  // The camera that shows the canvas: nullptr for overlay canvases, and for camera
  // canvases whose camera is missing, which then behave as overlays.
  Camera* RenderCamera() const;
  // The screen pixels the canvas covers: the screen, or its camera's viewport.
  ScreenRect PixelRect() const;
  // Pixels per reference unit for the current screen.
  float ScaleFactor() const { return static_cast<float>(PreciseScaleFactor()); }
  // The canvas area in reference units, origin at its bottom-left corner.
  ScreenRect UnitsRect() const;

  // Layouts run in double precision so that edges on whole pixels stay whole.
  double PreciseScaleFactor() const;
  glm::dvec2 PreciseUnitsSize() const;
  // The pixel of a point in reference units.
  glm::vec2 UnitsToPixels(glm::dvec2 units) const;

 protected:
  // Scene data is checked here, once its fields are read.
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> m_camera;
  float m_planeDistance = DEFAULT_PLANE_DISTANCE;
  glm::vec2 m_referenceResolution = REFERENCE_RESOLUTION;
  float m_matchWidthOrHeight = 0.5f;
  int m_sortingOrder = 0;
};

}  // namespace engine
