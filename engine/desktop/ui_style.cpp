/*
 * Chooses the look of a UI rectangle from its sprite, its place on the canvas and its pressed
 * state, without drawing. StyleFor fills in a BoxStyle step by step and returns early for sprites
 * and for rectangles that cover the whole canvas. Lengths are kept in reference units and become
 * pixels through scale.
 */
#include "engine/desktop/ui_style.h"

#include <algorithm>

namespace engine::desktop {

namespace {

// In the canvas's reference units (1080 x 1920).
constexpr float CORNER_RADIUS = 28.0f;
constexpr float SHADOW_DROP = 10.0f;
constexpr float SHADOW_BLUR = 18.0f;
constexpr float PRESSED_DROP = 6.0f;
// Edges this close to the canvas's edge (pixels) lie on it.
constexpr float EDGE_TOLERANCE = 1.0f;

struct Edges {
  bool left, right, bottom, top;
};

Edges OnCanvasEdge(const ScreenRect& rect, const ScreenRect& canvas) {
  return {rect.min.x <= canvas.min.x + EDGE_TOLERANCE, rect.max.x >= canvas.max.x - EDGE_TOLERANCE,
          rect.min.y <= canvas.min.y + EDGE_TOLERANCE, rect.max.y >= canvas.max.y - EDGE_TOLERANCE};
}

}  // namespace

BoxStyle StyleFor(const UIDrawItem& item, const ScreenRect& canvasRect, float scale) {
  BoxStyle style;
  style.rect = item.rect;
  if (!item.sprite.empty()) return style;
  const Edges edges = OnCanvasEdge(item.rect, canvasRect);
  const float shortSide = std::min(item.rect.Size().x, item.rect.Size().y);
  // Half the short side is the limit, so that neighbouring corners cannot overlap: at scale 0.5 a
  // box 20 pixels high gets a radius of 10, not 14.
  const float radius = std::min(CORNER_RADIUS * scale, shortSide * 0.5f);
  style.cornerRadii = {edges.left || edges.bottom ? 0.0f : radius, edges.right || edges.bottom ? 0.0f : radius,
                       edges.right || edges.top ? 0.0f : radius, edges.left || edges.top ? 0.0f : radius};
  if (edges.left && edges.right && edges.bottom && edges.top) return style;
  style.sheen = 0.07f;
  // Translucent overlays look muddy with a shadow under them.
  style.shadow = item.color.a >= 0.6f;
  style.shadowOffset = {0.0f, -SHADOW_DROP * scale};
  style.shadowBlur = SHADOW_BLUR * scale;
  style.shadowAlpha = 0.22f * item.color.a;
  if (item.pressed) {
    const float drop = PRESSED_DROP * scale;
    style.rect.min.y -= drop;
    style.rect.max.y -= drop;
    // The box sank 6 units, so an offset of -4 instead of -10 leaves the shadow where it was.
    style.shadowOffset.y += drop;
    style.shadowBlur *= 0.5f;
    style.sheen = -0.04f;
  }
  return style;
}

bool TextWantsShadow(const Color& color) {
  // The weights add up to 1: white gives 1, pure yellow about 0.93, pure red only 0.21.
  const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
  return luminance > 0.7f && color.a > 0.5f;
}

}  // namespace engine::desktop
