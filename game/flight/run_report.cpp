#include "game/flight/run_report.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/journal.h"
#include "engine/core/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "game/flight/move_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/journal_events.h"
#include "game/flow/progress_keys.h"
#include "game/wing/line_manager.h"

namespace {

// What each scene starts with: the stored level and label, taken before the scene's
// first frame (a win changes both later on).
class SceneStartRecord final : public engine::System {
 public:
  void BeforeFrame() override {
    if (!m_pending) return;
    m_pending = false;
    m_level = engine::Prefs::GetInt(LEVEL_KEY, 0);
    m_textLevel = engine::Prefs::GetInt(TEXT_LEVEL_KEY, 0);
  }
  void SceneUnloading() override { m_pending = true; }

  // Before any frame the store still holds what the scene will start with.
  int Level() const { return m_pending ? engine::Prefs::GetInt(LEVEL_KEY, 0) : m_level; }
  // A fresh install shows 1: the game manager stores it at its first frame. A number
  // below it, which no game stores, shows 1 as well.
  std::string Label() const {
    const int text = m_pending ? engine::Prefs::GetInt(TEXT_LEVEL_KEY, 0) : m_textLevel;
    return "Level " + std::to_string(std::max(1, text));
  }

 private:
  bool m_pending = true;
  int m_level = 0;
  int m_textLevel = 0;
};

// "won" or "lost" by whichever of a win and a game over came first since the scene
// was loaded, "playing" while neither has.
std::string Outcome() {
  std::string outcome = "playing";
  for (const auto& event : engine::Journal::Events()) {
    const std::string type = event["type"].get<std::string>();
    if (type == engine::SCENE_LOAD_EVENT) outcome = "playing";
    if (outcome == "playing" && type == GameEvent::WIN) outcome = "won";
    if (outcome == "playing" && type == GameEvent::GAME_OVER) outcome = "lost";
  }
  return outcome;
}

// The centre of the flown plane model in screen pixels (origin bottom-left), seen
// through the main camera; nothing without a camera or a plane model.
std::optional<glm::vec2> PlaneOnScreen() {
  const engine::Ref<engine::Camera> camera = engine::Camera::Main();
  const GameManager* game = GameManager::Instance();
  if (!camera || !game || !game->Plane()) return std::nullopt;
  return glm::vec2(camera->WorldToScreenPoint(game->Plane()->GetTransform().Position()));
}

// The index of the level the game shows, which a stored index that names no level
// does not change; before the game scene starts, the stored one.
int LevelPlayed(const SceneStartRecord& record) {
  if (const GameManager* game = GameManager::Instance()) return static_cast<int>(game->LevelPlayed());
  return record.Level();
}

engine::Json Plane() {
  const MoveController* flight = MoveController::Instance();
  if (!flight) return {{"position", {0.0, 0.0, 0.0}}, {"pitch", 0.0}, {"targetPitch", 0.0}, {"speed", 0.0}};
  const engine::Transform& plane = flight->GetTransform();
  const glm::vec3 p = plane.Position();
  engine::Json report = {{"position", {p.x, p.y, p.z}},
                         {"pitch", MoveController::WrapAngle(plane.Pitch())},
                         {"targetPitch", flight->TargetPitch()},
                         {"speed", flight->FlightSpeed()}};
  if (const auto screen = PlaneOnScreen()) report["screen"] = {screen->x, screen->y};
  return report;
}

engine::Json Progress() {
  return {{LEVEL_KEY, engine::Prefs::GetInt(LEVEL_KEY, 0)},
          {TEXT_LEVEL_KEY, engine::Prefs::GetInt(TEXT_LEVEL_KEY, 0)},
          {PLANE_KEY, engine::Prefs::GetInt(PLANE_KEY, 0)}};
}

// Why the run's first save of progress failed, or null when every save went through.
engine::Json SaveError() {
  const auto& failure = engine::Engine::Current().GetPrefs().FirstWriteFailure();
  return failure ? engine::Json(*failure) : engine::Json(nullptr);
}

engine::Json Pad() {
  const LineManager* drawing = LineManager::Instance();
  if (!drawing || !drawing->Pad()) return {{"x0", 0}, {"y0", 0}, {"x1", 0}, {"y1", 0}};
  const engine::ScreenRect pad = drawing->Pad()->GetScreenRect();
  return {{"x0", pad.min.x}, {"y0", pad.min.y}, {"x1", pad.max.x}, {"y1", pad.max.y}};
}

}  // namespace

void RunReport::Register() {
  engine::Engine::AddSystemFactory([] { return std::make_unique<SceneStartRecord>(); });
}

engine::Json RunReport::Build(long frames) {
  const auto* record = engine::Engine::Current().GetSystem<SceneStartRecord>();
  if (!record) throw std::logic_error("the engine has no scene start record (RunReport::Register was not called)");
  return {
      {"frames", frames},
      {"level", LevelPlayed(*record)},
      {"levelLabel", record->Label()},
      {"outcome", Outcome()},
      {"plane", Plane()},
      {"prefs", Progress()},
      {"saveError", SaveError()},
      {"pad", Pad()},
      {"events", engine::Journal::Events()},
  };
}
