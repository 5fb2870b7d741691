// The path a drawn stroke of a given length takes on the pad: along the bottom, up the
// right edge, back along the top, 10 pixels inside the edges.
#include <gtest/gtest.h>

#include <vector>

#include "game/wing/stroke_path.h"

namespace {

// A pad of 200 x 100 pixels at (50, 20): strokes run between x 60 and 240, y 30 and 110.
const engine::ScreenRect PAD{{50, 20}, {250, 120}};

TEST(StrokePathTest, RunsAlongTheBottomUpTheRightEdgeAndBackAlongTheTop) {
  const struct Case {
    const char* what;
    float length, unitsPerPixel;
    std::vector<glm::vec2> points;
  } cases[] = {
      {"along the bottom", 100, 1, {{60, 30}, {160, 30}}},
      {"canvas units become pixels", 100, 2, {{60, 30}, {110, 30}}},
      {"the whole bottom", 180, 1, {{60, 30}, {240, 30}}},
      {"up the right edge", 230, 1, {{60, 30}, {240, 30}, {240, 80}}},
      {"back along the top", 300, 1, {{60, 30}, {240, 30}, {240, 110}, {200, 110}}},
      {"never past the top-left corner", 10000, 1, {{60, 30}, {240, 30}, {240, 110}, {60, 110}}},
      {"no length is still a pixel", 0, 1, {{60, 30}, {61, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StrokePath(PAD, c.unitsPerPixel, c.length), c.points);
  }
}

}  // namespace
