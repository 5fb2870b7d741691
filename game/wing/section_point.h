#pragma once
// One point of a 2D cross-section with the outline's normal at that point.
#include <glm/glm.hpp>

struct SectionPoint {
  glm::vec2 localPosition{0.0f};  // x along the section's right vector, y along its up vector
  glm::vec2 localNormal{0.0f};
};
