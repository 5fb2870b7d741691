#pragma once
// The triangles of a polyline drawn as a band of constant width in screen pixels:
// one quad per segment and a disc at every point, which gives round joins and caps.
// Overlapping triangles are expected; the line pass draws each pixel once per line.
#include <vector>

#include <glm/glm.hpp>

namespace engine::desktop {

struct LinePoint {
  glm::vec2 pixel;     // screen pixels, origin bottom-left
  float depth = 0.0f;  // normalised device depth, -1 (near) to 1 (far)
};

// Triangle vertices (x, y in pixels, z depth), three per triangle, into triangles
// (emptied first, its storage kept). A line of one point is a dot; no points or a width
// of zero or less give nothing.
void BuildLineBand(const std::vector<LinePoint>& points, float widthPixels, std::vector<glm::vec3>& triangles);

}  // namespace engine::desktop
