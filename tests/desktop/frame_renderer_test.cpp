// What the window shows, read back from its screenshot: lit meshes through the main
// camera with back faces culled, translucent surfaces blended back to front, lines,
// UI panels and texts on top, buttons that look pressed; the sun's shadows, and far
// surfaces that fade into the sky.
#include "desktop/window_fixture.h"

#include "engine/render/line_renderer.h"
#include "engine/ui/button.h"

namespace {

using desktop_testing::Pixel;
using desktop_testing::Png;

class FrameRendererTest : public desktop_testing::WindowTest {};

bool Bluish(const Pixel& p) { return p.b > p.r + 40 && p.b > p.g; }

// Black down to the horizon and below, so that what is drawn stands on plain black.
void BlackSky(const engine::Ref<engine::Camera>& camera) {
  engine::SkyLight light = camera->Light();
  light.horizonColor = engine::Color::Black();
  camera->SetLight(light);
}

TEST_F(FrameRendererTest, AMeshAndAUITextStandWhereTheSceneHasThem) {
  MakeCamera({0, 0, -10});
  MakeMesh("cube", {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1}, glm::vec3(2.0f));
  auto canvas = MakeCanvas();
  // A title across the top 300 units (150 px) of the screen.
  auto title = MakeRect(canvas, "Title", {0, 1}, {1, 1}, {0, 300}, {0, -150});
  auto text = title->AddComponent<engine::Text>();
  text->SetText("WINGLINE");
  text->SetFontSize(140);
  text->SetAlignment(engine::TextAlignment::MiddleCenter);
  text->SetColor(engine::Color::Black());
  // A white panel 400 x 200 units near the bottom.
  auto panel = MakeRect(canvas, "Panel", {0.5f, 0}, {0.5f, 0}, {400, 200}, {0, 200});
  panel->AddComponent<engine::Image>()->SetColor(engine::Color::White());

  ASSERT_EQ(RunWindow(3), 3);
  const Png png(Shot());
  ASSERT_TRUE(png.Loaded());
  EXPECT_EQ(png.Width(), 540);
  EXPECT_EQ(png.Height(), 960);

  const Pixel cube = png.At(270, 480);
  EXPECT_GT(cube.r, 100);
  EXPECT_LT(cube.g, 60);
  EXPECT_TRUE(Bluish(png.At(20, 480))) << "sky beside the cube";
  EXPECT_TRUE(Bluish(png.At(270, 700))) << "sky between the cube and the title";
  // The title's letters are dark on the sky.
  const int ink = png.Count(60, 835, 480, 935, [](const Pixel& p) { return p.Luminance() < 0.15f; });
  EXPECT_GT(ink, 1500);
  EXPECT_EQ(png.Count(0, 835, 40, 935, [](const Pixel& p) { return p.Luminance() < 0.15f; }), 0) << "centred";
  // The panel: white at its middle (x 170..370, y 50..150).
  const Pixel white = png.At(270, 100);
  EXPECT_GT(white.r, 230);
  EXPECT_GT(white.b, 230);
}

TEST_F(FrameRendererTest, OnlyFrontFacesAreDrawn) {
  MakeCamera({0, 0, -5});
  // The quad faces -Z, towards the camera; the second one is turned away.
  MakeMesh("quad", {-1, 0, 0}, {0.1f, 0.9f, 0.1f, 1});
  auto away = MakeMesh("quad", {1, 0, 0}, {0.1f, 0.9f, 0.1f, 1});
  away->GetTransform().SetEulerAngles({0, 180, 0});
  ASSERT_EQ(RunWindow(1), 1);
  const Png png(Shot());
  ASSERT_TRUE(png.Loaded());
  const Pixel front = png.At(270 - 94, 480);
  EXPECT_GT(front.g, 120);
  EXPECT_LT(front.r, 60);
  EXPECT_TRUE(Bluish(png.At(270 + 94, 480))) << "the back face shows the sky";
}

TEST_F(FrameRendererTest, TranslucentSurfacesBlendFromBackToFront) {
  MakeCamera({0, 0, -5}, engine::Color::Black());
  // Made near one first: drawing in the order made would put red on top.
  MakeMesh("quad", {0, 0, 0}, {0, 1, 0, 0.5f});
  MakeMesh("quad", {0, 0, 1}, {1, 0, 0, 0.5f}, glm::vec3(3.0f));
  MakeMesh("cube", {0, -1.2f, 2}, {0, 0, 1, 1});
  ASSERT_EQ(RunWindow(1), 1);
  const Png png(Shot());
  ASSERT_TRUE(png.Loaded());
  const Pixel both = png.At(270, 480);
  EXPECT_GT(both.g, both.r + 20) << "green in front of red";
  EXPECT_GT(both.r, 20) << "red shows through";
  // Where the cube stands behind both, its blue shows through too.
  const Pixel cube = png.At(270, 480 - 80);
  EXPECT_GT(cube.b, 20);
}

TEST_F(FrameRendererTest, WorldAndCanvasLinesHaveTheirWidthInPixels) {
  BlackSky(MakeCamera({0, 0, -10}, engine::Color::Black()));
  auto world = World().CreateObject("Trail")->AddComponent<engine::LineRenderer>();
  world->SetPositions({{-3, 2, 0}, {3, 2, 0}});
  world->SetWidth(0.2f);
  world->SetColor({1, 1, 0, 1});
  // The stroke on the pad: reference units on the canvas, 20 units (10 px) wide.
  auto canvas = MakeCanvas();
  auto stroke = World().CreateObject("Stroke", &canvas->GetTransform())->AddComponent<engine::LineRenderer>();
  stroke->SetUseWorldSpace(false);
  stroke->SetPositions({{100, 200, 0}, {980, 200, 0}});
  stroke->SetWidth(20);
  stroke->SetColor({0, 1, 1, 1});
  ASSERT_EQ(RunWindow(1), 1);
  const Png png(Shot());
  ASSERT_TRUE(png.Loaded());
  // y = 2 at 10 units: 480 + 2 / tan(30 deg) / 10 * 480 = 646 px; 0.2 units are about 17 px.
  const Pixel trail = png.At(270, 646);
  EXPECT_GT(trail.r, 200);
  EXPECT_GT(trail.g, 200);
  EXPECT_LT(trail.b, 40);
  EXPECT_LT(png.At(270, 646 + 12).r, 40);
  // The stroke: y 100 px, from x 50 to 490, with round ends.
  const auto cyan = [](const Pixel& p) { return p.r < 60 && p.g > 200 && p.b > 200; };
  for (int x : {60, 270, 480}) EXPECT_TRUE(cyan(png.At(x, 100))) << x;
  EXPECT_TRUE(cyan(png.At(270, 104)));
  EXPECT_FALSE(cyan(png.At(270, 107)));
  EXPECT_TRUE(cyan(png.At(46, 100)));
  EXPECT_FALSE(cyan(png.At(43, 100)));
}

TEST_F(FrameRendererTest, AButtonClickedThroughTheWindowLooksPressedWhileHeld) {
  BlackSky(MakeCamera({0, 0, -10}, engine::Color::Black()));
  auto canvas = MakeCanvas();
  // 400 x 160 units at the middle: pixels x 170..370, y 440..520.
  auto object = MakeRect(canvas, "Start", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 160});
  object->AddComponent<engine::Image>()->SetColor({1.0f, 0.8f, 0.1f, 1.0f});
  auto button = object->AddComponent<engine::Button>();
  int clicks = 0;
  button->AddClickListener([&] { ++clicks; });
  auto pointer = [](engine::Engine& e) {
    const long frame = e.clock.frameCount;
    if (frame == 2) e.device.SetPointer({270, 480}, true);
    if (frame == 6) e.device.SetPointer({272, 481}, false);
  };
  const auto below = [](const Png& png) { return png.At(270, 437); };

  ASSERT_EQ(RunWindow(4, pointer), 4);
  {
    const Png held(Shot());
    ASSERT_TRUE(held.Loaded());
    EXPECT_GT(below(held).r, 150) << "the pressed button sits lower";
  }
  EXPECT_EQ(clicks, 0);
  ASSERT_EQ(RunWindow(4, pointer), 4);
  EXPECT_EQ(clicks, 1);
  const Png released(Shot());
  ASSERT_TRUE(released.Loaded());
  EXPECT_LT(below(released).r, 100) << "and comes back up";
}

class SceneLightTest : public desktop_testing::WindowTest {};

// A box over a floor, the sun straight above: the floor right under it is in its shadow,
// the floor beside it in the sun; a box placed away from the light's line casts nothing there.
TEST_F(SceneLightTest, TheSunsShadowFallsUnderWhatStandsInItsLight) {
  auto camera = MakeCamera({0, 12, -12});
  camera->GetTransform().SetEulerAngles({45, 0, 0});
  engine::SkyLight light = camera->Light();
  light.toSun = {0, 1, 0};
  camera->SetLight(light);
  MakeMesh("cube", {0, -0.5f, 0}, {0.8f, 0.8f, 0.8f, 1}, {40, 1, 40});
  auto box = MakeMesh("cube", {0, 4, 0}, {0.8f, 0.2f, 0.2f, 1}, {2, 2, 2});
  ASSERT_EQ(RunWindow(1), 1);
  // The floor point under the box, seen past the box's front edge, and one to its side.
  const auto floorAt = [&](glm::vec3 p) {
    const glm::vec3 s = camera->WorldToScreenPoint(p);
    const Png png(Shot());
    return png.At(static_cast<int>(s.x), static_cast<int>(s.y)).Luminance();
  };
  const float shaded = floorAt({0, 0, 0.9f}), lit = floorAt({5, 0, 0.9f});
  EXPECT_LT(shaded, lit * 0.8f) << "shaded " << shaded << ", lit " << lit;
  box->GetTransform().SetPosition({-14, 4, 8});
  ASSERT_EQ(RunWindow(1), 1);
  EXPECT_NEAR(floorAt({0, 0, 0.9f}), lit, 0.02f) << "no shadow without the box above";
}

// Far surfaces end in the very colour of the sky behind them: a wall near the far plane,
// left of the view, and the open sky right of it meet without a step, at any aspect.
TEST_F(SceneLightTest, DistantSurfacesFadeIntoTheSkyWithoutASeam) {
  auto camera = MakeCamera({0, 0, 0});
  camera->SetFarClipPlane(1000.0f);
  MakeMesh("cube", {-500, 0, 950}, {0.1f, 0.6f, 0.1f, 1}, {1000, 400, 10});
  for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(540, 1170), glm::ivec2(960, 540)}) {
    SCOPED_TRACE(screen.x);
    engine_->device.width = screen.x;
    engine_->device.height = screen.y;
    ASSERT_EQ(RunWindow(1), 1);
    const Png png(Shot());
    ASSERT_EQ(png.Width(), screen.x);
    const int y = screen.y / 2 + screen.y / 10, middle = screen.x / 2;
    const Pixel wall = png.At(middle - 6, y), sky = png.At(middle + 6, y);
    EXPECT_NEAR(wall.r, sky.r, 4);
    EXPECT_NEAR(wall.g, sky.g, 4);
    EXPECT_NEAR(wall.b, sky.b, 4);
  }
}

}  // namespace
