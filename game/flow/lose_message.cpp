/*
 * Puts the scene's wording for a loss into the panel's title, and gives each reason a fixed name
 * independent of that wording.
 */
#include "game/flow/lose_message.h"

void LoseMessage::Show(LoseReason reason) {
  if (m_title) m_title->SetText(Words(reason));
}

const std::string& LoseMessage::Words(LoseReason reason) const {
  switch (reason) {
    case LoseReason::Water:
      return m_water;
    case LoseReason::Rock:
      return m_rock;
    case LoseReason::Ground:
      return m_ground;
    case LoseReason::HardLanding:
      return m_hardLanding;
    case LoseReason::Overshoot:
      return m_overshoot;
    case LoseReason::Wall:
      break;
  }
  // Wall breaks out to here, and a value outside the enum lands here too, so the returned
  // reference is to a member on every path.
  return m_wall;
}

const char* LoseMessage::Name(LoseReason reason) {
  switch (reason) {
    case LoseReason::Water:
      return "water";
    case LoseReason::Rock:
      return "rock";
    case LoseReason::Wall:
      return "wall";
    case LoseReason::Ground:
      return "ground";
    case LoseReason::HardLanding:
      return "hardLanding";
    case LoseReason::Overshoot:
      return "overshoot";
  }
  return "";
}
