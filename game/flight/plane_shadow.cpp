/*
 * Looks up the highest surface below the plane at each late update, then moves and scales the disc
 * or hides it. The surfaces are boxes copied once from the level's tagged colliders, so one that
 * moves later is not followed.
 */
#include "game/flight/plane_shadow.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "game/flow/game_manager.h"

namespace {
constexpr float SHADOW_LIFT = 0.15f;     // above the surface, so that it never flickers into it
constexpr float SMALLEST_SHARE = 0.35f;  // of m_size, at m_maxHeight
const char* const SURFACE_TAGS[] = {"Water", "Rock", "LandingStrip"};
}  // namespace

bool PlaneShadow::SurfaceUnder(const std::vector<engine::Bounds>& surfaces, float x, float z, float top,
                               float& height) {
  bool found = false;
  for (const engine::Bounds& surface : surfaces) {
    const glm::vec3 lo = surface.Min();
    const glm::vec3 hi = surface.Max();
    // Edges count as inside, and a box whose top is above the plane is skipped, so a taller rock
    // gets no shadow.
    if (x < lo.x || x > hi.x || z < lo.z || z > hi.z || hi.y > top) continue;
    if (!found || hi.y > height) height = hi.y;
    found = true;
  }
  return found;
}

void PlaneShadow::FindSurfaces() {
  const GameManager* game = GameManager::Instance();
  if (m_surfacesFound || !game || !game->LevelShown()) return;
  // Set even if no collider matches, so the level is searched only once.
  m_surfacesFound = true;
  for (const auto& collider : game->LevelShown()->GetComponentsInChildren<engine::Collider>(true))
    for (const char* tag : SURFACE_TAGS)
      if (collider->Owner().CompareTag(tag)) m_surfaces.push_back(collider->WorldBounds());
}

void PlaneShadow::OnLateUpdate() {
  if (!m_plane || !m_shadow) return;
  FindSurfaces();
  const GameManager* game = GameManager::Instance();
  const glm::vec3 p = m_plane->Position();
  float surface = 0.0f;
  const bool over = SurfaceUnder(m_surfaces, p.x, p.z, p.y, surface);
  const float height = p.y - surface;
  const bool shown = over && height < m_maxHeight && game && !game->EffectGameOver();
  if (m_shadow->ActiveSelf() != shown) m_shadow->SetActive(shown);
  if (!shown) return;
  engine::Transform& disc = m_shadow->GetTransform();
  disc.SetPosition({p.x, surface + SHADOW_LIFT, p.z});
  // With the defaults, a height of 60 gives 1 - 0.65 * 0.5 = 0.675, a disc 5.4 across.
  const float share = 1.0f - (1.0f - SMALLEST_SHARE) * std::clamp(height / m_maxHeight, 0.0f, 1.0f);
  const glm::vec3 scale = disc.LocalScale();
  disc.SetLocalScale({m_size * share, scale.y, m_size * share});
}
