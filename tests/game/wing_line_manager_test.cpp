// The drawing input in the rig scene, driven by a scripted pointer: which points a
// stroke collects, how the line shows them, and what a release applies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/ui_rect.h"
#include "flight_rig.h"
#include "game/wing/mesh_generator_line_2d.h"

namespace {

using flight_testing::FlightRigTest;
using flight_testing::StraightPoints;

// Each Frame call feeds one pointer position and whether it is held. Held frames collect points,
// and the first frame not held is the release that applies the stroke.
class LineManagerTest : public FlightRigTest {
 protected:
  engine::LineRenderer& Shown() { return *Object("Drawing").GetComponent<engine::LineRenderer>(); }
  engine::MeshFilter& Wing(const char* name) { return *Object(name).GetComponent<engine::MeshFilter>(); }
  std::size_t Points() { return FlightRigTest::Line().Points().size(); }
  float Length() { return FlightRigTest::Line().LengthWing(); }
};

// On 540 x 960 the pad spans x 54 ... 486 and y 96 ... 576 pixels, edges included.
TEST_F(LineManagerTest, CollectsOnlyPointsInsideThePad) {
  ASSERT_EQ(Shown().Positions().size(), 0u);
  struct Case {
    glm::vec2 pointer;
    bool inside;
  };
  // Two opposite corners and an inner point count as inside. The next four miss one edge each by a
  // tenth of a pixel, and the last is far away.
  const Case cases[] = {
      {{54, 96}, true},       {{486, 576}, true},    {{270, 300}, true},     {{53.9f, 300}, false},
      {{486.1f, 300}, false}, {{270, 95.9f}, false}, {{270, 576.1f}, false}, {{10, 900}, false},
  };
  std::size_t expected = 0;
  for (const Case& c : cases) {
    // The pointer stays held through all cases, so they form one stroke and the expected count
    // carries over.
    Frame(c.pointer, true);
    if (c.inside) ++expected;
    EXPECT_EQ(Points(), expected) << c.pointer.x << ", " << c.pointer.y;
  }
  EXPECT_EQ(Shown().PositionCount(), 3);
}

TEST_F(LineManagerTest, SkipsRepeatedPointsAndResumesAfterLeavingThePad) {
  for (int i = 0; i < 5; ++i) Frame({200, 300}, true);
  EXPECT_EQ(Points(), 1u) << "holding still adds one point";
  Frame({210, 300}, true);
  // This point is not the latest but the one before it, so a new point is compared with more than
  // its predecessor.
  Frame({200, 300}, true);
  EXPECT_EQ(Points(), 2u) << "a revisited point adds nothing";
  Frame({20, 300}, true);
  EXPECT_EQ(Points(), 2u) << "outside the pad collection pauses";
  Frame({300, 400}, true);
  EXPECT_EQ(Points(), 3u) << "and coming back continues the same stroke";
  // Pixels are doubled into reference units, so (200, 300) shows at (400, 600). The revisited
  // point and the one outside leave no trace.
  EXPECT_EQ(Shown().Positions(), (std::vector<glm::vec3>{{400, 600, 0}, {420, 600, 0}, {600, 800, 0}}));
}

TEST_F(LineManagerTest, StopsAtFiveHundredPoints) {
  // Steps of half a pixel run from x 60 to 310, all inside the pad and all different, so only the
  // limit can stop the last point.
  for (const glm::vec2& p : StraightPoints({60, 200}, {0.5f, 0}, 501)) Frame(p, true);
  EXPECT_EQ(Points(), LineManager::MAX_POINTS);
  EXPECT_EQ(Shown().PositionCount(), 500);
  EXPECT_EQ(Shown().GetPosition(499), glm::vec3(2 * (60 + 0.5f * 499), 400, 0)) << "the 501st point is not added";
  Frame({310, 200}, false);
  // The limit ends collection but not the stroke: the release still builds a wing from all 500
  // points.
  EXPECT_EQ(Wing("Right Wing").SharedMesh()->VertexCount(), MeshGeneratorLine2D::VertexCount(500, 5));
}

TEST_F(LineManagerTest, ShowsTheLineInReferenceUnits) {
  RestartAt(0, 720, 1280);
  Frame({360, 640}, true);
  ASSERT_EQ(Shown().PositionCount(), 1);
  // 720 pixels stand for 1080 units, a factor of 1.5, so 360 becomes 540 and 640 becomes 960.
  EXPECT_EQ(Shown().GetPosition(0), glm::vec3(540, 960, 0));
}

TEST_F(LineManagerTest, ReleaseAppliesTheStrokeLengthInCanvasUnits) {
  RestartAt(0, 1080, 1920);  // one unit a pixel; the pad spans x 108 ... 972, y 192 ... 1152
  struct Case {
    std::vector<glm::vec2> stroke;
    float length;
  };
  std::vector<glm::vec2> overlong = StraightPoints({120, 300}, {4, 0}, 201);            // 800 across
  // Starts one step above the end of the first leg, so its 100 points add 100 steps of 4. The
  // whole is 1200 long with only 301 points, so the length limit applies and not the point limit.
  for (const auto& p : StraightPoints({920, 304}, {0, 4}, 100)) overlong.push_back(p);  // then 400 up
  // 351 points make 350 steps of 2, which is 700. Steps of (3, 4) are 5 long, so 100 of them make
  // 500.
  const Case cases[] = {
      {StraightPoints({150, 500}, {2, 0}, 351), 700.0f},
      {StraightPoints({150, 500}, {3, 4}, 101), 500.0f},
      {overlong, LineManager::MAX_LENGTH},
  };
  for (const Case& c : cases) {
    Stroke(c.stroke);
    EXPECT_NEAR(Length(), c.length, 1e-2f);
    EXPECT_NEAR(Flight().FlightSpeed(), (2000.0f - c.length) / flight_testing::RIG_FLIGHT_SPEED, 1e-3f);
    // A longer stroke lowers the nose: 500 gives 80 - 65 = 15 degrees, and 700 gives 80 - 91 =
    // -11.
    EXPECT_NEAR(Flight().TargetPitch(), 80.0f - 130.0f * c.length / 1000.0f, 1e-3f);
    EXPECT_EQ(Points(), 0u);
    EXPECT_EQ(Shown().PositionCount(), 0);
  }
  EXPECT_NEAR(Events("stroke")[0]["length"].get<float>(), 700.0f, 1e-2f);
}

// On 540 x 960 the canvas shows two reference units per pixel.
TEST_F(LineManagerTest, EveryDrawingFrameStartsTheLengthAgain) {
  Stroke(StraightPoints({100, 200}, {2, 0}, 101));
  // 100 steps of 2 pixels are 200 pixels, or 400 units.
  EXPECT_NEAR(Length(), 400.0f, 1e-3f);
  Frame({20, 300}, true);
  EXPECT_NEAR(Length(), 400.0f, 1e-3f) << "a frame outside the pad does not touch it";
  // The first collected point clears the length of the stroke before. The next Stroke call begins
  // on this same point, which therefore adds nothing.
  Frame({150, 300}, true);
  EXPECT_EQ(Length(), 0.0f);
  Stroke(StraightPoints({150, 300}, {0, 2}, 51));
  EXPECT_NEAR(Length(), 200.0f, 1e-3f) << "the second stroke does not add to the first";
}

TEST_F(LineManagerTest, ATapLeavesNothingBehind) {
  Frame({100, 200}, true);
  Frame({100, 200}, false);
  EXPECT_EQ(Points(), 0u) << "a tap is no stroke";
  EXPECT_EQ(Shown().PositionCount(), 0) << "and is not shown";
  EXPECT_FALSE(Wing("Right Wing").SharedMesh());
  EXPECT_FALSE(Game().MStartGame);
  EXPECT_EQ(EventCount("stroke"), 0u);

  Frame({130, 240}, true);
  Frame({160, 280}, true);
  Frame({500, 900}, false);  // released far outside the pad
  EXPECT_EQ(Points(), 0u);
  // From (130, 240) to (160, 280) is 50 pixels, or 100 units. Had the tap's point stayed, another
  // 50 pixels would bring it to 200, and the release position is not added either.
  EXPECT_NEAR(Length(), 100.0f, 1e-4f) << "the next stroke starts afresh, not from the tap";
  EXPECT_TRUE(Wing("Right Wing").SharedMesh());
}

// The same gesture on the pad is one length on every screen: strokes are measured in
// the canvas's reference units, whatever the pixels.
TEST_F(LineManagerTest, OneGestureMeasuresTheSameOnEveryScreenOfTheCanvasShape) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{540, 960}, Case{1080, 1920}, Case{720, 1280}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    RestartAt(0, c.width, c.height);
    const float pixel = static_cast<float>(c.width) / 1080.0f;  // pixels per unit
    // Start and step are scaled with the screen, so in units it is always 100 steps of 5. At 540
    // wide, pixel is 0.5 and the step is (1.5, 2) pixels.
    Stroke(StraightPoints(glm::vec2(300, 400) * pixel, glm::vec2(3, 4) * pixel, 101));
    EXPECT_NEAR(Length(), 500.0f, 1e-2f);
    EXPECT_NEAR(Events("stroke")[0]["length"].get<float>(), 500.0f, 1e-2f);
  }
  // Other shapes scale by the canvas's own factor, the geometric mean of both ratios.
  RestartAt(0, 540, 1170);
  Stroke(StraightPoints({100, 300}, {1, 0}, 201));
  // The ratios are 0.5 and about 0.609, whose geometric mean is about 0.552, so 200 pixels measure
  // about 362 units.
  EXPECT_NEAR(Length(), 200.0f / std::sqrt((540.0f / 1080.0f) * (1170.0f / 1920.0f)), 1e-2f);
}

TEST_F(LineManagerTest, ThePreviewFollowsTheFingerWhenTheScreenChanges) {
  Frame({200, 300}, true);
  Frame({240, 300}, true);
  EXPECT_EQ(Shown().Positions(), (std::vector<glm::vec3>{{400, 600, 0}, {480, 600, 0}}));
  engine_->device.SetScreenSize(1080, 960);
  // The repeated point adds nothing to the stroke, but the frame still places the whole line
  // again.
  Frame({240, 300}, true);
  // The preview scales each axis by itself, unlike the length: x now has one unit per pixel, so
  // 200 stays 200, while y keeps two, so 300 stays at 600.
  EXPECT_EQ(Shown().Positions(), (std::vector<glm::vec3>{{200, 600, 0}, {240, 600, 0}}))
      << "every point is placed again for the new screen";
}

TEST_F(LineManagerTest, BothWingsGetTheSameMeshAndOnlyTheFirstStrokeStartsTheGame) {
  Stroke({{100, 200}, {170, 200}, {240, 260}});
  const auto right = Wing("Right Wing").SharedMesh();
  const auto left = Wing("Left Wing").SharedMesh();
  ASSERT_TRUE(right && left);
  EXPECT_NE(right, left);
  EXPECT_EQ(right->Vertices(), left->Vertices());
  EXPECT_EQ(right->Triangles(), left->Triangles());
  EXPECT_EQ(right->Normals(), left->Normals());
  EXPECT_EQ(right->VertexCount(), MeshGeneratorLine2D::VertexCount(3, 5));
  EXPECT_EQ(right->Vertices()[0], glm::vec3(0, 0, 0)) << "the wing begins at its filter's origin";
  EXPECT_TRUE(Game().MStartGame);
  EXPECT_FALSE(Object("Panel Start").ActiveSelf());
  EXPECT_TRUE(Object("Restart Button").ActiveSelf());

  // A second stroke in a running game is recorded and applied, but must not send another start
  // event.
  Stroke({{100, 200}, {120, 200}});
  EXPECT_EQ(EventCount("stroke"), 2u);
  EXPECT_EQ(EventCount("start"), 1u);
  EXPECT_NE(Wing("Right Wing").SharedMesh(), right) << "each stroke replaces the wings";
}

TEST_F(LineManagerTest, BlockedStatesStopCollectionAndRelease) {
  // Collecting and applying are separate expectations because the flight limit stops new points
  // while a release still applies those already drawn.
  struct Case {
    const char* name;
    bool gameOver, finish, limit;
    bool collects, applies;
  };
  const Case cases[] = {
      {"free", false, false, false, true, true},
      {"MGameOver", true, false, false, false, false},
      {"MFinish", false, true, false, false, false},
      {"MLimitFlightReached", false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartAt(0);
    // Two points are drawn before the state is set, so there is a stroke to release. The third
    // point, inside the blocked frame, shows whether collecting goes on.
    Frame({100, 200}, true);
    Frame({150, 200}, true);
    // The ceiling check of the flight controller clears the limit in every frame
    // below it, after the drawing input has read it: set it again before each frame.
    auto blockedFrame = [&](glm::vec2 p, bool held) {
      Game().MGameOver = c.gameOver;
      Game().MFinish = c.finish;
      Flight().MLimitFlightReached = c.limit;
      Frame(p, held);
    };
    blockedFrame({200, 200}, true);
    EXPECT_EQ(Points(), c.collects ? 3u : 2u);
    blockedFrame({200, 200}, false);
    EXPECT_EQ(EventCount("stroke"), c.applies ? 1u : 0u);
    EXPECT_EQ(Points(), c.applies ? 0u : 2u);
    EXPECT_EQ(Shown().PositionCount(), c.applies ? 0 : 2) << "a stroke never applied stays shown";
    EXPECT_EQ(static_cast<bool>(Wing("Right Wing").SharedMesh()), c.applies);
    // The plane has no speed until a stroke is applied, so a positive speed shows that the release
    // got through.
    EXPECT_EQ(Flight().FlightSpeed() > 0.0f, c.applies);
  }
}

TEST_F(LineManagerTest, WingFiltersSitAtThePlanesAnchorsAndFlyWithIt) {
  struct Case {
    int plane;
    glm::vec3 left, right;
  };
  const Case cases[] = {{0, {-1, 20.25f, 0.5f}, {1, 20.25f, 0.5f}}, {1, {-2, 20, 0}, {2, 20, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    // Stored before the restart, because the plane is chosen while the scene starts.
    engine::Prefs::SetInt("Plane", c.plane);
    RestartAt(0);
    engine::Transform& left = Object("Left Wing").GetTransform();
    engine::Transform& right = Object("Right Wing").GetTransform();
    Frame();
    EXPECT_EQ(left.Position(), c.left);
    EXPECT_EQ(right.Position(), c.right);
    // The left filter keeps its own half turn, which copying the anchor's rotation would
    // overwrite.
    EXPECT_EQ(left.LocalEulerAngles().y, 180.0f) << "only the position is copied";

    Stroke({{100, 200}, {300, 200}});
    for (int i = 0; i < 30; ++i) Frame();
    const glm::vec3 moved = Plane().Position() - glm::vec3(0, 20, 0);
    // Without real movement the two distance checks below would prove nothing new.
    ASSERT_GT(glm::length(moved), 1.0f);
    // The plane starts at (0, 20, 0), so taking that away turns the first position into an offset
    // from the plane, such as (-1, 0.25, 0.5). TransformPoint then carries it to where the plane
    // has flown and turned.
    EXPECT_LT(glm::distance(left.Position(), Plane().TransformPoint(c.left - glm::vec3(0, 20, 0))), 1e-4f);
    EXPECT_LT(glm::distance(right.Position(), Plane().TransformPoint(c.right - glm::vec3(0, 20, 0))), 1e-4f);
  }
}

}  // namespace
