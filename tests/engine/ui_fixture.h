#pragma once
// A 720 x 1280 screen with one overlay canvas, and helpers to build rectangles and to
// drive the primary pointer one frame at a time.
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace ui_testing {

struct Layout {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
};

class UITest : public testing_support::EngineTest {
 protected:
  engine::EngineConfig MakeConfig() override {
    engine::EngineConfig config = EngineTest::MakeConfig();
    config.screenWidth = 720;
    config.screenHeight = 1280;
    return config;
  }

  void SetUp() override {
    EngineTest::SetUp();
    canvasObject_ = engine_->GetWorld().CreateObject("Canvas");
    canvas_ = canvasObject_->AddComponent<engine::Canvas>();
  }

  engine::Ref<engine::SceneObject> MakeCanvas(const std::string& name) {
    auto object = engine_->GetWorld().CreateObject(name);
    object->AddComponent<engine::Canvas>();
    return object;
  }

  // A new object with a UIRect under parent (the canvas when none is given).
  engine::Ref<engine::UIRect> MakeRect(const std::string& name, const Layout& layout,
                                       engine::Ref<engine::SceneObject> parent = nullptr) {
    engine::Transform& under = (parent ? parent : canvasObject_)->GetTransform();
    auto object = engine_->GetWorld().CreateObject(name, &under);
    auto rect = object->AddComponent<engine::UIRect>();
    rect->SetAnchorMin(layout.anchorMin);
    rect->SetAnchorMax(layout.anchorMax);
    rect->SetPivot(layout.pivot);
    rect->SetSizeDelta(layout.sizeDelta);
    rect->SetAnchoredPosition(layout.anchoredPosition);
    return rect;
  }

  // Sets the pointer and runs one frame.
  void Pointer(glm::vec2 position, bool held) {
    engine_->device.SetPointer(position, held);
    RunFrames(1);
  }
  void Tap(glm::vec2 down, glm::vec2 up) {
    Pointer(down, true);
    Pointer(up, false);
  }

  engine::UISystem& UI() { return *engine::UISystem::Find(); }

  engine::Ref<engine::SceneObject> canvasObject_;
  engine::Ref<engine::Canvas> canvas_;
};

}  // namespace ui_testing
