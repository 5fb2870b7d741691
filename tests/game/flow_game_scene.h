#pragma once
// The real game scene (build index 0) in a fresh engine per test, with helpers to find
// its objects, tap its buttons, draw strokes on its pad and put the plane into the
// level's tagged volumes. Frames run at 1/60 s on a 540 x 960 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/journal.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "engine/core/scenes.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/axial_collider.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/flight/move_controller.h"
#include "game/flow/game_manager.h"
#include "game/wing/line_manager.h"
#include "game/wing/stroke_path.h"
#include "support/engine_fixture.h"

namespace flow_testing {

// A world-space box.
struct Box {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
};

class GameSceneTest : public testing_support::EngineTest {
 public:
  // Level objects in the order the game manager lists them.
  static constexpr const char* LEVELS[] = {
      "World/UnderTheArch", "World/Flight",         "World/LandingBeach", "World/RingGate",      "World/NightSteps",
      "World/FlightCanyon", "World/LandingBase",    "World/AtollLanding", "World/BridgeRun",     "World/VolcanoIsland",
      "World/Tunnel",       "World/RingDescent",    "World/LowBridge",    "World/ClimbLanding",  "World/NarrowGap",
      "World/StormCoast",   "World/GlacierLanding", "World/IslandHop",    "World/LandingIsland", "World/HarbourLanding",
      "World/RingChain",    "World/SeaStacks",      "World/CliffDrop",    "World/NightCanyon",   "World/StormSlalom"};
  static constexpr int LEVEL_COUNT = 25;
  // The levels many cases fly: the first flight level with every kind of volume, and the
  // first landing level.
  static constexpr int FLIGHT_LEVEL = 1;
  static constexpr int LANDING_LEVEL = 2;
  // The name of the level at index in the list (its template's, "Flight").
  static std::string LevelName(int index) { return std::string(LEVELS[index]).substr(sizeof "World/" - 1); }
  // The place in the list of the level whose object is World/name; throws when none is.
  static int LevelIndex(const std::string& name) {
    for (int i = 0; i < LEVEL_COUNT; ++i)
      if (LEVELS[i] == "World/" + name) return i;
    throw std::out_of_range("no level is named " + name);
  }

 protected:
  // Loads the scene now and runs its first frame.
  void LoadGame() {
    engine_->Scenes().LoadSceneNow(0);
    RunFrames(1);
  }
  // Each write to the store is a durable commit, so only a change is written.
  void LoadGameAt(int level) {
    if (!engine::Prefs::HasKey("Level") || engine::Prefs::GetInt("Level") != level)
      engine::Prefs::SetInt("Level", level);
    LoadGame();
  }

  GameManager& Game() { return *GameManager::Instance(); }
  MoveController& Flight() { return *MoveController::Instance(); }
  // The moving root of the plane, which carries the flight controller.
  engine::Transform& Airplane() { return Flight().GetTransform(); }

  // The object at a path of names from a root of the scene ("Canvas/PanelLose"),
  // inactive ones included.
  engine::SceneObject& Object(const std::string& path) {
    const engine::SceneObject* found = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
      const std::size_t end = std::min(path.find('/', start), path.size());
      const std::string name = path.substr(start, end - start);
      const engine::SceneObject* next = nullptr;
      if (!found) {
        for (const auto& root : engine_->GetWorld().ActiveScene()->RootObjects())
          if (root->Name() == name) next = root.Get();
      } else {
        for (const engine::Transform* child : found->GetTransform().Children())
          if (child->Owner().Name() == name) next = &child->Owner();
      }
      if (!next) throw std::runtime_error("the scene has no object at '" + path + "'");
      found = next;
      start = end + 1;
    }
    return const_cast<engine::SceneObject&>(*found);
  }

  // Live objects of the scene whose name starts with prefix (template copies keep the
  // template's name).
  std::vector<engine::SceneObject*> Named(const std::string& prefix) {
    std::vector<engine::SceneObject*> found;
    for (const auto& object : engine_->GetWorld().ActiveScene()->Objects())
      if (!object->IsDestroyed() && object->Name().rfind(prefix, 0) == 0) found.push_back(object.get());
    return found;
  }

  // The active volumes with this tag in the shown level, in scene order.
  std::vector<engine::SceneObject*> Volumes(const std::string& tag) {
    std::vector<engine::SceneObject*> found;
    for (const auto& object : engine_->GetWorld().ActiveScene()->Objects())
      if (!object->IsDestroyed() && object->ActiveInHierarchy() && object->CompareTag(tag) &&
          object->GetComponent<engine::Collider>())
        found.push_back(object.get());
    return found;
  }
  engine::SceneObject& Volume(const std::string& tag) {
    const auto found = Volumes(tag);
    if (found.empty()) throw std::runtime_error("the shown level has no volume tagged '" + tag + "'");
    return *found.front();
  }

  // The world box of an object's box or cylinder collider.
  static Box Bounds(const engine::SceneObject& volume) {
    glm::vec3 half;
    glm::vec3 center;
    if (auto box = volume.GetComponent<engine::BoxCollider>()) {
      half = box->Size() * 0.5f;
      center = box->Center();
    } else {
      auto axial = volume.GetComponent<engine::AxialCollider>();
      const float r = axial->Radius();
      const float h = axial->Height() * 0.5f;
      half = axial->Direction() == engine::Axis::X   ? glm::vec3(h, r, r)
             : axial->Direction() == engine::Axis::Y ? glm::vec3(r, h, r)
                                                     : glm::vec3(r, r, h);
      center = axial->Center();
    }
    Box world{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
      const glm::vec3 p = volume.GetTransform().TransformPoint(center + half * sign);
      world.min = glm::min(world.min, p);
      world.max = glm::max(world.max, p);
    }
    return world;
  }

  // Puts the plane's collision box (two units below the root) at the volume's centre
  // and runs frames until the physics has seen it there.
  void PutPlaneInto(const engine::SceneObject& volume) {
    Airplane().SetPosition(Bounds(volume).Center() + glm::vec3(0.0f, 2.0f, 0.0f));
    RunFrames(2);
  }

  // Presses and releases the pointer on the middle of a button, one frame each.
  void Tap(const std::string& path) {
    const glm::vec2 middle = Object(path).GetComponent<engine::UIRect>()->GetScreenRect().Center();
    engine_->device.SetPointer(middle, true);
    RunFrames(1);
    engine_->device.SetPointer(middle, false);
    RunFrames(1);
  }

  // Taps a button that reloads the scene and runs the new scene's first frame.
  void TapToReload(const std::string& path) {
    Tap(path);
    RunFrames(1);
  }

  // Draws a stroke of about length canvas units on the pad, one point a frame, and lifts.
  void DrawStroke(float length) {
    const engine::ScreenRect pad = Object("Canvas/DrawPad").GetComponent<engine::UIRect>()->GetScreenRect();
    const std::vector<glm::vec2> points = StrokePath(pad, LineManager::Instance()->UnitsPerPixel(), length);
    for (const glm::vec2& p : points) {
      engine_->device.SetPointer(p, true);
      RunFrames(1);
    }
    engine_->device.SetPointer(points.back(), false);
    RunFrames(1);
  }

  static int Events(const std::string& type) { return static_cast<int>(engine::Journal::Count(type)); }

  // The index of the one level object built and shown, or -1 when not exactly one
  // level is in the scene or it is hidden.
  int ShownLevel() {
    int shown = -1;
    for (const engine::Transform* child : Object("World").GetTransform().Children())
      for (int i = 0; i < LEVEL_COUNT; ++i)
        if ("World/" + child->Owner().Name() == LEVELS[i]) {
          if (shown != -1 || !child->Owner().ActiveSelf()) return -1;
          shown = i;
        }
    return shown;
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (const char* path : {"Canvas/LevelLabel", "Canvas/PanelLose/LevelLabel", "Canvas/PanelWin/LevelLabel"})
      labels.push_back(Object(path).GetComponent<engine::Text>()->GetText());
    return labels;
  }
};

}  // namespace flow_testing
