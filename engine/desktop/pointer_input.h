#pragma once
// Turns SDL mouse and touch events into the engine's primary pointer: the left mouse
// button, or the first finger of a touch (later fingers are ignored until it lifts).
// Positions become drawable pixels with the origin at the bottom-left corner.
#include <SDL.h>
#include <optional>

#include "engine/core/input.h"

namespace engine::desktop {

class PointerInput {
 public:
  // The window's size in points and its drawable size in pixels.
  void SetWindowSize(glm::ivec2 window, glm::ivec2 drawable);
  void Handle(const SDL_Event& event, Device& device);
  // Lets go of a held pointer where it is (the debug panel took the mouse).
  void Release(Device& device);

 private:
  glm::vec2 FromWindow(float x, float y) const;
  glm::vec2 FromTouch(float x, float y) const;

  glm::vec2 m_pointsToPixels{1.0f};
  glm::vec2 m_drawable = glm::vec2(DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT);
  bool m_mouseHeld = false;
  std::optional<SDL_FingerID> m_finger;
};

}  // namespace engine::desktop
