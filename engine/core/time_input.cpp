/*
 * Advances the game clock, turns raw device events into flags that hold for one frame, and gives
 * game code static access to both through the current engine. Clock::BeginFrame adds a frame's
 * time, after which TakeFixedStep is called until it returns false. Device events are gathered
 * between frames, and Device::BeginFrame publishes them and clears the collection.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"

namespace engine {

void Clock::BeginFrame(double realSeconds) {
  // A backend's clock can go backwards or return garbage; such a frame takes no time.
  if (!std::isfinite(realSeconds) || realSeconds < 0.0) realSeconds = 0.0;
  realDeltaTime = realSeconds;
  realNow += realSeconds;
  // With a time scale of 1, a one-second frame adds 1 s to realNow but only 1/3 s to now, which
  // also bounds how many fixed steps one slow frame can cause.
  const double clamped = std::clamp(realSeconds, 0.0, static_cast<double>(Time::kMaximumDeltaTime));
  unscaledDeltaTime = static_cast<float>(clamped);
  deltaTime = static_cast<float>(clamped * timeScale);
  unscaledNow += clamped;
  now += clamped * timeScale;
  fixedAccumulator += clamped * timeScale;
}

bool Clock::TakeFixedStep() {
  // A small tolerance keeps 60 fps frames from drifting against the 0.02 s step.
  constexpr double kTolerance = 1e-7;
  // At 60 fps the first frame holds 0.0167 s and gives no step; the next five give one each. The
  // sixth reaches about 0.02 s, where rounding could fall just short without the tolerance.
  if (fixedAccumulator + kTolerance < Time::kFixedDeltaTime) return false;
  fixedAccumulator -= Time::kFixedDeltaTime;
  // A step granted within the tolerance can leave a tiny negative rest, which is dropped.
  if (fixedAccumulator < 0.0) fixedAccumulator = 0.0;
  return true;
}

float Time::DeltaTime() {
  const Clock& c = Engine::Current().clock;
  return c.inFixedStep ? kFixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() { return Engine::Current().clock.unscaledDeltaTime; }
double Time::Now() { return Engine::Current().clock.now; }
double Time::UnscaledNow() { return Engine::Current().clock.unscaledNow; }
double Time::RealDeltaTime() { return Engine::Current().clock.realDeltaTime; }
double Time::RealNow() { return Engine::Current().clock.realNow; }
float Time::TimeScale() { return Engine::Current().clock.timeScale; }
// Negative scales become 0, which stops scaled time and fixed steps while unscaled and real time
// go on. The current frame's deltaTime is already worked out, so the change shows from the next
// BeginFrame.
void Time::SetTimeScale(float scale) { Engine::Current().clock.timeScale = std::max(0.0f, scale); }
int Time::TargetFrameRate() { return Engine::Current().clock.targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { Engine::Current().clock.targetFrameRate = framesPerSecond; }
long Time::FrameCount() { return Engine::Current().clock.frameCount; }
bool Time::InFixedStep() { return Engine::Current().clock.inFixedStep; }

const char* RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Desktop:
      return "Desktop";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhone:
      return "IPhone";
  }
  return "?";
}

void Device::SetScreenSize(int w, int h) {
  // At least 1 by 1, so a ratio of the two never divides by zero. A square screen counts as
  // portrait.
  width = std::max(1, w);
  height = std::max(1, h);
  orientation = height >= width ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft;
}

void Device::SetPointer(glm::vec2 position, bool isHeld) {
  pointer = position;
  // A press and release between two frames leaves held as it was. These flags remember both, so
  // the next frame still reports down and up.
  if (isHeld && !held) pressedSinceFrame = true;
  if (!isHeld && held) releasedSinceFrame = true;
  held = isHeld;
}

void Device::BeginFrame() {
  down = (held && !wasHeld) || pressedSinceFrame;
  up = (!held && wasHeld) || releasedSinceFrame;
  // Updated only after down and up have compared it with held; done earlier, neither change would
  // show.
  wasHeld = held;
  focusLost = wasFocused && !focused;
  focusGained = !wasFocused && focused;
  wasFocused = focused;
  submit = submitSinceFrame;
  submitSinceFrame = false;
  pressedSinceFrame = false;
  releasedSinceFrame = false;
  back = backPressedSinceFrame;
  backPressedSinceFrame = false;
}

bool Input::PointerHeld() { return Engine::Current().device.held; }
bool Input::PointerDown() { return Engine::Current().device.down; }
bool Input::PointerUp() { return Engine::Current().device.up; }
bool Input::BackPressed() { return Engine::Current().device.back; }
glm::vec2 Input::PointerPosition() { return Engine::Current().device.pointer; }
bool Input::SubmitPressed() { return Engine::Current().device.submit; }
bool Application::HasFocus() { return Engine::Current().device.focused; }
bool Application::FocusLost() { return Engine::Current().device.focusLost; }
bool Application::FocusGained() { return Engine::Current().device.focusGained; }
bool Application::CanQuit() { return Engine::Current().device.canQuit; }
void Application::Quit() {
  Device& device = Engine::Current().device;
  // Only raises a request, and does nothing where the device cannot quit.
  if (device.canQuit) device.quitRequested = true;
}
int Screen::Width() { return Engine::Current().device.width; }
int Screen::Height() { return Engine::Current().device.height; }
DeviceOrientation Screen::Orientation() { return Engine::Current().device.orientation; }
RuntimePlatform Screen::Platform() { return Engine::Current().device.platform; }

}  // namespace engine
