/*
 * Merges the left mouse button and touches into the single pointer of a Device. Handle lets one
 * source hold it at a time: m_finger shuts out the mouse and further fingers, and m_mouseHeld
 * shuts out new fingers. Positions depend on the sizes last given to SetWindowSize, so it has to
 * run again when either size changes.
 */
#include "engine/desktop/pointer_input.h"

namespace engine::desktop {

void PointerInput::SetWindowSize(glm::ivec2 window, glm::ivec2 drawable) {
  m_drawable = glm::vec2(glm::max(drawable, glm::ivec2(1)));
  // Raising the window size to at least 1 keeps a zero-sized window from dividing by zero.
  m_pointsToPixels = m_drawable / glm::vec2(glm::max(window, glm::ivec2(1)));
}

// Window rows count from the top; pixel row r from the top is row (height - 1 - r) from the bottom.
glm::vec2 PointerInput::FromWindow(float x, float y) const {
  // With a 540x960 window on a 1080x1920 drawable the scale is 2, so y = 100 gives 1920 - 1 - 200
  // = 1719.
  return {x * m_pointsToPixels.x, m_drawable.y - 1.0f - y * m_pointsToPixels.y};
}

// Touch positions are fractions of the window.
glm::vec2 PointerInput::FromTouch(float x, float y) const {
  const glm::vec2 pixel = glm::clamp(glm::vec2(x, y) * m_drawable, glm::vec2(0.0f), m_drawable - 1.0f);
  return {pixel.x, m_drawable.y - 1.0f - pixel.y};
}

void PointerInput::Handle(const SDL_Event& event, Device& device) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as fingers too; their mouse copies would count twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || m_finger) return;
      m_mouseHeld = event.type == SDL_MOUSEBUTTONDOWN;
      device.SetPointer(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                        m_mouseHeld);
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || m_finger) return;
      device.SetPointer(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                        m_mouseHeld);
      return;
    case SDL_FINGERDOWN:
      if (m_finger || m_mouseHeld) return;
      m_finger = event.tfinger.fingerId;
      device.SetPointer(FromTouch(event.tfinger.x, event.tfinger.y), true);
      return;
    case SDL_FINGERMOTION:
      // An empty m_finger equals no id, so a finger that was never adopted, or was dropped by
      // Release, has no effect.
      if (m_finger != event.tfinger.fingerId) return;
      device.SetPointer(FromTouch(event.tfinger.x, event.tfinger.y), true);
      return;
    case SDL_FINGERUP:
      if (m_finger != event.tfinger.fingerId) return;
      m_finger.reset();
      device.SetPointer(FromTouch(event.tfinger.x, event.tfinger.y), false);
      return;
    default:
      return;
  }
}

void PointerInput::Release(Device& device) {
  if (!m_mouseHeld && !m_finger) return;
  m_mouseHeld = false;
  m_finger.reset();
  device.SetPointer(device.pointer, false);
}

}  // namespace engine::desktop
