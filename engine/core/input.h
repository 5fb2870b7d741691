#pragma once
// Primary pointer, screen and device data. A backend or a replay feeds the pointer
// before each frame; positions are screen pixels with the origin bottom-left.
#include <glm/glm.hpp>
#include <string>

namespace engine {

// The screen a run gets unless it is given another: portrait, in pixels.
inline constexpr int DEFAULT_SCREEN_WIDTH = 540;
inline constexpr int DEFAULT_SCREEN_HEIGHT = 960;

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };
enum class RuntimePlatform { Desktop, Android, IPhone };
const char* RuntimePlatformName(RuntimePlatform platform);

class Input {
 public:
  static bool PointerHeld();
  // The pointer went down / up in this frame.
  static bool PointerDown();
  static bool PointerUp();
  // The device's back key (Escape on a desktop) was pressed for this frame.
  static bool BackPressed();
  static glm::vec2 PointerPosition();
  // Space or Enter was pressed for this frame: the key that presses a panel's main button.
  static bool SubmitPressed();
};

// The application as the platform sees it. A backend feeds the focus: the window or
// page that has the player's keyboard focus has it; a headless run always has it.
// A game that pauses while nobody looks polls these once a frame.
class Application {
 public:
  static bool HasFocus();
  // The focus went away / came back in this frame. A loss and a return between two
  // frames is no change.
  static bool FocusLost();
  static bool FocusGained();
  // Whether the game may end the application itself: a web page cannot close its tab.
  static bool CanQuit();
  // Asks the platform to end the run once this frame is over, as closing the window
  // does; nothing where the application cannot quit. Every frame loop honours it.
  static void Quit();
};

class Screen {
 public:
  static int Width();
  static int Height();
  static DeviceOrientation Orientation();
  static RuntimePlatform Platform();
};

// The device state behind Input and Screen; owned by the engine. A backend calls
// SetPointer for every change it sees, a replay once per frame.
struct Device {
  glm::vec2 pointer{0.0f};
  bool held = false;
  bool wasHeld = false;
  bool down = false;
  bool up = false;
  // A press or release since the last frame began, so that a tap shorter than a frame
  // still goes down and up in the next frame.
  bool pressedSinceFrame = false;
  bool releasedSinceFrame = false;
  bool submit = false;
  bool submitSinceFrame = false;
  bool focused = true;
  bool wasFocused = true;
  bool focusLost = false;
  bool focusGained = false;
  bool back = false;  // this frame
  bool backPressedSinceFrame = false;
#ifdef __EMSCRIPTEN__
  bool canQuit = false;
#else
  bool canQuit = true;
#endif
  bool quitRequested = false;  // by the game: the loop runs no frame after this one
  int width = DEFAULT_SCREEN_WIDTH;
  int height = DEFAULT_SCREEN_HEIGHT;
  DeviceOrientation orientation = DeviceOrientation::Portrait;
  RuntimePlatform platform = RuntimePlatform::Desktop;

  void SetPointer(glm::vec2 position, bool isHeld);
  // A press of the back key, seen by the next frame.
  void PressBack() { backPressedSinceFrame = true; }
  void SetScreenSize(int w, int h);
  void SetFocus(bool hasFocus) { focused = hasFocus; }
  void PressSubmit() { submitSinceFrame = true; }
  // Derives went-down and went-up from the previous frame's state and the presses
  // and releases seen since, the focus's changes from the previous frame's focus, and
  // whether the submit key was pressed since.
  void BeginFrame();
};

}  // namespace engine
