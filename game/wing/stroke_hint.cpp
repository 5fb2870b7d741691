/*
 * Loops a drawing animation by mapping elapsed time to a share of the stroke, which moves the
 * finger and widens the trail by the same distance.
 */
#include "game/wing/stroke_hint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "game/flow/game_manager.h"
#include "game/wing/line_manager.h"

namespace {
constexpr std::size_t TEACHING_LEVEL = 0;
constexpr float DRAWING_SHARE = 2.0f / 3.0f;
}  // namespace

float StrokeHint::DrawnShare(float seconds, float period) {
  // Avoids dividing by zero and shows the full stroke instead. With a period of 2.4, 0.8 seconds
  // gives a phase of 1/3 and a share of 0.5.
  if (period <= 0.0f) return 1.0f;
  const float phase = std::fmod(std::max(seconds, 0.0f), period) / period;
  return std::min(phase / DRAWING_SHARE, 1.0f);
}

void StrokeHint::OnStart() {
  if (m_finger) m_fingerStart = m_finger->AnchoredPosition();
}

void StrokeHint::OnUpdate() {
  const GameManager* game = GameManager::Instance();
  const LineManager* line = LineManager::Instance();
  if (!m_hint || !game || !line) return;
  const bool teaching =
      game->LevelPlayed() == TEACHING_LEVEL && !game->MStartGame && !game->AttemptOver() && line->Points().empty();
  if (m_hint->ActiveSelf() != teaching) m_hint->SetActive(teaching);
  if (!teaching) {
    // Restarting the clock makes the hint begin with an undrawn line when it reappears.
    m_elapsed = 0.0f;
    return;
  }
  m_elapsed += engine::Time::DeltaTime();
  const float drawn = DrawnShare(m_elapsed, m_period) * m_length;
  // Offset from the stored start, so movement never accumulates between frames.
  if (m_finger) m_finger->SetAnchoredPosition(m_fingerStart + glm::vec2(drawn, 0.0f));
  if (m_trail) m_trail->SetSizeDelta({drawn, m_trail->SizeDelta().y});
}
