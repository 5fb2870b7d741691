// Mouse and touch events to the engine's primary pointer, and the three-finger tap
// that opens the debug options.
#include <gtest/gtest.h>

#include "desktop/sdl_events.h"
#include "engine/desktop/pointer_input.h"
#include "engine/desktop/touch_gestures.h"

namespace {

using engine::desktop::PointerInput;
using engine::desktop::TouchGestures;

// A which of 0 stands for a real mouse here; SDL_TOUCH_MOUSEID marks the mouse events SDL makes
// out of touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  return desktop_testing::MouseEvent(type, x, y, button, which);
}

// SDL gives touch positions as fractions of the window from 0 to 1, with y counted from the top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 timeMs = 0) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.timestamp = timeMs;
  return e;
}

class PointerInputTest : public testing::Test {
 protected:
  // Points and pixels are the same size here, so the scale is 1 unless a test sets another.
  void SetUp() override { input_.SetWindowSize({540, 960}, {540, 960}); }

  void Expect(glm::vec2 position, bool held) const {
    EXPECT_EQ(device_.pointer, position);
    EXPECT_EQ(device_.held, held);
  }

  PointerInput input_;
  engine::Device device_;
};

TEST_F(PointerInputTest, LeftMouseButtonDrivesThePointerWithRowsCountedFromTheBottom) {
  // Rows are flipped as 959 - y, 959 being the last of 960 rows: 20 from the top becomes 939.
  input_.Handle(Mouse(SDL_MOUSEMOTION, 10, 20), device_);
  Expect({10, 939}, false);
  input_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0), device_);
  Expect({10, 959}, true);
  input_.Handle(Mouse(SDL_MOUSEMOTION, 539, 959), device_);
  Expect({539, 0}, true);
  input_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT), device_);
  Expect({539, 0}, true);
  input_.Handle(Mouse(SDL_MOUSEBUTTONUP, 300, 400), device_);
  Expect({300, 559}, false);
}

TEST_F(PointerInputTest, WindowPointsBecomeDrawablePixels) {
  // Two pixels per point: x 100 becomes 200, and y 40 becomes 80, then 959 - 80 = 879.
  input_.SetWindowSize({270, 480}, {540, 960});
  input_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 40), device_);
  Expect({200, 879}, true);
}

TEST_F(PointerInputTest, TheFirstFingerIsThePointerAndItsMouseCopiesAreIgnored) {
  // 0.5 * 540 = 270, and 0.25 * 960 = 240 from the top, so 959 - 240 = 719.
  input_.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), device_);
  Expect({270, 719}, true);
  // If this copy were taken, it would end the hold and move the pointer to a corner while the
  // finger is still down.
  input_.Handle(Mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), device_);
  input_.Handle(Mouse(SDL_MOUSEMOTION, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), device_);
  Expect({270, 719}, true);
  // A second finger neither moves nor lifts the pointer.
  input_.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), device_);
  input_.Handle(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), device_);
  input_.Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), device_);
  Expect({270, 719}, true);
  // 1.0 * 960 is one row past the end, so the row is kept at 0; on the lift below, x 1.0 gives 540
  // and is kept at 539.
  input_.Handle(Finger(SDL_FINGERMOTION, 7, 0.0f, 1.0f), device_);
  Expect({0, 0}, true);
  input_.Handle(Finger(SDL_FINGERUP, 7, 1.0f, 0.0f), device_);
  Expect({539, 959}, false);
}

TEST_F(PointerInputTest, ReleaseLetsGoWhereThePointerIs) {
  input_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 50, 60), device_);
  // Release is given no position, so the pointer stays where the press put it, at row 959 - 60 =
  // 899.
  input_.Release(device_);
  Expect({50, 899}, false);
  // Moving on does not take it down again.
  input_.Handle(Mouse(SDL_MOUSEMOTION, 70, 60), device_);
  Expect({70, 899}, false);
}

TEST(TouchGesturesTest, OnlyAQuickStillThreeFingerTapCounts) {
  struct Step {
    Uint32 type;
    SDL_FingerID id;
    float x;
    Uint32 ms;
  };
  // 220 ms from the first touch to the last lift passes and 900 ms fails, and a move of 0.2 of the
  // width makes a swipe. The fingers need not lift in the order they came down.
  const struct {
    const char* name;
    std::vector<Step> steps;
    bool tap;
  } cases[] = {
      {"three fingers",
       {{SDL_FINGERDOWN, 1, 0.2f, 0},
        {SDL_FINGERDOWN, 2, 0.5f, 30},
        {SDL_FINGERDOWN, 3, 0.8f, 60},
        {SDL_FINGERUP, 2, 0.5f, 200},
        {SDL_FINGERUP, 1, 0.2f, 210},
        {SDL_FINGERUP, 3, 0.8f, 220}},
       true},
      {"two fingers",
       {{SDL_FINGERDOWN, 1, 0.2f, 0},
        {SDL_FINGERDOWN, 2, 0.5f, 30},
        {SDL_FINGERUP, 2, 0.5f, 100},
        {SDL_FINGERUP, 1, 0.2f, 120}},
       false},
      {"held too long",
       {{SDL_FINGERDOWN, 1, 0.2f, 0},
        {SDL_FINGERDOWN, 2, 0.5f, 30},
        {SDL_FINGERDOWN, 3, 0.8f, 60},
        {SDL_FINGERUP, 1, 0.2f, 900},
        {SDL_FINGERUP, 2, 0.5f, 900},
        {SDL_FINGERUP, 3, 0.8f, 900}},
       false},
      {"a swipe",
       {{SDL_FINGERDOWN, 1, 0.2f, 0},
        {SDL_FINGERDOWN, 2, 0.5f, 30},
        {SDL_FINGERDOWN, 3, 0.8f, 60},
        {SDL_FINGERMOTION, 3, 0.6f, 100},
        {SDL_FINGERUP, 1, 0.2f, 200},
        {SDL_FINGERUP, 2, 0.5f, 200},
        {SDL_FINGERUP, 3, 0.6f, 200}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TouchGestures gestures;
    bool tapped = false;
    for (const Step& s : c.steps) {
      // Looks at the result of the step before, so a tap reported early fails here, and what
      // remains after the loop is the last step's answer.
      EXPECT_FALSE(tapped) << "only the last lift completes a tap";
      tapped = gestures.Handle(Finger(s.type, s.id, s.x, 0.5f, s.ms));
    }
    EXPECT_EQ(tapped, c.tap);
  }
}

}  // namespace
