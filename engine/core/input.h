#pragma once
// Primary pointer, screen and device data. A backend or a replay feeds the pointer
// before each frame; positions are screen pixels with the origin bottom-left.
#include <glm/glm.hpp>
#include <string>

namespace engine {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };
enum class RuntimePlatform { Desktop, Android, IPhone };
const char* RuntimePlatformName(RuntimePlatform platform);

class Input {
 public:
  static bool PointerHeld();
  // The pointer went down / up in this frame.
  static bool PointerDown();
  static bool PointerUp();
  static glm::vec2 PointerPosition();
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
  int width = 540;
  int height = 960;
  DeviceOrientation orientation = DeviceOrientation::Portrait;
  RuntimePlatform platform = RuntimePlatform::Desktop;

  void SetPointer(glm::vec2 position, bool isHeld);
  void SetScreenSize(int w, int h);
  // Derives went-down and went-up from the previous frame's state and the presses
  // and releases seen since.
  void BeginFrame();
};

}  // namespace engine
