/*
 * Recomputes the gauge on every update from the stroke held by LineManager and the landing flag
 * held by GameManager, storing no result of its own. Horizontal anchors are fractions of the
 * longest stroke, while vertical anchors keep the values they had. The same landing flag goes to
 * the bands and the label, so the marker's band and the printed zone follow one scaling.
 */
#include "game/wing/pitch_gauge.h"

#include <array>
#include <cmath>
#include <sstream>

#include "game/flight/flight_angle.h"
#include "game/flow/game_manager.h"
#include "game/wing/line_manager.h"

void PitchGauge::OnUpdate() {
  const LineManager* line = LineManager::Instance();
  const GameManager* game = GameManager::Instance();
  if (!m_gauge || !line || !game) return;
  const bool drawing = !line->Points().empty() && !game->AttemptOver();
  if (m_gauge->ActiveSelf() != drawing) m_gauge->SetActive(drawing);
  if (!drawing) return;
  PlaceBands(game->MLanding);
  const float length = line->StrokeLength();
  const float share = length / FlightAngle::MAX_LENGTH;
  if (m_marker) {
    // Equal left and right anchors pin the marker to one spot: half the longest stroke gives 0.5.
    // StrokeLength is capped, so the share cannot pass 1.
    m_marker->SetAnchorMin({share, m_marker->AnchorMin().y});
    m_marker->SetAnchorMax({share, m_marker->AnchorMax().y});
  }
  if (m_label) {
    const float pitch = FlightAngle::TargetForLength(length, game->MLanding);
    // Shown as the player thinks of it: nose up is a positive angle.
    std::ostringstream text;
    text << FlightAngle::ZoneName(FlightAngle::ZoneOf(pitch)) << "  " << std::lround(-pitch) << "\u00b0";
    m_label->SetText(text.str());
  }
}

void PitchGauge::PlaceBands(bool landing) {
  // Longer strokes lift the nose: dive, level, climb and stall follow each other.
  const std::array<float, 5> edges = {0.0f, FlightAngle::LengthForTarget(FlightAngle::LEVEL_BAND, landing),
                                      FlightAngle::LengthForTarget(-FlightAngle::LEVEL_BAND, landing),
                                      FlightAngle::LengthForTarget(FlightAngle::STALL_PITCH, landing),
                                      FlightAngle::MAX_LENGTH};
  // Band i runs from edge i to edge i + 1, so neighbours meet without a gap. Bands beyond the
  // fourth are left untouched.
  for (std::size_t i = 0; i < m_bands.size() && i + 1 < edges.size(); ++i) {
    if (!m_bands[i]) continue;
    m_bands[i]->SetAnchorMin({edges[i] / FlightAngle::MAX_LENGTH, m_bands[i]->AnchorMin().y});
    m_bands[i]->SetAnchorMax({edges[i + 1] / FlightAngle::MAX_LENGTH, m_bands[i]->AnchorMax().y});
  }
}
