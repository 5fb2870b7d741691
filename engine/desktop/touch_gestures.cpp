/*
 * Recognises a short tap by three or more fingers. Handle tracks the fingers that are down and
 * returns true just once per tap, when the last of them lifts.
 */
#include "engine/desktop/touch_gestures.h"

namespace engine::desktop {

bool TouchGestures::Handle(const SDL_Event& event) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  switch (event.type) {
    case SDL_FINGERDOWN:
      if (m_down.empty()) {
        m_firstDownMs = finger.timestamp;
        m_mostFingers = 0;
        m_travelled = false;
      }
      m_down[finger.fingerId] = {finger.x, finger.y};
      m_mostFingers = std::max(m_mostFingers, m_down.size());
      return false;
    case SDL_FINGERMOTION: {
      const auto found = m_down.find(finger.fingerId);
      // Travel is measured from where the finger landed, in window fractions, and one finger going
      // too far spoils the whole gesture.
      if (found != m_down.end() && glm::distance(found->second, glm::vec2(finger.x, finger.y)) > MAX_TRAVEL)
        m_travelled = true;
      return false;
    }
    case SDL_FINGERUP:
      if (m_down.erase(finger.fingerId) == 0 || !m_down.empty()) return false;
      // The time runs from the first finger's landing to the last one's lift.
      return m_mostFingers >= 3 && !m_travelled && finger.timestamp - m_firstDownMs <= MAX_TAP_MS;
    default:
      return false;
  }
}

}  // namespace engine::desktop
