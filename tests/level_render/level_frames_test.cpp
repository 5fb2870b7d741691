// Every level as the window draws it, along its winning replay, at three moments and on
// three screen shapes (portrait, a taller portrait and landscape): the frame's draw
// calls and triangles stay within a phone's budget (the worst of each level is
// printed), no band of one flat colour lies across the view below the horizon, the
// frame is multisampled, the sun or moon shows in the sky, and soon after the start the
// plane's shadow is in the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <set>

#include "desktop/window_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/font_atlas.h"
#include "engine/desktop/frame_renderer.h"
#include "engine/desktop/screenshot.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "level_render/level_run.h"

namespace {

// Portrait, a taller phone's portrait and landscape.
constexpr std::array<glm::ivec2, 3> SCREEN_SHAPES{{{540, 960}, {540, 1170}, {960, 540}}};
constexpr long DRAW_CALL_BUDGET = 100;
constexpr long TRIANGLE_BUDGET = 150000;
const std::set<long> CHECKED_FRAMES{100, 400, 900};
// Shortly after the first stroke every level's plane flies over ground it shadows; later
// the ground under it may lie behind a ridge, or the flight is over.
constexpr long SHADOW_FRAME = 100;
constexpr int SHADOW_PIXELS = 300;

using level_render::At;
using level_render::Rgb;

// Screen pixels around the plane's drawn parts, a few pixels wider.
struct ScreenBox {
  glm::vec2 min{1e9f}, max{-1e9f};
  bool Holds(int x, int y) const {
    const glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

ScreenBox PlaneOnScreen(const engine::Camera& camera, const std::vector<engine::Ref<engine::MeshRenderer>>& parts) {
  ScreenBox box;
  for (const auto& part : parts) {
    const engine::Bounds b = part->GetBounds();
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner =
          b.center + b.extents * glm::vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
      const glm::vec2 s(camera.WorldToScreenPoint(corner));
      box.min = glm::min(box.min, s - 4.0f);
      box.max = glm::max(box.max, s + 4.0f);
    }
  }
  return box;
}

// The rows of the longest run, below the horizon, in which every row is nearly one
// colour and nearly the colour of the run's first row.
int LongestFlatBand(const engine::desktop::Picture& picture, int horizon) {
  const auto flat = [&](int y, Rgb& mean) {
    Rgb lo{255, 255, 255}, hi{0, 0, 0};
    long r = 0, g = 0, b = 0;
    for (int x = 0; x < picture.width; ++x) {
      const Rgb p = At(picture, x, y);
      lo = {std::min(lo.r, p.r), std::min(lo.g, p.g), std::min(lo.b, p.b)};
      hi = {std::max(hi.r, p.r), std::max(hi.g, p.g), std::max(hi.b, p.b)};
      r += p.r, g += p.g, b += p.b;
    }
    mean = {static_cast<int>(r / picture.width), static_cast<int>(g / picture.width),
            static_cast<int>(b / picture.width)};
    return hi.r - lo.r < 8 && hi.g - lo.g < 8 && hi.b - lo.b < 8;
  };
  int longest = 0, run = 0;
  Rgb first{}, mean{};
  for (int y = std::min(horizon, picture.height - 1); y >= 0; --y) {
    const bool isFlat = flat(y, mean);
    const bool sameAsRun =
        run > 0 && std::abs(mean.r - first.r) < 8 && std::abs(mean.g - first.g) < 8 && std::abs(mean.b - first.b) < 8;
    if (!isFlat) {
      run = 0;
    } else if (sameAsRun) {
      ++run;
    } else {
      run = 1;
      first = mean;
    }
    longest = std::max(longest, run);
  }
  return longest;
}

// The sun's or moon's disc as the sky draws it: the sun's hue at full brightness,
// mostly whitened, about 3.6 degrees across.
constexpr float DISC_RADIUS_DEGREES = 1.8f;
Rgb DiscColour(const engine::Color& sun) {
  const float brightest = std::max({sun.r, sun.g, sun.b, 0.001f});
  const auto channel = [&](float c) { return static_cast<int>(std::lround((c / brightest * 0.3f + 0.7f) * 255.0f)); };
  return {channel(sun.r), channel(sun.g), channel(sun.b)};
}

// Whether the sky's disc shows: most of five points round its centre have its colour.
bool DiscShows(const engine::desktop::Picture& picture, const engine::Camera& camera) {
  const engine::SkyLight& light = camera.Light();
  const glm::vec3 eye = camera.GetTransform().Position();
  const glm::vec3 toSun = glm::normalize(light.toSun);
  if (glm::dot(toSun, camera.GetTransform().Forward()) <= 0.0f) return false;
  const glm::vec3 centre = camera.WorldToScreenPoint(eye + toSun * camera.FarClipPlane() * 0.5f);
  const float radius = static_cast<float>(picture.height) * 0.5f * std::tan(glm::radians(DISC_RADIUS_DEGREES)) /
                       std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
  const Rgb disc = DiscColour(light.sunColor);
  int matching = 0;
  for (const glm::vec2 step : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
    const glm::vec2 p = glm::vec2(centre) + step * radius * 0.5f;
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
    const Rgb seen = At(picture, x, y);

    matching += std::abs(seen.r - disc.r) <= 24 && std::abs(seen.g - disc.g) <= 24 && std::abs(seen.b - disc.b) <= 24;
  }
  return matching >= 3;
}

// How many pixels outside the plane's own box its shadow darkens: the frame drawn again
// without the plane's meshes and its blob shadow (the smoke behind it stays).
int ShadowPixels(level_render::LevelRun& run, engine::desktop::FrameRenderer& renderer,
                 const engine::desktop::Picture& shown, glm::ivec2 screen) {
  const engine::Camera& camera = *engine::Camera::Main().Get();
  const auto plane = run.Engine().GetWorld().Find("Airplane");
  if (!plane) {
    ADD_FAILURE() << "no Airplane";
    return 0;
  }
  const ScreenBox box = PlaneOnScreen(camera, plane->GetComponentsInChildren<engine::MeshRenderer>());
  std::vector<engine::Ref<engine::Renderer>> parts;
  for (const auto& part : plane->GetComponentsInChildren<engine::Renderer>())
    if (!dynamic_cast<const engine::ParticleBurst*>(part.Get())) parts.push_back(part);
  for (const auto& part : parts) part->SetEnabled(false);
  renderer.Render(screen);
  const engine::desktop::Picture without = engine::desktop::ReadFramebuffer(screen);
  for (const auto& part : parts) part->SetEnabled(true);
  int shadow = 0;
  for (int y = 0; y < screen.y; ++y)
    for (int x = 0; x < screen.x; ++x) {
      if (box.Holds(x, y)) continue;
      const float with = At(shown, x, y).Luminance(), bare = At(without, x, y).Luminance();
      shadow += with < bare * 0.92f && bare - with > 0.015f ? 1 : 0;
    }
  return shadow;
}

// The screen row of the horizon: straight ahead at the camera's height, far away.
int HorizonRow(const engine::Camera& camera) {
  glm::vec3 ahead = camera.GetTransform().Forward();
  ahead.y = 0.0f;
  const glm::vec3 far = camera.GetTransform().Position() + glm::normalize(ahead) * 2000.0f;
  return static_cast<int>(camera.WorldToScreenPoint(far).y);
}

// The most a level's frames asked of the budget, and when.
struct Worst {
  long drawCalls = 0, drawCallsFrame = 0;
  long triangles = 0, trianglesFrame = 0;
  void Add(const engine::desktop::DrawStats& stats, long frame) {
    if (stats.drawCalls > drawCalls) drawCalls = stats.drawCalls, drawCallsFrame = frame;
    if (stats.triangles > triangles) triangles = stats.triangles, trianglesFrame = frame;
  }
};

std::string ShapeName(glm::ivec2 screen) { return std::to_string(screen.x) + "x" + std::to_string(screen.y); }

}  // namespace

namespace glm {
// Names a screen shape in the test's messages.
inline void PrintTo(const ivec2& screen, std::ostream* out) { *out << screen.x << "x" << screen.y; }
}  // namespace glm

namespace {

class LevelFramesTest : public testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
};

TEST_P(LevelFramesTest, EveryLevelFitsTheBudgetShowsTheSunAndThePlanesShadowAndNoFlatBand) {
  const glm::ivec2 screen = GetParam();
  engine::desktop::DesktopWindow window("level frames", screen.x, screen.y, false, false);
  ASSERT_EQ(window.DrawableSize(), screen);
  const std::vector<level_render::LevelReplay> levels = level_render::LevelReplays();
  ASSERT_FALSE(levels.empty());
  const level_render::PadLayout recorded = level_render::PadLayout::On(level_render::ReplayScreen(levels[0].replay));
  const level_render::PadLayout shown = level_render::PadLayout::On(screen);
  int levelsShowingTheSun = 0;
  for (const level_render::LevelReplay& level : levels) {
    const std::string name = level.Label() + " " + ShapeName(screen);
    SCOPED_TRACE(name);
    if (!std::filesystem::exists(level.replay)) {
      ADD_FAILURE() << "no winning replay " << level.replay;
      continue;
    }
    level_render::LevelRun run(level, screen, recorded, shown);
    // Made after the engine: the renderer draws the current one.
    engine::desktop::FrameRenderer renderer(engine::desktop::FontCache::DefaultFile(), WINGLINE_ASSETS_DIR);
    EXPECT_EQ(renderer.Samples(), 4) << "multisampled where the context offers it";
    Worst worst;
    int discShown = 0;
    for (const long frame : CHECKED_FRAMES) {
      run.RunTo(frame);
      renderer.Render(screen);
      const engine::desktop::DrawStats stats = renderer.LastFrame();
      worst.Add(stats, frame);
      EXPECT_LE(stats.drawCalls, DRAW_CALL_BUDGET) << "frame " << frame;
      EXPECT_LE(stats.triangles, TRIANGLE_BUDGET) << "frame " << frame;

      const engine::desktop::Picture picture = engine::desktop::ReadFramebuffer(screen);
      const engine::Camera& camera = *engine::Camera::Main().Get();
      const int horizon = HorizonRow(camera);
      EXPECT_LT(LongestFlatBand(picture, horizon), screen.y / 5)
          << "frame " << frame << ": rows below the horizon at " << horizon;
      const bool disc = DiscShows(picture, camera);
      discShown += disc ? 1 : 0;
      std::cout << name << " frame " << frame << ": disc " << (disc ? "shown" : "hidden") << "\n";
      if (frame != SHADOW_FRAME) continue;
      const int shadow = ShadowPixels(run, renderer, picture, screen);
      std::cout << name << " frame " << frame << ": " << shadow << " pixels darkened by the plane's shadow\n";
      EXPECT_GT(shadow, SHADOW_PIXELS) << "the plane's shadow is in the picture";
    }
    std::cout << name << ": at most " << worst.drawCalls << " draw calls (frame " << worst.drawCallsFrame << "), "
              << worst.triangles << " triangles (frame " << worst.trianglesFrame << "), sun shown in " << discShown
              << " of " << CHECKED_FRAMES.size() << " frames\n";
    levelsShowingTheSun += discShown > 0 ? 1 : 0;
  }
  // The sun or moon stands low ahead, where the view shows it on most levels; an arch,
  // a ridge or a dive hides it on some.
  EXPECT_GE(levelsShowingTheSun * 3, static_cast<int>(levels.size()) * 2)
      << levelsShowingTheSun << " of " << levels.size() << " levels show the sun or moon";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelFramesTest, testing::ValuesIn(SCREEN_SHAPES),
                         [](const testing::TestParamInfo<glm::ivec2>& info) { return ShapeName(info.param); });

}  // namespace
