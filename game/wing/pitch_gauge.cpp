#include "game/wing/pitch_gauge.h"

#include <array>
#include <cmath>
#include <sstream>

#include "engine/core/transform.h"
#include "game/flight/flight_angle.h"
#include "game/flight/glide_path.h"
#include "game/flight/move_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/trigger_tags.h"
#include "game/wing/line_manager.h"

namespace {
constexpr float GLIDE_LEAD_STROKE = 615.0f;  // the lead of a glide is measured at about level flight's speed

void SetBandSpan(engine::UIRect& rect, float from, float to) {
  rect.SetAnchorMin({from / FlightAngle::MAX_LENGTH, rect.AnchorMin().y});
  rect.SetAnchorMax({to / FlightAngle::MAX_LENGTH, rect.AnchorMax().y});
}
}  // namespace

void PitchGauge::OnUpdate() {
  const LineManager* line = LineManager::Instance();
  const GameManager* game = GameManager::Instance();
  if (!m_gauge || !line || !game) return;
  const bool drawing = !line->Points().empty() && !game->AttemptOver();
  if (m_gauge->ActiveSelf() != drawing) m_gauge->SetActive(drawing);
  if (!drawing) return;
  PlaceBands(game->MLanding);
  const std::optional<LengthRange> landing = game->MLanding ? LandingStrokes() : std::nullopt;
  PlaceLandBand(landing);
  const float length = line->StrokeLength();
  const float share = length / FlightAngle::MAX_LENGTH;
  if (m_marker) {
    m_marker->SetAnchorMin({share, m_marker->AnchorMin().y});
    m_marker->SetAnchorMax({share, m_marker->AnchorMax().y});
  }
  if (m_label) {
    const float pitch = FlightAngle::TargetForLength(length, game->MLanding);
    const bool lands = landing && length >= landing->shortest && length <= landing->longest;
    // Shown as the player thinks of it: nose up is a positive angle.
    std::ostringstream text;
    text << (lands ? std::string_view("Land") : FlightAngle::ZoneName(FlightAngle::ZoneOf(pitch))) << "  "
         << std::lround(-pitch) << "\u00b0";
    m_label->SetText(text.str());
  }
}

void PitchGauge::PlaceBands(bool landing) {
  // Longer strokes lift the nose: dive, level, climb and stall follow each other.
  const std::array<float, 5> edges = {0.0f, FlightAngle::LengthForTarget(FlightAngle::LEVEL_BAND, landing),
                                      FlightAngle::LengthForTarget(-FlightAngle::LEVEL_BAND, landing),
                                      FlightAngle::LengthForTarget(FlightAngle::STALL_PITCH, landing),
                                      FlightAngle::MAX_LENGTH};
  for (std::size_t i = 0; i < m_bands.size() && i + 1 < edges.size(); ++i)
    if (m_bands[i]) SetBandSpan(*m_bands[i], edges[i], edges[i + 1]);
}

void PitchGauge::PlaceLandBand(const std::optional<LengthRange>& strokes) {
  if (!m_landBand) return;
  engine::SceneObject& band = m_landBand->Owner();
  if (band.ActiveSelf() != strokes.has_value()) band.SetActive(strokes.has_value());
  if (strokes) SetBandSpan(*m_landBand, strokes->shortest, strokes->longest);
}

std::optional<PitchGauge::LengthRange> PitchGauge::LandingStrokes() {
  const engine::Collider* strip = Strip();
  const MoveController* flight = MoveController::Instance();
  if (!strip || !flight) return std::nullopt;
  const auto body = flight->Owner().GetComponent<engine::Collider>();
  if (!body || flight->FlightAngleSpeed() <= 0.0f) return std::nullopt;
  const engine::Bounds plane = body->WorldBounds();
  const engine::Bounds target = strip->WorldBounds();
  const float lead = flight->SpeedFor(GLIDE_LEAD_STROKE) / flight->FlightAngleSpeed();
  // The plane's box touches the strip once its bottom reaches the strip's top, as far
  // back as its front reaches the strip's near end.
  const auto band = GlidePath::Onto(plane.Min().y - target.Max().y, target.Min().z - plane.Max().z,
                                    target.Max().z - plane.Max().z, lead, FlightAngle::LEVEL_BAND);
  if (!band) return std::nullopt;
  // A steeper glide is a shorter stroke.
  return LengthRange{FlightAngle::LengthForTarget(band->steepest, true),
                     FlightAngle::LengthForTarget(band->shallowest, true)};
}

namespace {

// The last landing strip's collider of the tree under object (the object first, then
// each child's tree in turn, inactive ones too), walked in place: the search runs
// mid-flight, at the first stroke drawn.
void FindStrip(const engine::SceneObject& object, engine::Ref<engine::Collider>& strip) {
  if (object.CompareTag(TriggerTag::LANDING_STRIP))
    for (const auto& component : object.Components())
      if (auto collider = std::dynamic_pointer_cast<engine::Collider>(component); collider && !collider->IsDestroyed())
        strip = engine::Ref<engine::Collider>(collider);
  for (const engine::Transform* child : object.GetTransform().Children()) FindStrip(child->Owner(), strip);
}

}  // namespace

const engine::Collider* PitchGauge::Strip() {
  const GameManager* game = GameManager::Instance();
  if (!m_stripSearched && game && game->LevelShown()) {
    m_stripSearched = true;
    FindStrip(*game->LevelShown(), m_strip);
  }
  return m_strip.Get();
}
