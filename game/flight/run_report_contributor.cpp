// The game's part of the run report: the level played and its label, the outcome of
// the current attempt, the plane's flight and where the player sees it, and the drawing
// pad's rectangle on screen.
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/journal.h"
#include "engine/core/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "game/flight/move_controller.h"
#include "game/flow/game_manager.h"
#include "game/wing/line_manager.h"

namespace {

// What each scene starts with: the stored level and label, taken before the scene's
// first frame (a win changes both later on).
class SceneStartRecord final : public engine::System {
 public:
  void BeforeFrame() override {
    if (!m_pending) return;
    m_pending = false;
    m_level = engine::Prefs::GetInt("Level", 0);
    m_textLevel = engine::Prefs::GetInt("TextLevel", 0);
  }
  void SceneUnloading() override { m_pending = true; }

  // Before any frame the store still holds what the scene will start with.
  int Level() const { return m_pending ? engine::Prefs::GetInt("Level", 0) : m_level; }
  // A fresh install shows 1: the game manager stores it at its first frame.
  std::string Label() const {
    const int text = m_pending ? engine::Prefs::GetInt("TextLevel", 0) : m_textLevel;
    return "Level " + std::to_string(text == 0 ? 1 : text);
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
    if (type == "sceneLoad") outcome = "playing";
    if (outcome == "playing" && type == "win") outcome = "won";
    if (outcome == "playing" && type == "gameOver") outcome = "lost";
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

void Contribute(engine::Json& report) {
  engine::Engine& engine = engine::Engine::Current();
  if (const auto* record = engine.GetSystem<SceneStartRecord>()) {
    report["level"] = record->Level();
    report["levelLabel"] = record->Label();
  }
  report["outcome"] = Outcome();
  if (const MoveController* flight = MoveController::Instance()) {
    const engine::Transform& plane = flight->GetTransform();
    const glm::vec3 p = plane.Position();
    report["plane"] = {{"position", {p.x, p.y, p.z}},
                       {"pitch", MoveController::WrapAngle(plane.EulerAngles().x)},
                       {"targetPitch", flight->TargetPitch()},
                       {"speed", flight->FlightSpeed()}};
    if (const auto screen = PlaneOnScreen()) report["plane"]["screen"] = {screen->x, screen->y};
  }
  if (const LineManager* drawing = LineManager::Instance(); drawing && drawing->Pad()) {
    const engine::ScreenRect pad = drawing->Pad()->GetScreenRect();
    report["pad"] = {{"x0", pad.min.x}, {"y0", pad.min.y}, {"x1", pad.max.x}, {"y1", pad.max.y}};
  }
}

const bool reportContributorRegistered = [] {
  engine::Engine::AddSystemFactory([] { return std::make_unique<SceneStartRecord>(); });
  engine::Journal::AddReportContributor(Contribute);
  return true;
}();

}  // namespace
