// The window loop's own events: keys that quit or open the tools, the mouse as the
// game's pointer, and a window that changes size.
#include "desktop/sdl_events.h"
#include "desktop/window_fixture.h"

#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/button.h"

namespace {

using desktop_testing::Pixel;
using desktop_testing::Png;

class WindowLoopTest : public desktop_testing::WindowTest {
 protected:
  static void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
  static void PushMouse(Uint32 type, int x, int y) {
    SDL_Event event = desktop_testing::MouseEvent(type, x, y);
    SDL_PushEvent(&event);
  }
};

// Closing the window ends the loop before its frames; Escape is the back key, which the
// next frame sees once, and the loop goes on.
TEST_F(WindowLoopTest, ClosingTheWindowEndsTheLoopAndEscapeIsTheBackKey) {
  int frame = 0;
  std::vector<int> back;
  const long frames = RunWindow(50, [&frame, &back](engine::Engine& engine) {
    if (engine.device.back) back.push_back(frame);
    if (frame == 3) PushKey(SDLK_ESCAPE);
    if (frame == 9) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    ++frame;
  });
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(back, std::vector<int>{5}) << "pressed during the call of frame 3, read as frame 4 began";
}

TEST_F(WindowLoopTest, F1OpensTheDebugOptionsAndF3TheFrameTimes) {
  MakeCamera({0, 0, -10});
  // The pixels that differ from the frame without tools, in rows below y1 (counted from
  // the bottom).
  const auto changed = [this](const std::vector<Pixel>& plain, int y1 = 960) {
    const Png png(Shot());
    int n = 0;
    for (int y = 0; y < y1; ++y)
      for (int x = 0; x < png.Width(); ++x) {
        const auto index =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(png.Width()) + static_cast<std::size_t>(x);
        const Pixel a = png.At(x, y), b = plain[index];
        n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30 ? 1 : 0;
      }
    return n;
  };
  const auto pressing = [](SDL_Keycode key) {
    return [key, pressed = false](engine::Engine&) mutable {
      if (!pressed) PushKey(key);
      pressed = true;
    };
  };
  RunWindow(3);
  std::vector<Pixel> plain;
  {
    const Png png(Shot());
    for (int y = 0; y < png.Height(); ++y)
      for (int x = 0; x < png.Width(); ++x) plain.push_back(png.At(x, y));
  }
  RunWindow(3, pressing(SDLK_F3));
  const int frameTimes = changed(plain);
  EXPECT_EQ(changed(plain, 480), frameTimes) << "the frame times keep to the lower half, off the game's buttons";
  RunWindow(3, pressing(SDLK_F1));
  const int panel = changed(plain);
  EXPECT_GT(frameTimes, 200);
  EXPECT_LT(frameTimes, 540 * 40);
  EXPECT_GT(panel, 540 * 300);
}

TEST_F(WindowLoopTest, TheMouseClicksAButton) {
  auto canvas = MakeCanvas();
  auto object = MakeRect(canvas, "Start", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 160});
  object->AddComponent<engine::Image>();
  int clicks = 0;
  object->AddComponent<engine::Button>()->AddClickListener([&] { ++clicks; });
  engine::Device seen;
  RunWindow(8, [&](engine::Engine& e) {
    // Window rows from the top: row 470 is 489 from the bottom of 960.
    if (e.clock.frameCount == 1) PushMouse(SDL_MOUSEMOTION, 280, 470);
    if (e.clock.frameCount == 2) PushMouse(SDL_MOUSEBUTTONDOWN, 280, 470);
    if (e.clock.frameCount == 3) seen = e.device;
    if (e.clock.frameCount == 4) PushMouse(SDL_MOUSEBUTTONUP, 282, 471);
  });
  EXPECT_EQ(seen.pointer, glm::vec2(280, 489));
  EXPECT_TRUE(seen.held);
  EXPECT_EQ(clicks, 1);
}

// The window's focus reaches the game as the application's, unless a replay drives
// the devices.
TEST_F(WindowLoopTest, TheWindowsFocusIsTheApplicationsFocus) {
  const auto pushFocus = [](Uint8 change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&event);
  };
  for (const bool fromDevices : {true, false}) {
    SCOPED_TRACE(fromDevices);
    engine::desktop::WindowLoopConfig config;
    config.frames = 6;
    config.fixedFrameTime = true;
    config.pointerFromDevices = fromDevices;
    std::vector<bool> focus;
    config.beforeFrame = [&](engine::Engine& e) {
      if (e.clock.frameCount == 1) pushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
      if (e.clock.frameCount == 3) pushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
      focus.push_back(e.device.focused);
    };
    config.width = engine_->device.width;
    config.height = engine_->device.height;
    engine::desktop::RunWindowLoop(*engine_, config);
    // An event pushed before a frame is read at the start of the next one.
    const std::vector<bool> expected =
        fromDevices ? std::vector<bool>{true, true, false, false, true, true} : std::vector<bool>(6, true);
    EXPECT_EQ(focus, expected);
  }
}

// Space and Enter are the game's submit key; Alt+Enter is not, nor a key a replay's
// run sees.
TEST_F(WindowLoopTest, SpaceAndEnterPressTheSubmitKey) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    bool fromDevices;
    bool submits;
  };
  const Case cases[] = {
      {SDLK_SPACE, KMOD_NONE, true, true},    {SDLK_RETURN, KMOD_NONE, true, true},
      {SDLK_KP_ENTER, KMOD_NONE, true, true}, {SDLK_RETURN, KMOD_LALT, true, false},
      {SDLK_SPACE, KMOD_NONE, false, false},  {SDLK_a, KMOD_NONE, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + (c.fromDevices ? "" : " (replayed run)"));
    engine::desktop::WindowLoopConfig config;
    config.frames = 4;
    config.fixedFrameTime = true;
    config.pointerFromDevices = c.fromDevices;
    config.width = engine_->device.width;
    config.height = engine_->device.height;
    std::vector<bool> seen;
    config.beforeFrame = [&](engine::Engine& e) {
      seen.push_back(e.device.submitSinceFrame);
      if (seen.size() == 1) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = c.key;
        event.key.keysym.mod = c.mod;
        SDL_PushEvent(&event);
      }
    };
    engine::desktop::RunWindowLoop(*engine_, config);
    EXPECT_EQ(seen, (std::vector<bool>{false, c.submits, false, false}));
  }
}

// F11 and Alt+Enter switch full screen on and off; Enter alone does not.
TEST_F(WindowLoopTest, F11AndAltEnterToggleFullScreen) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    bool toggles;
  };
  const Case cases[] = {
      {SDLK_F11, KMOD_NONE, true},
      {SDLK_RETURN, KMOD_LALT, true},
      {SDLK_KP_ENTER, KMOD_RALT, true},
      {SDLK_RETURN, KMOD_NONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    std::vector<bool> fullScreen;
    RunWindow(5, [&](engine::Engine&) {
      SDL_Window* window = SDL_GL_GetCurrentWindow();
      fullScreen.push_back((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                           SDL_WINDOW_FULLSCREEN_DESKTOP);
      // Pressed before the second and the fourth frame, read at the start of the next.
      if (fullScreen.size() == 2 || fullScreen.size() == 4) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = c.key;
        event.key.keysym.mod = c.mod;
        SDL_PushEvent(&event);
      }
    });
    EXPECT_EQ(fullScreen, (std::vector<bool>{false, false, c.toggles, c.toggles, false}));
  }
}

TEST_F(WindowLoopTest, AResizedWindowResizesTheScreen) {
  MakeCamera({0, 0, -10});
  glm::ivec2 screen{0};
  RunWindow(4, [&](engine::Engine& e) {
    if (e.clock.frameCount == 1) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 360, 640);
    screen = {e.device.width, e.device.height};
  });
  EXPECT_EQ(screen, glm::ivec2(360, 640));
  const Png png(Shot());
  EXPECT_EQ(png.Width(), 360);
  EXPECT_EQ(png.Height(), 640);
}

// Frames drawn as fast as they can be, with nothing on screen to wait for, must not
// pile up inside the renderer: once the first frames are drawn, the peak stays where
// it is. The loop runs in a process of its own so that the peak it reads is its own.
TEST_F(WindowLoopTest, MemoryStaysFlatOverManyUnpacedOffscreenFrames) {
  if (std::string(std::getenv("SDL_VIDEODRIVER")) != "offscreen") GTEST_SKIP() << "only the offscreen driver";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The process runs afresh; under AddressSanitizer the freed memory it holds back
  // would grow the peak as much as a queue of frames does.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":quarantine_size_mb=8").c_str(), 1);
  constexpr long WARM_FRAMES = 200;
  constexpr long FRAMES = 1200;
  constexpr long GROWTH_LIMIT_KB = 24L * 1024;
  EXPECT_EXIT(
      {
        MakeCamera({0, 0, -10});
        for (int i = 0; i < 5; ++i)
          MakeMesh(i % 2 ? "sphere" : "cube", {i - 2.0f, 0, 0}, {0.2f * i, 0.5f, 0.3f, 1.0f}, glm::vec3(3.0f));
        MakeRect(MakeCanvas(), "Label", {0.5f, 0.9f}, {0.5f, 0.9f}, {400, 80})
            ->AddComponent<engine::Text>()
            ->SetText("Level 1");
        const auto peak = [] {
          rusage usage{};
          getrusage(RUSAGE_SELF, &usage);
          return usage.ru_maxrss;
        };
        engine::Time::SetTargetFrameRate(100000);
        long warm = 0;
        RunWindow(FRAMES, [&](engine::Engine& e) {
          if (e.clock.frameCount == WARM_FRAMES) warm = peak();
        });
        const long growth = peak() - warm;
        std::fprintf(stderr, "peak resident memory %ld KB after %ld frames, %ld KB more after %ld frames\n", warm,
                     WARM_FRAMES, growth, FRAMES);
        std::_Exit(growth < GROWTH_LIMIT_KB ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
