#pragma once
// How a UI rectangle is dressed so that panels and buttons look like a phone game's:
// rounded corners, a soft drop shadow, a light top-to-bottom sheen, and a pressed
// button sitting lower on a smaller shadow. Corners on the canvas's edge stay square,
// so banners and backgrounds meet the screen's edge; sprites stay as they are.
#include "engine/ui/ui_draw_list.h"

namespace engine::desktop {

struct BoxStyle {
  ScreenRect rect;  // where the box is drawn (a pressed button moves down)
  // Pixels, per corner: bottom-left, bottom-right, top-right, top-left.
  glm::vec4 cornerRadii{0.0f};
  float sheen = 0.0f;  // 0: flat colour; the top is lighter and the bottom darker by this much
  bool shadow = false;
  glm::vec2 shadowOffset{0.0f};
  float shadowBlur = 0.0f;
  float shadowAlpha = 0.0f;
};

// scale: pixels per reference unit of the canvas; canvasRect: the pixels it covers.
BoxStyle StyleFor(const UIDrawItem& item, const ScreenRect& canvasRect, float scale);

// Light texts get a faint shadow below them so that they read on bright panels.
bool TextWantsShadow(const Color& color);

}  // namespace engine::desktop
