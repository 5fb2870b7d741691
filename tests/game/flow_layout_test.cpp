// The game scene's screen layout on the screen shapes players have: in every state a
// panel can be in, no text or button overlaps another, and each lies on the screen.
#include <sstream>

#include "flow_game_scene.h"

namespace flow_testing {
namespace {

struct Shape {
  int width;
  int height;
};
constexpr Shape SHAPES[] = {{540, 960}, {540, 1170}, {1080, 1920}, {960, 540}};

class LayoutTest : public GameSceneTest {
 protected:
  // The texts with something to say and the buttons shown now, with their paths.
  std::vector<std::pair<std::string, const engine::SceneObject*>> Shown() {
    std::vector<std::pair<std::string, const engine::SceneObject*>> shown;
    // The level screen and the pause panel cover the whole screen and what is under them.
    for (const char* cover : {"Canvas/LevelScreen/PanelLevels", "Canvas/PanelPause"}) {
      if (!Object(cover).ActiveInHierarchy()) continue;
      Collect(Object(cover), cover, shown);
      return shown;
    }
    Collect(Object("Canvas"), "Canvas", shown);
    return shown;
  }
  static void Collect(const engine::SceneObject& object, const std::string& path,
                      std::vector<std::pair<std::string, const engine::SceneObject*>>& shown) {
    if (!object.ActiveSelf()) return;
    const auto text = object.GetComponent<engine::Text>();
    if ((text && !text->GetText().empty()) || object.GetComponent<engine::Button>()) shown.emplace_back(path, &object);
    for (const engine::Transform* child : object.GetTransform().Children())
      Collect(child->Owner(), path + "/" + child->Owner().Name(), shown);
  }

  // Every pair of shown rectangles that overlap, except a button and its own label, and
  // every one that leaves the screen.
  std::string Faults(const std::string& state) {
    std::ostringstream faults;
    const auto shown = Shown();
    const engine::ScreenRect screen{
        {0.0f, 0.0f}, {static_cast<float>(engine_->device.width), static_cast<float>(engine_->device.height)}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const engine::ScreenRect a = shown[i].second->GetComponent<engine::UIRect>()->GetScreenRect();
      if (a.min.x < screen.min.x - 0.5f || a.min.y < screen.min.y - 0.5f || a.max.x > screen.max.x + 0.5f ||
          a.max.y > screen.max.y + 0.5f)
        faults << state << ": " << shown[i].first << " leaves the screen\n";
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        if (shown[j].second->GetTransform().IsChildOf(shown[i].second->GetTransform())) continue;
        const engine::ScreenRect b = shown[j].second->GetComponent<engine::UIRect>()->GetScreenRect();
        const float dx = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
        const float dy = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
        if (dx > 0.5f && dy > 0.5f) faults << state << ": " << shown[i].first << " overlaps " << shown[j].first << "\n";
      }
    }
    return faults.str();
  }

  void UseShape(const Shape& shape) {
    engine_->device.SetScreenSize(shape.width, shape.height);
    RunFrames(2);
  }
};

TEST_F(LayoutTest, NoTextOrButtonOverlapsAnotherInAnyPanelOnAnyScreenShape) {
  for (const Shape& shape : SHAPES) {
    const std::string where = std::to_string(shape.width) + " x " + std::to_string(shape.height) + ", ";
    std::string faults;
    for (int level : {0, LANDING_LEVEL}) {
      const std::string at = where + LEVELS[level] + ", ";
      LoadGameAt(level);
      UseShape(shape);
      faults += Faults(at + "start");
      Tap("Canvas/PanelStart/LevelsButton");
      faults += Faults(at + "level select");
      Tap("Canvas/LevelScreen/PanelLevels/BackButton");
      Tap("Canvas/PanelStart/StartButton");
      // Mid-flight: a ring's reward rising and a stroke being drawn, its gauge shown.
      Game().RingPassed();
      const engine::ScreenRect pad = Object("Canvas/DrawPad").GetComponent<engine::UIRect>()->GetScreenRect();
      engine_->device.SetPointer(pad.min + glm::vec2(20.0f), true);
      RunFrames(1);
      engine_->device.SetPointer(pad.min + glm::vec2(200.0f, 20.0f), true);
      RunFrames(1);
      faults += Faults(at + "flight");
      engine_->device.SetPointer(pad.min + glm::vec2(200.0f, 20.0f), false);
      RunFrames(1);
      Tap("Canvas/PauseButton");
      // Resume, the level screen and Quit, each clear of the others.
      EXPECT_TRUE(Object("Canvas/PanelPause/QuitButton").ActiveInHierarchy()) << at;
      faults += Faults(at + "pause");
      Tap("Canvas/PanelPause/ResumeButton");
      Game().GameOver();
      RunFrames(2);
      faults += Faults(at + "lose");
      LoadGameAt(level);
      UseShape(shape);
      Tap("Canvas/PanelStart/StartButton");
      Game().Win();
      RunFrames(2);
      faults += Faults(at + "win");
    }
    EXPECT_EQ(faults, "");
  }
}

}  // namespace
}  // namespace flow_testing
