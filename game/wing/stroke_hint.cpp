/*
 * Loops a demonstration stroke on a clock that advances only while the hint shows. Each frame
 * OnUpdate first decides whether to teach, then DrawnShare turns the elapsed time into one length
 * that drives finger and trail together.
 */
#include "game/wing/stroke_hint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "game/flight/move_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_lesson.h"
#include "game/wing/line_manager.h"

namespace {
constexpr float DRAWING_SHARE = 2.0f / 3.0f;
}  // namespace

float StrokeHint::DrawnShare(float seconds, float period) {
  if (period <= 0.0f) return 1.0f;
  const float phase = std::fmod(std::max(seconds, 0.0f), period) / period;
  // With a period of 2.4, 0.8 seconds gives phase 1/3 and share 0.5; from 1.6 seconds the share
  // stays at 1.
  return std::min(phase / DRAWING_SHARE, 1.0f);
}

void StrokeHint::OnStart() {
  // Each frame's offset is added to this position, so the finger's travel never accumulates.
  if (m_finger) m_fingerStart = m_finger->AnchoredPosition();
}

void StrokeHint::OnUpdate() {
  const GameManager* game = GameManager::Instance();
  const LineManager* line = LineManager::Instance();
  const MoveController* flight = MoveController::Instance();
  if (!m_hint || !game || !line || !flight) return;
  const LevelLesson* lesson = game->Lesson();
  const bool teaching =
      lesson && lesson->StrokeLength() > 0.0f && !flight->HasWing() && !game->AttemptOver() && line->Points().empty();
  if (m_hint->ActiveSelf() != teaching) m_hint->SetActive(teaching);
  if (!teaching) {
    // A stroke by the player only interrupts the hint, which then restarts from zero length.
    m_elapsed = 0.0f;
    // A level without a lesson, a first wing or an outcome ends the teaching for this
    // attempt: the hint stays hidden, with no look at it each frame.
    if ((game->LevelShown() && !lesson) || flight->HasWing() || game->AttemptOver()) SetEnabled(false);
    return;
  }
  if (m_caption && m_caption->GetText() != lesson->Line()) m_caption->SetText(lesson->Line());
  m_elapsed += engine::Time::DeltaTime();
  const float drawn = DrawnShare(m_elapsed, m_period) * lesson->StrokeLength();
  if (m_finger) m_finger->SetAnchoredPosition(m_fingerStart + glm::vec2(drawn, 0.0f));
  if (m_trail) m_trail->SetSizeDelta({drawn, m_trail->SizeDelta().y});
}
