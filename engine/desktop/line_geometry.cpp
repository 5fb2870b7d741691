/*
 * Widens a list of projected points into triangles, first the segments' quads and then the discs,
 * all appended to one vertex list.
 */
#include "engine/desktop/line_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::desktop {

namespace {

// Enough segments that the disc's edge strays less than about a quarter pixel.
int DiscSegments(float radius) { return std::clamp(static_cast<int>(std::ceil(radius * 1.5f)), 6, 32); }

void AddDisc(std::vector<glm::vec3>& out, const LinePoint& p, float radius) {
  // Radius 10 gives 15 segments; small discs keep at least 6 and large ones stop at 32.
  const int segments = DiscSegments(radius);
  const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
  for (int i = 0; i < segments; ++i) {
    const float a0 = step * static_cast<float>(i);
    const float a1 = step * static_cast<float>(i + 1);
    out.emplace_back(p.pixel, p.depth);
    out.emplace_back(p.pixel + radius * glm::vec2(std::cos(a1), std::sin(a1)), p.depth);
    out.emplace_back(p.pixel + radius * glm::vec2(std::cos(a0), std::sin(a0)), p.depth);
  }
}

// From (0, 0) to (10, 0) with radius 2, side is (0, 2) and the quad spans y -2 to 2. Coincident
// points have no direction and would divide by zero; their discs still cover the spot.
void AddSegment(std::vector<glm::vec3>& out, const LinePoint& a, const LinePoint& b, float radius) {
  const glm::vec2 along = b.pixel - a.pixel;
  const float length = glm::length(along);
  if (length <= 0.0f) return;
  const glm::vec2 side = glm::vec2(-along.y, along.x) / length * radius;
  const glm::vec3 a0(a.pixel - side, a.depth), a1(a.pixel + side, a.depth);
  const glm::vec3 b0(b.pixel - side, b.depth), b1(b.pixel + side, b.depth);
  out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
}

}  // namespace

void BuildLineBand(const std::vector<LinePoint>& points, float widthPixels, std::vector<glm::vec3>& triangles) {
  triangles.clear();
  // The negated comparison also rejects a NaN width.
  if (points.empty() || !(widthPixels > 0.0f)) return;
  const float radius = widthPixels * 0.5f;
  for (std::size_t i = 1; i < points.size(); ++i) AddSegment(triangles, points[i - 1], points[i], radius);
  for (const LinePoint& p : points) AddDisc(triangles, p, radius);
}

}  // namespace engine::desktop
