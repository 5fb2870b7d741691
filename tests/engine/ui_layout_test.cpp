/*
 * Checks how canvas units turn into screen pixels and how rectangles are placed in them. Canvas
 * scale comes first, then anchors, pivots and parents, then hit tests, on an overlay canvas and on
 * one tied to a camera's viewport. Expected values are worked out against a reference size of 1080
 * x 1920 units, which the fixture's 720 x 1280 screen shows at a scale of 2/3. The last tests turn
 * the screen and run frames, since the landscape layout swaps a rectangle's placement during a
 * frame and not at the moment the size changes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/landscape_layout.h"
#include "ui_fixture.h"

namespace {

using engine::ScreenRect;
using ui_testing::Layout;
using ui_testing::UITest;

// Compares edge by edge with a small tolerance, because a scale of 2/3 has no exact floating-point
// value. The text names the failing case.
void ExpectRectNear(const ScreenRect& got, const ScreenRect& expected, const char* what) {
  EXPECT_NEAR(got.min.x, expected.min.x, 1e-3) << what;
  EXPECT_NEAR(got.min.y, expected.min.y, 1e-3) << what;
  EXPECT_NEAR(got.max.x, expected.max.x, 1e-3) << what;
  EXPECT_NEAR(got.max.y, expected.max.y, 1e-3) << what;
}

// The expected scale is (width / 1080) to the power (1 - match) times (height / 1920) to the power
// match. Match 0 follows the width alone and match 1 the height alone. For 1536 x 2048 with match
// 0.25 this is about 1.302 * 1.016 = 1.324.
TEST_F(UITest, ScaleFactorFollowsTheScreenAndTheWidthOrHeightMatch) {
  struct Row {
    int width;
    int height;
    float match;
    double scale;
  };
  const Row rows[] = {
      {1080, 1920, 0.5f, 1.0},
      {720, 1280, 0.5f, 2.0 / 3.0},
      {540, 960, 0.0f, 0.5},
      {1080, 2340, 0.0f, 1.0},
      {1080, 2340, 1.0f, 2340.0 / 1920.0},
      {1080, 2340, 0.5f, std::sqrt(2340.0 / 1920.0)},
      {1536, 2048, 0.25f, std::pow(1536.0 / 1080.0, 0.75) * std::pow(2048.0 / 1920.0, 0.25)},
  };
  for (const Row& row : rows) {
    engine_->device.SetScreenSize(row.width, row.height);
    canvas_->SetMatchWidthOrHeight(row.match);
    EXPECT_NEAR(canvas_->ScaleFactor(), row.scale, 1e-6) << row.width << "x" << row.height << " match " << row.match;
    // The canvas size in units times the scale must give back the screen. At 540 x 960 the scale
    // is 0.5, so the canvas measures 1080 x 1920 units.
    const ScreenRect units = canvas_->UnitsRect();
    EXPECT_NEAR(units.max.x * row.scale, row.width, 1e-3);
    EXPECT_NEAR(units.max.y * row.scale, row.height, 1e-3);
  }
}

TEST_F(UITest, HitTestOnTheScaledCanvasCountsEdgesAsInside) {
  // 540 x 960 reference units, 240 below the centre: pixels (180, 160) to (540, 800).
  auto pad = MakeRect("Pad", {.sizeDelta = {540, 960}, .anchoredPosition = {0, -240}});
  EXPECT_EQ(pad->GetScreenRect(), (ScreenRect{{180, 160}, {540, 800}}));

  struct Row {
    glm::vec2 point;
    bool inside;
  };
  // Points exactly on an edge or a corner are inside; a hundredth of a pixel beyond an edge is
  // already outside.
  const Row rows[] = {
      {{180, 400}, true},      {{540, 400}, true},      {{360, 160}, true},      {{360, 800}, true},
      {{180, 160}, true},      {{540, 800}, true},      {{179.99f, 400}, false}, {{540.01f, 400}, false},
      {{360, 159.99f}, false}, {{360, 800.01f}, false}, {{360, 480}, true},      {{0, 0}, false},
      {{719, 1279}, false},
  };
  engine::Ref<engine::Camera> unused = engine_->GetWorld().CreateObject("Camera")->AddComponent<engine::Camera>();
  for (const Row& row : rows) {
    EXPECT_EQ(pad->ContainsScreenPoint(row.point, nullptr), row.inside) << row.point.x << ", " << row.point.y;
    // An overlay canvas ignores the camera.
    EXPECT_EQ(pad->ContainsScreenPoint(row.point, unused.Get()), row.inside) << row.point.x << ", " << row.point.y;
  }
}

// A rectangle's size is the span between its anchors plus sizeDelta, and anchoredPosition moves
// its pivot away from the anchors. The bottom strip spans 1080 units and gives up 40, so it is
// 1040 wide, from 20 to 1060. The off-centre pivot sits at the canvas centre (540, 960), with a
// quarter of 400 to its left and three quarters of 200 below, which gives the corner (440, 810).
TEST_F(UITest, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
  struct Row {
    const char* what;
    Layout layout;
    ScreenRect units;
  };
  const Row rows[] = {
      {"stretched over the canvas",
       {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
       {{0, 0}, {1080, 1920}}},
      {"stretched with margins",
       {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-100, -200}},
       {{50, 100}, {1030, 1820}}},
      {"pinned bottom-left",
       {.anchorMin = {0, 0},
        .anchorMax = {0, 0},
        .pivot = {0, 0},
        .sizeDelta = {200, 100},
        .anchoredPosition = {10, 20}},
       {{10, 20}, {210, 120}}},
      {"pinned top-right",
       {.anchorMin = {1, 1},
        .anchorMax = {1, 1},
        .pivot = {1, 1},
        .sizeDelta = {300, 150},
        .anchoredPosition = {-30, -40}},
       {{750, 1730}, {1050, 1880}}},
      {"bottom strip",
       {.anchorMin = {0, 0},
        .anchorMax = {1, 0},
        .pivot = {0.5f, 0},
        .sizeDelta = {-40, 300},
        .anchoredPosition = {0, 50}},
       {{20, 50}, {1060, 350}}},
      {"off-centre pivot", {.pivot = {0.25f, 0.75f}, .sizeDelta = {400, 200}}, {{440, 810}, {840, 1010}}},
  };
  for (const Row& row : rows) {
    auto rect = MakeRect(row.what, row.layout);
    ExpectRectNear(rect->UnitsRect(), row.units, row.what);
    // The same rectangle in pixels is the one in units times the 2/3 scale of the 720 x 1280
    // screen.
    ExpectRectNear(rect->GetScreenRect(), {row.units.min * (2.0f / 3.0f), row.units.max * (2.0f / 3.0f)}, row.what);
  }
}

TEST_F(UITest, ParentRectangleIsTheNearestAncestorWithARect) {
  auto panel = MakeRect("Panel", {.anchorMin = {0, 0},
                                  .anchorMax = {0, 0},
                                  .pivot = {0, 0},
                                  .sizeDelta = {600, 300},
                                  .anchoredPosition = {100, 200}});
  auto group = engine_->GetWorld().CreateObject("Group", &panel->GetTransform());  // no rectangle of its own
  // The group is skipped and the panel, (100, 200) to (700, 500), counts as the parent. Anchors
  // from half to full width give x from 400 to 700. The full height of 300 less 100, centred,
  // gives y from 250 to 450.
  auto child = MakeRect("Child", {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, -100}}, group);
  ExpectRectNear(child->UnitsRect(), {{400, 250}, {700, 450}}, "child of the panel");

  // The canvas object's own rectangle is the canvas, whatever its fields say.
  auto own = canvasObject_->AddComponent<engine::UIRect>();
  ExpectRectNear(own->UnitsRect(), {{0, 0}, {1080, 1920}}, "canvas rectangle");
  EXPECT_EQ(child->GetCanvas(), canvas_.Get());

  // Without a canvas the screen is the parent and a unit is a pixel.
  auto loose = engine_->GetWorld().CreateObject("Loose")->AddComponent<engine::UIRect>();
  loose->SetAnchorMin({0, 0});
  loose->SetAnchorMax({1, 1});
  loose->SetSizeDelta({0, 0});
  EXPECT_EQ(loose->GetCanvas(), nullptr);
  EXPECT_EQ(loose->GetScreenRect(), (ScreenRect{{0, 0}, {720, 1280}}));
}

class CameraCanvasTest : public UITest {
 protected:
  // The camera stands off the origin and is turned on two axes, so a hit test that left out its
  // pose would not pass by chance. The viewport is 360 x 1280 pixels; matching the height gives a
  // scale of 1280 / 1920 = 2/3, while the width would give 1/3.
  void SetUp() override {
    UITest::SetUp();
    auto cameraObject = engine_->GetWorld().CreateObject("UICamera");
    cameraObject->GetTransform().SetPosition({3, 4, -10});
    cameraObject->GetTransform().SetEulerAngles({10, 30, 0});
    camera_ = cameraObject->AddComponent<engine::Camera>();
    camera_->SetRect({0.5f, 0.0f, 0.5f, 1.0f});  // the right half of the screen
    canvas_->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas_->SetWorldCamera(camera_);
    canvas_->SetPlaneDistance(5);
    canvas_->SetMatchWidthOrHeight(1);
  }
  engine::Ref<engine::Camera> camera_;
};

TEST_F(CameraCanvasTest, CanvasCoversTheCameraViewport) {
  EXPECT_EQ(canvas_->PixelRect(), (ScreenRect{{360, 0}, {720, 1280}}));
  EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 2.0f / 3.0f);
  auto rect =
      MakeRect("Bottom-left", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .sizeDelta = {300, 150}});
  // 300 x 150 units become 200 x 100 pixels, counted from the viewport's left edge at 360 and not
  // from the screen's.
  EXPECT_EQ(rect->GetScreenRect(), (ScreenRect{{360, 0}, {560, 100}}));
  EXPECT_TRUE(rect->ContainsScreenPoint({360, 100}, camera_.Get()));
  EXPECT_FALSE(rect->ContainsScreenPoint({359.9f, 50}, camera_.Get()));

  // Without its camera the canvas behaves as an overlay of the whole screen.
  canvas_->SetWorldCamera(nullptr);
  // The scale stays 2/3, since the height is matched and both areas are 1280 pixels high; the
  // corner alone moves from 360 to 0.
  EXPECT_EQ(rect->GetScreenRect(), (ScreenRect{{0, 0}, {200, 100}}));
}

TEST_F(CameraCanvasTest, AnotherCameraSeesTheCanvasPlaneThroughItsOwnView) {
  // 300 x 900 units are 200 x 600 pixels around the viewport's centre (540, 640).
  auto pad = MakeRect("Pad", {.sizeDelta = {300, 900}});  // pixels (440, 340) to (640, 940)
  ASSERT_EQ(pad->GetScreenRect(), (ScreenRect{{440, 340}, {640, 940}}));

  // A second camera with the same pose and a viewport shifted left by 360 pixels sees
  // the same picture 360 pixels to the left.
  auto otherObject = engine_->GetWorld().CreateObject("Other");
  otherObject->GetTransform().SetPosition(camera_->GetTransform().Position());
  otherObject->GetTransform().SetRotation(camera_->GetTransform().Rotation());
  auto other = otherObject->AddComponent<engine::Camera>();
  other->SetRect({0.0f, 0.0f, 0.5f, 1.0f});
  struct Row {
    glm::vec2 point;
    bool inside;
  };
  // The pad's x range of 440 to 640 less 360 is 80 to 280, and y is unchanged. The points outside
  // miss by a whole pixel, which leaves room for rounding in the projection.
  const Row rows[] = {{{80, 340}, true},  {{280, 940}, true},  {{180, 640}, true},
                      {{79, 640}, false}, {{281, 640}, false}, {{180, 941}, false}};
  for (const Row& row : rows)
    EXPECT_EQ(pad->ContainsScreenPoint(row.point, other.Get()), row.inside) << row.point.x << ", " << row.point.y;

  // Turned away, the other camera never sees the plane.
  otherObject->GetTransform().Rotate({0, 180, 0});
  // The same point was inside before the turn, so the facing alone makes the difference.
  EXPECT_FALSE(pad->ContainsScreenPoint({180, 640}, other.Get()));
}

// A landscape placement holds while the screen is wider than tall; turning back gives
// the rectangle its portrait placement, including a move code made before the turn.
TEST_F(UITest, LandscapeLayoutFollowsTheScreensShape) {
  // In portrait the pad stretches along the bottom, 60 units narrower than the canvas and 560
  // high. In landscape it has a fixed width of 1000 and is centred at the bottom.
  const Layout portrait{{0, 0}, {1, 0}, {0.5f, 0}, {-60, 560}, {0, 30}};
  auto rect = MakeRect("pad", portrait);
  auto layout = rect->Owner().AddComponent<engine::LandscapeLayout>();
  const engine::LandscapeLayout::Placement landscape{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {1000, 380}, {0, 24}};
  layout->SetLandscape(landscape);
  // Gathers all five values, so that a single comparison catches a field that was not switched or
  // not restored.
  auto placed = [&] {
    return engine::LandscapeLayout::Placement{rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->SizeDelta(),
                                              rect->AnchoredPosition()};
  };
  const engine::LandscapeLayout::Placement made = placed();
  RunFrames(1);
  EXPECT_EQ(placed(), made) << "portrait at the start";
  // The move is made while portrait is in force. The later return to portrait must bring back this
  // position and not the one the rectangle was made with.
  rect->SetAnchoredPosition({0, 40});
  engine::LandscapeLayout::Placement moved = made;
  moved.anchoredPosition = {0, 40};

  struct Step {
    int width;
    int height;
    engine::LandscapeLayout::Placement expected;
  };
  // The order matters, as each step starts from the placement the last one left. A second
  // landscape size must not disturb the landscape placement, and a square screen is not wider than
  // tall, so 800 x 800 keeps portrait.
  const Step steps[] = {
      {1280, 720, landscape}, {1920, 1080, landscape}, {720, 1280, moved}, {800, 800, moved}, {1280, 720, landscape}};
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.width << " x " << step.height);
    engine_->device.SetScreenSize(step.width, step.height);
    RunFrames(1);
    EXPECT_EQ(placed(), step.expected);
  }
}

// A layout switched off while the screen turns takes the new shape's placement in the
// first frame it is on again.
TEST_F(UITest, LandscapeLayoutSwitchedOffDuringATurnFollowsItWhenBackOn) {
  const Layout portrait{{0, 0}, {1, 0}, {0.5f, 0}, {-60, 560}, {0, 30}};
  auto rect = MakeRect("pad", portrait);
  auto layout = rect->Owner().AddComponent<engine::LandscapeLayout>();
  const engine::LandscapeLayout::Placement landscape{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {1000, 380}, {0, 24}};
  layout->SetLandscape(landscape);
  RunFrames(2);
  // The layout goes off before the size changes, so the frames that follow must leave the
  // rectangle alone although the screen is now wide.
  layout->SetEnabled(false);
  engine_->device.SetScreenSize(1280, 720);
  RunFrames(2);
  EXPECT_EQ(rect->SizeDelta(), glm::vec2(-60, 560)) << "off: still portrait";
  layout->SetEnabled(true);
  // One frame has to be enough to catch up, although the size last changed while the layout was
  // off.
  RunFrames(1);
  EXPECT_EQ(rect->SizeDelta(), landscape.sizeDelta);
  EXPECT_EQ(rect->AnchoredPosition(), landscape.anchoredPosition);
}

}  // namespace
