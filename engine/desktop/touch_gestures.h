#pragma once
// Recognises a three-finger tap: three or more fingers on the screen together, all
// lifted again soon after the first touched, without travelling far.
#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <map>

#include <glm/glm.hpp>

namespace engine::desktop {

class TouchGestures {
 public:
  static constexpr std::uint32_t MAX_TAP_MS = 600;
  // In touch coordinates, where the window spans 0 to 1 each way.
  static constexpr float MAX_TRAVEL = 0.05f;

  // True when event lifted the last finger of a three-finger tap.
  bool Handle(const SDL_Event& event);

 private:
  std::map<SDL_FingerID, glm::vec2> m_down;
  std::uint32_t m_firstDownMs = 0;
  std::size_t m_mostFingers = 0;
  bool m_travelled = false;
};

}  // namespace engine::desktop
