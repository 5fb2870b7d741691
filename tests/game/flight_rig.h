#pragma once
// The small game scene of tests/game/data ("flight_rig"): settings, the drawing input
// with its pad, the wing builder, the plane (two models, wing anchors, two propeller
// animators, kinematic body), fog, main camera, three level objects, four smoke
// effects, the panels and buttons, and the game manager. Frames run at 1/60 s with
// the pointer set before each one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/journal.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/flight/move_controller.h"
#include "game/flow/game_manager.h"
#include "game/wing/line_manager.h"
#include "support/engine_fixture.h"

namespace flight_testing {

inline constexpr double FRAME = engine::Time::kSteadyFrameSeconds;
// Settings of the rig scene.
inline constexpr float RIG_FLIGHT_SPEED = 20.0f;
inline constexpr float RIG_FLIGHT_ANGLE_SPEED = 4.0f;

class FlightRigTest : public testing_support::EngineTest {
 protected:
  engine::EngineConfig MakeConfig() override {
    engine::EngineConfig config = EngineTest::MakeConfig();
    config.assetsDir = WINGLINE_TEST_DATA_DIR "/game/data";
    config.screenWidth = screenWidth_;
    config.screenHeight = screenHeight_;
    return config;
  }

  void SetUp() override {
    EngineTest::SetUp();
    engine_->Boot();
  }

  // A fresh engine and scene with "Level" stored first (and the screen size given).
  void RestartAt(int level, int width = 540, int height = 960) {
    engine::Prefs::SetInt("Level", level);
    screenWidth_ = width;
    screenHeight_ = height;
    RestartEngine();
    engine_->Boot();
  }

  LineManager& Line() { return *LineManager::Instance(); }
  MoveController& Flight() { return *MoveController::Instance(); }
  GameManager& Game() { return *GameManager::Instance(); }
  engine::Transform& Plane() { return Flight().GetTransform(); }

  engine::SceneObject& Object(const std::string& name) {
    for (const auto& object : engine_->GetWorld().ActiveScene()->Objects())
      if (object->Name() == name) return *object;
    ADD_FAILURE() << "no object named " << name;
    throw std::runtime_error("no object named " + name);
  }

  // Sets the pointer, then runs one frame.
  void Frame(glm::vec2 pointer, bool held) {
    engine_->device.SetPointer(pointer, held);
    engine_->Frame(FRAME);
  }
  // One frame with the pointer as it is.
  void Frame() { engine_->Frame(FRAME); }
  // One held frame per point, then a release at the last point.
  void Stroke(const std::vector<glm::vec2>& points) {
    for (const auto& p : points) Frame(p, true);
    Frame(points.back(), false);
  }

  // The journal's events of one type, oldest first.
  static std::vector<engine::Json> Events(const std::string& type) {
    std::vector<engine::Json> found;
    for (const auto& event : engine::Journal::Events())
      if (event["type"] == type) found.push_back(event);
    return found;
  }
  static std::size_t EventCount(const std::string& type) { return Events(type).size(); }

  int screenWidth_ = 540;
  int screenHeight_ = 960;
};

// n points from start, each step apart.
inline std::vector<glm::vec2> StraightPoints(glm::vec2 start, glm::vec2 step, int n) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < n; ++i) points.push_back(start + step * static_cast<float>(i));
  return points;
}

}  // namespace flight_testing
