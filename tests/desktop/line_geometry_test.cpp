// Screen-space line bands: which pixels a polyline of a given width covers.
#include <gtest/gtest.h>

#include "engine/desktop/line_geometry.h"

namespace {

using engine::desktop::LinePoint;

// The band as a new list; a buffer that held another band is emptied first.
std::vector<glm::vec3> Band(const std::vector<LinePoint>& points, float width) {
  std::vector<glm::vec3> triangles{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  engine::desktop::BuildLineBand(points, width, triangles);
  return triangles;
}

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
    return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
  };
  const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

bool Covered(const std::vector<glm::vec3>& triangles, glm::vec2 p) {
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
    if (InTriangle(p, triangles[i], triangles[i + 1], triangles[i + 2])) return true;
  return false;
}

TEST(LineGeometryTest, NothingToDrawGivesNoTriangles) {
  EXPECT_TRUE(Band({}, 10.0f).empty());
  EXPECT_TRUE(Band({{{0, 0}}, {{10, 0}}}, 0.0f).empty());
  EXPECT_TRUE(Band({{{0, 0}}, {{10, 0}}}, -2.0f).empty());
}

TEST(LineGeometryTest, ABandCoversHalfItsWidthEachSideWithRoundEnds) {
  // An L: right along y = 100, then up along x = 200; 20 px wide.
  const std::vector<LinePoint> points{{{100, 100}, 0.25f}, {{200, 100}, 0.25f}, {{200, 200}, 0.25f}};
  const auto band = Band(points, 20.0f);
  ASSERT_EQ(band.size() % 3, 0u);
  const struct {
    glm::vec2 p;
    bool covered;
  } cases[] = {
      {{150, 100}, true}, {{150, 109}, true},  {{150, 91}, true},   {{150, 111}, false},
      {{150, 89}, false}, {{200, 150}, true},  {{209, 150}, true},  {{211, 150}, false},
      {{92, 100}, true},  {{89, 100}, false},  {{206, 94}, true},  // the outer corner of the join is rounded...
      {{209, 91}, false},                                          // ...not square
      {{200, 209}, true}, {{200, 211}, false}, {{150, 150}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Covered(band, c.p), c.covered) << c.p.x << ", " << c.p.y;
  for (const glm::vec3& v : band) EXPECT_FLOAT_EQ(v.z, 0.25f);
}

TEST(LineGeometryTest, OnePointIsADot) {
  const auto dot = Band({{{50, 50}}}, 8.0f);
  EXPECT_TRUE(Covered(dot, {53, 50}));
  EXPECT_TRUE(Covered(dot, {50, 47}));
  EXPECT_FALSE(Covered(dot, {55, 50}));
}

}  // namespace
