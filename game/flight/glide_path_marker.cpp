/*
 * Waits until the game manager shows a level, then places or hides the markers once and disables
 * itself.
 */
#include "game/flight/glide_path_marker.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/physics/collider.h"
#include "game/flow/game_manager.h"
#include "game/flow/trigger_tags.h"

void GlidePathMarker::OnUpdate() {
  const GameManager* game = GameManager::Instance();
  if (!game || !game->LevelShown()) return;
  // Placed once, for the level this scene shows.
  SetEnabled(false);
  const engine::Collider* strip = nullptr;
  for (const auto& collider : game->LevelShown()->GetComponentsInChildren<engine::Collider>(true))
    if (collider->Owner().CompareTag(TriggerTag::LANDING_STRIP)) strip = collider.Get();
  const bool landing = strip && game->MLanding;
  const float rise = std::tan(glm::radians(m_slope));
  for (std::size_t i = 0; i < m_markers.size(); ++i) {
    if (!m_markers[i]) continue;
    m_markers[i]->SetActive(landing);
    if (!landing) continue;
    const engine::Bounds bounds = strip->WorldBounds();
    // With the default slope and spacing, the first marker stands 40 units before the near end and
    // 40 * tan(5) = 3.5 above the strip's top, the second 80 before and 7 above.
    const float back = m_spacing * static_cast<float>(i + 1);
    m_markers[i]->GetTransform().SetPosition({bounds.center.x, bounds.Max().y + back * rise, bounds.Min().z - back});
  }
}
