// Every level's win as the window draws it, in portrait and in landscape: flown along
// its winning replay to the frame of the win, no region of nearly one colour (a banner
// or a panel in front of the view) covers more than half of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <vector>

#include "engine/desktop/desktop_window.h"
#include "engine/desktop/font_atlas.h"
#include "engine/desktop/frame_renderer.h"
#include "engine/desktop/screenshot.h"
#include "game/flow/game_manager.h"
#include "level_run.h"

namespace {

using level_render::At;
using level_render::LevelRun;
using level_render::Rgb;

struct Shape {
  int width;
  int height;
};
constexpr Shape SHAPES[] = {{540, 960}, {960, 540}};
constexpr long MAX_FRAMES = 90 * 60;
constexpr int STEP = 2;       // every other pixel of every other row: a region that large shows at half the detail
constexpr int SAME = 10;      // the most a channel of a region's pixel differs from its first pixel's
constexpr double MOST = 0.5;  // of the screen

// The share of the screen taken by its largest region of four-way connected pixels,
// each within SAME of the colour of the pixel the region was grown from.
double LargestRegion(const engine::desktop::Picture& picture) {
  const int w = picture.width / STEP;
  const int h = picture.height / STEP;
  const auto at = [&](int i) { return At(picture, (i % w) * STEP, (i / w) * STEP); };
  std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
  std::vector<int> stack;
  long largest = 0;
  for (int start = 0; start < w * h; ++start) {
    if (seen[start]) continue;
    const Rgb seed = at(start);
    long size = 0;
    seen[start] = 1;
    stack.assign(1, start);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      ++size;
      const int x = i % w;
      const int y = i / w;
      for (const int next : {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1, y + 1 < h ? i + w : -1}) {
        if (next < 0 || seen[next]) continue;
        const Rgb p = at(next);
        if (std::abs(p.r - seed.r) > SAME || std::abs(p.g - seed.g) > SAME || std::abs(p.b - seed.b) > SAME) continue;
        seen[next] = 1;
        stack.push_back(next);
      }
    }
    largest = std::max(largest, size);
  }
  return static_cast<double>(largest) / (static_cast<double>(w) * h);
}

class WinFrameTest : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
};

TEST_F(WinFrameTest, NoRegionOfOneColourCoversHalfTheScreenWhenALevelIsWon) {
  engine::desktop::DesktopWindow window("win frames", 960, 960);
  std::vector<std::filesystem::path> replays;
  const std::regex winning(R"(level\d\d-\w+\.json)");
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(WINGLINE_TEST_DATA_DIR) / "app/replays/levels"))
    if (std::regex_match(entry.path().filename().string(), winning)) replays.push_back(entry.path());
  std::sort(replays.begin(), replays.end());
  ASSERT_FALSE(replays.empty());
  for (const auto& replay : replays) {
    const std::string name = replay.stem().string();
    SCOPED_TRACE(name);
    LevelRun run(level_render::LevelReplay{std::stoi(name.substr(5, 2)), name.substr(8), replay});
    // Made after the engine: the renderer draws the current one.
    engine::desktop::FrameRenderer renderer(engine::desktop::FontCache::DefaultFile(), WINGLINE_ASSETS_DIR);
    long frame = 0;
    while (frame < MAX_FRAMES && !GameManager::Instance()->AttemptWon()) run.RunTo(frame++);
    ASSERT_TRUE(GameManager::Instance()->AttemptWon());
    for (const Shape& shape : SHAPES) {
      // A screen of another shape is laid out by the frame after it came.
      if (shape.width != run.Engine().device.width || shape.height != run.Engine().device.height) {
        run.Engine().device.SetScreenSize(shape.width, shape.height);
        run.RunTo(frame++);
      }
      renderer.Render({shape.width, shape.height});
      const double largest = LargestRegion(engine::desktop::ReadFramebuffer({shape.width, shape.height}));
      std::cout << name << " win at " << shape.width << " x " << shape.height << ": " << largest * 100.0
                << " % of the screen in one colour\n";
      EXPECT_LE(largest, MOST) << shape.width << " x " << shape.height;
    }
  }
}

}  // namespace
