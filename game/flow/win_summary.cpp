/*
 * Polls the game manager on each update and rewrites the summary only when a count has changed.
 */
#include "game/flow/win_summary.h"

#include "game/flow/game_manager.h"
#include "game/flow/level_stars.h"

void WinSummary::Show(bool allLevelsFlown, bool planeUnlocked) {
  if (m_title && allLevelsFlown)
    m_title->SetText(planeUnlocked ? m_allLevelsFlown + "\n" + m_planeUnlocked : m_allLevelsFlown);
  // Fills the summary at once instead of waiting for the next update.
  OnUpdate();
}

std::string WinSummary::Summary(const Counts& c) {
  std::string stars = LevelStars::Text(c.stars);
  if (c.bestBefore > c.stars) stars += "  best " + LevelStars::Text(c.bestBefore);
  return stars + "\nRings: " + std::to_string(c.rings) + " of " + std::to_string(c.ringCount) +
         "\nParachutists: " + std::to_string(c.parachutists) + "\nPassengers: " + std::to_string(c.passengers);
}

void WinSummary::OnUpdate() {
  const GameManager* game = GameManager::Instance();
  if (!m_summary || !game) return;
  // The order must match the members of Counts: all are int, so swapped values would still
  // compile.
  const Counts counts{game->Stars(),     game->BestStarsBefore(),    game->RingsPassed(),
                      game->RingCount(), game->ParachutistsJumped(), game->ValuePassenger()};
  if (counts == m_shown) return;
  // The initial -1 values differ from counts of zero, so those are written too.
  m_shown = counts;
  m_summary->SetText(Summary(counts));
}
