// Every level as the window draws it, along its winning replay, at three moments: the
// frame's draw calls and triangles stay within a phone's budget (and are printed per
// level), no band of one flat colour lies across the view below the horizon, the frame
// is multisampled, and soon after the start the plane's shadow is in the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

#include "desktop/window_fixture.h"
#include "engine/core/engine.h"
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
#include "level_run.h"

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr long DRAW_CALL_BUDGET = 100;
constexpr long TRIANGLE_BUDGET = 150000;
const std::set<long> CHECKED_FRAMES{100, 400, 900};
// Shortly after the first stroke every level's plane flies over ground it shadows; later
// the ground under it may lie behind a ridge, or the flight is over.
constexpr long SHADOW_FRAME = 100;
constexpr int SHADOW_PIXELS = 300;

using level_render::At;
using level_render::LevelRun;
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

class LevelFramesTest : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
};

TEST_F(LevelFramesTest, EveryLevelFitsTheBudgetShowsThePlanesShadowAndNoFlatBand) {
  engine::desktop::DesktopWindow window("level frames", WIDTH, HEIGHT);
  std::vector<std::filesystem::path> replays;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(WINGLINE_TEST_DATA_DIR) / "app/replays/levels"))
    replays.push_back(entry.path());
  std::sort(replays.begin(), replays.end());
  ASSERT_FALSE(replays.empty());
  for (const auto& replay : replays) {
    const std::string name = replay.stem().string();
    SCOPED_TRACE(name);
    LevelRun run(std::stoi(name.substr(5, 2)), replay);
    // Made after the engine: the renderer draws the current one.
    engine::desktop::FrameRenderer renderer(engine::desktop::FontCache::DefaultFile(), WINGLINE_ASSETS_DIR);
    EXPECT_EQ(renderer.Samples(), 4) << "multisampled where the context offers it";
    for (long frame = 0; frame <= *CHECKED_FRAMES.rbegin(); ++frame) {
      run.Frame(frame);
      if (!CHECKED_FRAMES.contains(frame)) continue;
      renderer.Render({WIDTH, HEIGHT});
      const engine::desktop::DrawStats stats = renderer.LastFrame();
      std::cout << name << " frame " << frame << ": " << stats.drawCalls << " draw calls, " << stats.triangles
                << " triangles\n";
      EXPECT_LE(stats.drawCalls, DRAW_CALL_BUDGET) << "frame " << frame;
      EXPECT_LE(stats.triangles, TRIANGLE_BUDGET) << "frame " << frame;

      const engine::desktop::Picture shown = engine::desktop::ReadFramebuffer({WIDTH, HEIGHT});
      const engine::Camera& camera = *engine::Camera::Main().Get();
      // The horizon: straight ahead at the camera's height, far away.
      glm::vec3 ahead = camera.GetTransform().Forward();
      ahead.y = 0.0f;
      const glm::vec3 far = camera.GetTransform().Position() + glm::normalize(ahead) * 2000.0f;
      const int horizon = static_cast<int>(camera.WorldToScreenPoint(far).y);
      EXPECT_LT(LongestFlatBand(shown, horizon), HEIGHT / 5) << "rows below the horizon at " << horizon;

      if (frame != SHADOW_FRAME) continue;
      // The same frame without the plane: its shadow is what grows lighter.
      const auto plane = run.Engine().GetWorld().Find("Airplane");
      ASSERT_TRUE(plane);
      const auto parts = plane->GetComponentsInChildren<engine::MeshRenderer>();
      const ScreenBox box = PlaneOnScreen(camera, parts);
      // Its meshes and its blob shadow; the smoke behind it stays.
      std::vector<engine::Ref<engine::Renderer>> shown3d;
      for (const auto& part : plane->GetComponentsInChildren<engine::Renderer>())
        if (!dynamic_cast<const engine::ParticleBurst*>(part.Get())) shown3d.push_back(part);
      for (const auto& part : shown3d) part->SetEnabled(false);
      renderer.Render({WIDTH, HEIGHT});
      const engine::desktop::Picture without = engine::desktop::ReadFramebuffer({WIDTH, HEIGHT});
      for (const auto& part : shown3d) part->SetEnabled(true);
      int shadow = 0;
      for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
          if (box.Holds(x, y)) continue;
          const float with = At(shown, x, y).Luminance(), bare = At(without, x, y).Luminance();
          shadow += with < bare * 0.92f && bare - with > 0.015f ? 1 : 0;
        }
      std::cout << name << " frame " << frame << ": " << shadow << " pixels darkened by the plane's shadow\n";
      EXPECT_GT(shadow, SHADOW_PIXELS) << "the plane's shadow is in the picture";
    }
  }
}

}  // namespace
