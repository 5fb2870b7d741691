/*
 * Fills the win panel from the GameManager's counters, polling them each frame.
 */
#include "game/flow/win_summary.h"

#include "game/flow/game_manager.h"

void WinSummary::Show(bool allLevelsFlown, bool planeUnlocked) {
  // Unless all levels are flown the title keeps the scene's text, whatever planeUnlocked says.
  if (m_title && allLevelsFlown)
    m_title->SetText(planeUnlocked ? m_allLevelsFlown + "\n" + m_planeUnlocked : m_allLevelsFlown);
  // Writes the counts at once instead of waiting for the next frame.
  OnUpdate();
}

std::string WinSummary::Summary(int rings, int parachutists, int passengers) {
  return "Rings passed: " + std::to_string(rings) + "\nParachutists: " + std::to_string(parachutists) +
         "\nPassengers: " + std::to_string(passengers);
}

void WinSummary::OnUpdate() {
  const GameManager* game = GameManager::Instance();
  if (!m_summary || !game) return;
  const glm::ivec3 counts(game->RingsPassed(), game->ParachutistsJumped(), game->ValuePassenger());
  // m_shown starts at -1, so even three zeros get written the first time.
  if (counts == m_shown) return;
  m_shown = counts;
  m_summary->SetText(Summary(counts.x, counts.y, counts.z));
}
