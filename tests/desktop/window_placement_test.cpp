// The window's place and size kept in the preferences store: what is taken back, what
// is ignored, and a window that opens where the last one closed.
#include "engine/desktop/window_placement.h"

#include <SDL.h>

#include <climits>

#include "desktop/window_fixture.h"
#include "engine/core/prefs_change.h"

namespace {

using engine::desktop::StoredPlacement;
using engine::desktop::WindowPlacement;

class WindowPlacementTest : public desktop_testing::WindowTest {
 protected:
  engine::PrefsStore& Store() { return engine_->GetPrefs(); }
};

TEST_F(WindowPlacementTest, AKeptPlacementIsTakenOnlyWhenItFitsADisplay) {
  const std::vector<WindowPlacement> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    std::vector<std::pair<const char*, int>> stored;
    std::optional<WindowPlacement> taken;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{{"WindowX", 100}, {"WindowY", 50}, {"WindowWidth", 540}, {"WindowHeight", 960}},
       WindowPlacement{100, 50, 540, 960}},
      // On the second display, and partly off the first one's left edge.
      {{{"WindowX", 2000}, {"WindowY", 10}, {"WindowWidth", 600}, {"WindowHeight", 800}},
       WindowPlacement{2000, 10, 600, 800}},
      {{{"WindowX", -400}, {"WindowY", 0}, {"WindowWidth", 480}, {"WindowHeight", 800}},
       WindowPlacement{-400, 0, 480, 800}},
      {{{"WindowX", 100}, {"WindowY", 50}, {"WindowWidth", 540}}, std::nullopt},
      {{{"WindowX", 100}, {"WindowY", 50}, {"WindowWidth", 0}, {"WindowHeight", 960}}, std::nullopt},
      {{{"WindowX", 100}, {"WindowY", 50}, {"WindowWidth", 540}, {"WindowHeight", 100000}}, std::nullopt},
      {{{"WindowX", 5000}, {"WindowY", 50}, {"WindowWidth", 540}, {"WindowHeight", 960}}, std::nullopt},
      {{{"WindowX", -500}, {"WindowY", 50}, {"WindowWidth", 540}, {"WindowHeight", 960}}, std::nullopt},
      {{{"WindowX", 100}, {"WindowY", 1050}, {"WindowWidth", 540}, {"WindowHeight", 960}}, std::nullopt},
      {{{"WindowX", INT_MAX}, {"WindowY", INT_MIN}, {"WindowWidth", 540}, {"WindowHeight", 960}}, std::nullopt},
  };
  // A value of another kind is ignored as one out of range is.
  Store().SetInt("WindowX", 100);
  Store().SetInt("WindowY", 50);
  Store().SetInt("WindowWidth", 540);
  Store().SetString("WindowHeight", "960");
  log_->Clear();
  EXPECT_EQ(StoredPlacement(Store(), displays), std::nullopt);
  EXPECT_FALSE(log_->Entries().empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.size() == 4
                     ? std::to_string(c.stored[0].second) + ", " + std::to_string(c.stored[1].second) + " " +
                           std::to_string(c.stored[2].second) + " x " + std::to_string(c.stored[3].second)
                     : std::to_string(c.stored.size()) + " values");
    Store().DeleteAll();
    log_->Clear();
    for (const auto& [key, value] : c.stored) Store().SetInt(key, value);
    EXPECT_EQ(StoredPlacement(Store(), displays), c.taken);
    // Values that were there and are not taken are reported.
    const bool warned = !log_->Entries().empty() && log_->Entries().back().level == engine::LogLevel::Warning;
    EXPECT_EQ(warned, !c.stored.empty() && !c.taken);
  }
}

TEST_F(WindowPlacementTest, AWindowOpensWhereAndAsLargeAsTheLastOneClosed) {
  engine::desktop::WindowLoopConfig config;
  config.frames = 3;
  config.fixedFrameTime = true;
  config.keepPlacement = true;
  WindowPlacement seen;
  config.beforeFrame = [&seen](engine::Engine&) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GetWindowPosition(window, &seen.x, &seen.y);
    SDL_GetWindowSize(window, &seen.width, &seen.height);
  };
  engine::desktop::RunWindowLoop(*engine_, config);
  EXPECT_EQ(seen.width, 540) << "nothing kept: the size asked";
  EXPECT_EQ(seen.height, 960);
  engine::desktop::StorePlacement(Store(), {40, 30, 360, 640});
  engine::desktop::RunWindowLoop(*engine_, config);
  EXPECT_EQ(seen, (WindowPlacement{40, 30, 360, 640}));
  EXPECT_EQ(engine_->device.width, 360) << "the game's screen is the kept window's";

  // Moved and resized by the player: kept when the loop ends.
  config.beforeFrame = [](engine::Engine&) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SetWindowPosition(window, 70, 20);
    SDL_SetWindowSize(window, 400, 700);
  };
  engine::desktop::RunWindowLoop(*engine_, config);
  EXPECT_EQ(Store().GetInt("WindowX", 0), 70);
  EXPECT_EQ(Store().GetInt("WindowY", 0), 20);
  EXPECT_EQ(Store().GetInt("WindowWidth", 0), 400);
  EXPECT_EQ(Store().GetInt("WindowHeight", 0), 700);

  // A run that does not keep its placement leaves the store alone.
  config.keepPlacement = false;
  config.beforeFrame = [](engine::Engine&) { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 500, 800); };
  engine::desktop::RunWindowLoop(*engine_, config);
  EXPECT_EQ(Store().GetInt("WindowWidth", 0), 400);
}

}  // namespace
