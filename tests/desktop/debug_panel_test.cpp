// The debug options panel drawn by Dear ImGui without a window: clicks on its widgets
// reach the registered setters and operations.
#include <gtest/gtest.h>

#include <imgui.h>

#include "engine/debug/debug_options.h"
#include "engine/desktop/debug_panel.h"
#include "support/engine_fixture.h"

namespace {

using engine::DebugOptionList;
using engine::DebugOptions;

class DebugPanelTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {540.0f, 960.0f};
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    panel_.SetOpen(true);
  }
  void TearDown() override {
    ImGui::DestroyContext();
    EngineTest::TearDown();
  }

  // One ImGui frame with the mouse at position; returns whether an item was under it.
  bool Frame(ImVec2 mouse, bool down = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = mouse;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    panel_.Draw(DebugOptions::Current(), {{"Renderer", "test"}});
    const bool hovered = ImGui::IsAnyItemHovered();
    ImGui::Render();
    return hovered;
  }

  // The lowest point of the panel with a widget under it: the last entry drawn.
  ImVec2 LowestWidget() {
    float lowest = -1.0f;
    for (float y = 10.0f; y < 600.0f; y += 2.0f)
      if (Frame({X, y})) lowest = y;
    return {X, lowest - 2.0f};
  }

  void Click(ImVec2 at) {
    Frame(at);
    Frame(at, true);
    Frame(at, false);
  }

  static constexpr float X = 22.0f;  // over the left edge of every widget
  engine::desktop::DebugPanel panel_;
};

TEST_F(DebugPanelTest, AClosedPanelDrawsNothing) {
  panel_.SetOpen(false);
  Frame({X, 100});
  EXPECT_EQ(ImGui::GetDrawData()->TotalVtxCount, 0);
  panel_.Toggle();
  Frame({X, 100});
  EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0) << "an empty registry still shows its page";
}

TEST_F(DebugPanelTest, AButtonRunsItsOperation) {
  int runs = 0;
  DebugOptions::Current().AddContainer("Cheats", nullptr,
                                       DebugOptionList().Operation("LoadParams", "LoadParams", [&] { ++runs; }));
  const ImVec2 button = LowestWidget();
  ASSERT_GT(button.y, 0.0f);
  EXPECT_EQ(runs, 0) << "hovering runs nothing";
  Click(button);
  EXPECT_EQ(runs, 1);
}

TEST_F(DebugPanelTest, ACheckboxCallsTheSetterWithTheNewValue) {
  bool fog = false;
  DebugOptions::Current().AddContainer("View", nullptr,
                                       DebugOptionList().Toggle(
                                           "Fog", "View", [&] { return fog; }, [&](bool v) { fog = v; }));
  const ImVec2 box = LowestWidget();
  Click(box);
  EXPECT_TRUE(fog);
  Click(box);
  EXPECT_FALSE(fog);
}

TEST_F(DebugPanelTest, AComboBoxChoosesAnEnumerationValue) {
  int level = 0;
  DebugOptions::Current().AddContainer("Cheats", nullptr,
                                       DebugOptionList().Choice(
                                           "Level", "SetLevel", {"Flight", "LandingBeach", "LandingBase"},
                                           [&] { return level; }, [&](int v) { level = v; }));
  Click(LowestWidget());
  // The open list hangs below the box; its lowest line is the last value.
  Click(LowestWidget());
  EXPECT_EQ(level, 2);
}

}  // namespace
