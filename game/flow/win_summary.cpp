#include "game/flow/win_summary.h"

#include "engine/core/types.h"
#include "game/flow/game_manager.h"

WINGLINE_REGISTER_COMPONENT(WinSummary);

void WinSummary::Show(bool allLevelsFlown, bool planeUnlocked) {
  if (m_title && allLevelsFlown) m_title->SetText(planeUnlocked ? m_allLevelsFlown + "\n" + m_planeUnlocked : m_allLevelsFlown);
  OnUpdate();
}

std::string WinSummary::Summary(int rings, int parachutists, int passengers) {
  return "Rings passed: " + std::to_string(rings) + "\nParachutists: " + std::to_string(parachutists) +
         "\nPassengers: " + std::to_string(passengers);
}

void WinSummary::OnUpdate() {
  const GameManager* game = GameManager::Instance();
  if (!m_summary || !game) return;
  m_summary->SetText(Summary(game->RingsPassed(), game->ParachutistsJumped(), game->ValuePassenger()));
}
