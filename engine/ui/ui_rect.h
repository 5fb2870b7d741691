#pragma once
// The rectangle of a user-interface object, laid out inside its parent rectangle (the
// nearest ancestor with a UIRect, or the canvas) from anchors, pivot, size and position,
// all in the canvas's reference units. The object's transform plays no part.
//
//   anchors   fractions of the parent rectangle; equal min and max pin a point,
//             different ones stretch with the parent
//   sizeDelta the size beyond the span between the anchors
//   pivot     the fraction of this rectangle that sits at the anchored position
//   anchoredPosition  offset of the pivot from the anchor point the pivot picks
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/ui/screen_rect.h"

namespace engine {

class Camera;
class Canvas;

class UIRect : public Component {
 public:
  static void DescribeFields(FieldBuilder<UIRect>& f) {
    f.Add("m_anchorMin", &UIRect::m_anchorMin)
        .Add("m_anchorMax", &UIRect::m_anchorMax)
        .Add("m_pivot", &UIRect::m_pivot)
        .Add("m_sizeDelta", &UIRect::m_sizeDelta)
        .Add("m_anchoredPosition", &UIRect::m_anchoredPosition);
  }

  glm::vec2 AnchorMin() const { return m_anchorMin; }
  void SetAnchorMin(glm::vec2 anchor) { m_anchorMin = anchor; }
  glm::vec2 AnchorMax() const { return m_anchorMax; }
  void SetAnchorMax(glm::vec2 anchor) { m_anchorMax = anchor; }
  glm::vec2 Pivot() const { return m_pivot; }
  void SetPivot(glm::vec2 pivot) { m_pivot = pivot; }
  glm::vec2 SizeDelta() const { return m_sizeDelta; }
  void SetSizeDelta(glm::vec2 size) { m_sizeDelta = size; }
  glm::vec2 AnchoredPosition() const { return m_anchoredPosition; }
  void SetAnchoredPosition(glm::vec2 position) { m_anchoredPosition = position; }

  // The nearest canvas on this object or above it, or nullptr. Without a canvas the
  // screen is the parent rectangle and one unit is one pixel.
  Canvas* GetCanvas() const;
  // The rectangle in reference units from the canvas's bottom-left corner. The canvas
  // object's own rectangle is the whole canvas.
  ScreenRect UnitsRect() const;
  // The rectangle in screen pixels, origin bottom-left.
  ScreenRect GetScreenRect() const;
  // Whether a screen point lies inside the rectangle (edges included). For a canvas
  // shown through a camera, a camera other than the canvas's sees the point on the
  // canvas plane through its own view; nullptr, the canvas's own camera, or an overlay
  // canvas test the screen rectangle directly.
  bool ContainsScreenPoint(glm::vec2 point, const Camera* camera) const;

 private:
  struct PreciseRect {
    glm::dvec2 min;
    glm::dvec2 max;
  };
  PreciseRect PreciseUnitsRect() const;
  PreciseRect ParentUnitsRect() const;

  glm::vec2 m_anchorMin{0.5f, 0.5f};
  glm::vec2 m_anchorMax{0.5f, 0.5f};
  glm::vec2 m_pivot{0.5f, 0.5f};
  glm::vec2 m_sizeDelta{100.0f, 100.0f};
  glm::vec2 m_anchoredPosition{0.0f, 0.0f};
};

}  // namespace engine
