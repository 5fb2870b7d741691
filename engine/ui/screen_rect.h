#pragma once
// An axis-aligned rectangle in screen pixels (origin bottom-left, y up), or in a
// canvas's reference units while a layout is computed.
#include <glm/glm.hpp>

namespace engine {

struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  // Edges belong to the rectangle: a point exactly on any of the four edges is inside.
  // tolerance widens the rectangle on every side.
  bool Contains(glm::vec2 point, float tolerance = 0.0f) const {
    return point.x >= min.x - tolerance && point.x <= max.x + tolerance && point.y >= min.y - tolerance &&
           point.y <= max.y + tolerance;
  }
  bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine
