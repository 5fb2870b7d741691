#include "game/flow/lose_message.h"

void LoseMessage::Show(LoseReason reason) {
  if (!m_title) return;
  switch (reason) {
    case LoseReason::Water:
      m_title->SetText(m_water);
      break;
    case LoseReason::Rock:
      m_title->SetText(m_rock);
      break;
    case LoseReason::Wall:
      m_title->SetText(m_wall);
      break;
    case LoseReason::HardLanding:
      m_title->SetText(m_hardLanding);
      break;
  }
}

const char* LoseMessage::Name(LoseReason reason) {
  switch (reason) {
    case LoseReason::Water:
      return "water";
    case LoseReason::Rock:
      return "rock";
    case LoseReason::Wall:
      return "wall";
    case LoseReason::HardLanding:
      return "hardLanding";
  }
  return "";
}
