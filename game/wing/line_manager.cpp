/*
 * Collects the held pointer's positions on the pad as a stroke in screen pixels, previews it in
 * reference units, and on release turns it into a flight angle and two wing meshes. m_points stays
 * in pixels until ApplyStroke, so both the preview and the length can be recomputed from it at any
 * screen size. Each release handled during play ends by emptying the stroke, whether it was
 * applied or too short.
 */
#include "game/wing/line_manager.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/journal.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "game/flight/move_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/journal_events.h"
#include "game/flow/plane_parameters.h"

void LineManager::OnStart() {
  m_points.clear();
  leftPointWing.clear();
  // A stroke of up to MAX_POINTS is drawn and swept without growing a list.
  m_points.reserve(MAX_POINTS);
  leftPointWing.reserve(MAX_POINTS);
  if (m_lineRenderer) m_lineRenderer->ReservePositions(static_cast<int>(MAX_POINTS));
  if (m_playerController) m_playerController->ReserveMeshes(2, MAX_POINTS);  // the two wings
  FollowScreenSize();
  // SetupPlane has to run before this, because the wings take their starting positions from that
  // plane's parameters.
  auto parameters = m_plane->GetComponent<PlaneParameters>();
  m_leftWingMeshFilter->GetTransform().SetPosition(parameters->MPositionLeftWing()->Position());
  m_rightWingMeshFilter->GetTransform().SetPosition(parameters->MPositionRightWing()->Position());
}

void LineManager::OnUpdate() {
  FollowScreenSize();
  GameManager& game = *GameManager::Instance();
  // A paused game takes no strokes.
  if (game.Paused()) return;
  // The flight limit only stops new points: a stroke that already has two is still applied on
  // release.
  if (engine::Input::PointerHeld() && !game.MGameOver && !MoveController::Instance()->MLimitFlightReached &&
      !game.MFinish)
    CollectPoint();
  if (!engine::Input::PointerUp() || game.MGameOver || game.MFinish) return;
  // A tap is no stroke: it leaves nothing on the pad for the next stroke to start from.
  if (m_points.size() >= 2)
    ApplyStroke();
  else
    ClearStroke();
}

void LineManager::FollowScreenSize() {
  // On a screen 540 pixels wide the factor is 2, so x = 100 is previewed at 200.
  const float x = 1080.0f / static_cast<float>(engine::Screen::Width());
  const float y = 1920.0f / static_cast<float>(engine::Screen::Height());
  if (x == m_xScreenCof && y == m_yScreenCof) return;
  m_xScreenCof = x;
  m_yScreenCof = y;
  if (!m_lineRenderer) return;
  for (std::size_t i = 0; i < m_points.size(); ++i)
    m_lineRenderer->SetPosition(static_cast<int>(i), PreviewPoint(m_points[i]));
}

glm::vec3 LineManager::PreviewPoint(const glm::vec3& screenPoint) const {
  return {screenPoint.x * m_xScreenCof, screenPoint.y * m_yScreenCof, 0.0f};
}

float LineManager::UnitsPerPixel() const {
  const engine::Canvas* canvas = m_DrawTabletRectTransform->GetCanvas();
  return canvas ? 1.0f / canvas->ScaleFactor() : 1.0f;
}

float LineManager::StrokeLength() const {
  float pixels = 0.0f;
  for (std::size_t i = 1; i < m_points.size(); ++i) pixels += glm::distance(m_points[i - 1], m_points[i]);
  // The cap applies after conversion: at a scale factor of 0.5, 300 pixels count as 600 units
  // before it.
  return std::min(pixels * UnitsPerPixel(), MAX_LENGTH);
}

void LineManager::CollectPoint() {
  const glm::vec2 pointer = engine::Input::PointerPosition();
  if (!m_DrawTabletRectTransform->ContainsScreenPoint(pointer, m_camera.Get())) return;
  const glm::vec3 p(pointer, 0.0f);
  // The search covers the whole stroke, so a resting finger adds nothing and a repeated position
  // is skipped. Once full, the stroke keeps its earliest points.
  if (m_points.size() < MAX_POINTS && std::find(m_points.begin(), m_points.end(), p) == m_points.end()) {
    m_points.push_back(p);
    m_lineRenderer->SetPositionCount(static_cast<int>(m_points.size()));
    m_lineRenderer->SetPosition(static_cast<int>(m_points.size()) - 1, PreviewPoint(p));
  }
  // LengthWing therefore reads 0 while the finger draws on the pad, until ApplyStroke sets it.
  m_lengthWing = 0.0f;
}

void LineManager::ApplyStroke() {
  m_lengthWing = StrokeLength();
  engine::Journal::Record(GameEvent::STROKE, {{"length", m_lengthWing}, {"points", m_points.size()}});
  MoveController::Instance()->ChangeFlightAngle(m_lengthWing);
  // Copied before the first mesh call, which rescales m_points in place; a later copy would be
  // scaled twice for the left wing.
  leftPointWing = m_points;
  m_playerController->MeshDrillsGenerate(m_points, *m_rightWingMeshFilter);
  m_playerController->MeshDrillsGenerate(leftPointWing, *m_leftWingMeshFilter);
  ClearStroke();
  GameManager& game = *GameManager::Instance();
  if (!game.MStartGame) game.StartGame(false, true);
}

void LineManager::ClearStroke() {
  if (m_lineRenderer) m_lineRenderer->SetPositionCount(0);
  // Clearing keeps the capacity reserved in OnStart for the next stroke.
  leftPointWing.clear();
  m_points.clear();
}
