// A window frame of a steady scene allocates nothing: meshes opaque and translucent, a
// canvas with images, texts long and short and a line, all drawn again every frame. The
// renderer's own allocations are C++ ones; the software GL driver and the window system
// allocate in C on their own (on swap and inside draw calls) and are left out.
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "support/allocation_counter.h"
#include "window_fixture.h"

namespace desktop_testing {
namespace {

using FrameAllocationsTest = WindowTest;

TEST_F(FrameAllocationsTest, ASteadyFrameInTheWindowAllocatesNothing) {
  if (!testing_support::AllocationsCounted()) GTEST_SKIP() << "a sanitizer build counts no allocations";
  MakeCamera({0, 0, -10});
  MakeMesh("cube", {-1, 0, 0}, {0.9f, 0.2f, 0.2f, 1.0f});
  MakeMesh("sphere", {1, 0, 0}, {0.2f, 0.9f, 0.2f, 0.5f});
  MakeMesh("cube", {0, 1, 2}, {0.2f, 0.2f, 0.9f, 0.5f});
  auto canvas = MakeCanvas();
  auto panel = MakeRect(canvas, "Panel", {0, 0}, {1, 0}, {-60, 500}, {0, 300});
  panel->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.4f});
  auto title = MakeRect(canvas, "Title", {0.5f, 1}, {0.5f, 1}, {900, 200}, {0, -150});
  auto text = title->AddComponent<engine::Text>();
  text->SetText("A title long enough to wrap over more than one line of the rectangle");
  text->SetFontSize(60);
  MakeRect(canvas, "Label", {0, 1}, {0, 1}, {300, 100}, {200, -400})->AddComponent<engine::Text>()->SetText("Level 1");
  auto line = World().CreateObject("Line", &canvas->GetTransform())->AddComponent<engine::LineRenderer>();
  line->SetUseWorldSpace(false);
  line->SetPositions({{100, 100, 0}, {400, 300, 0}, {700, 200, 0}});

  std::uint64_t settled = 0;
  std::uint64_t later = 0;
  RunWindow(120, [&](engine::Engine& e) {
    if (e.clock.frameCount == 60) settled = testing_support::NewAllocationsSoFar();
    if (e.clock.frameCount == 119) later = testing_support::NewAllocationsSoFar();
  });
  EXPECT_EQ(later - settled, 0u) << "allocations over 59 steady frames";
}

}  // namespace
}  // namespace desktop_testing
