/*
 * Spends a stroke's length side by side along the inset pad, each side taking what the earlier
 * ones left.
 */
#include "game/wing/stroke_path.h"

#include <algorithm>

namespace {
constexpr float PAD_MARGIN = 10.0f;  // pixels between a stroke and the pad's edges
}  // namespace

std::vector<glm::vec2> StrokePath(const engine::ScreenRect& pad, float unitsPerPixel, float length) {
  const float left = pad.min.x + PAD_MARGIN;
  const float right = pad.max.x - PAD_MARGIN;
  const float bottom = pad.min.y + PAD_MARGIN;
  const float top = pad.max.y - PAD_MARGIN;
  std::vector<glm::vec2> points{{left, bottom}};
  float rest = std::max(length / unitsPerPixel, 1.0f);
  const float along = std::min(rest, right - left);
  points.push_back({left + along, bottom});
  rest -= along;
  if (rest > 0.0f) {
    const float up = std::min(rest, top - bottom);
    points.push_back({right, bottom + up});
    rest -= up;
  }
  // On a 220 by 120 pixel pad, 350 pixels leave 50 here, ending at 160 from the left; length
  // beyond this side is dropped.
  if (rest > 0.0f) points.push_back({right - std::min(rest, right - left), top});
  return points;
}
