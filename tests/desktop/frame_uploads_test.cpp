// A window frame sends the GPU only what changed: a steady scene of meshes, a canvas
// with images, a text and a line uploads nothing frame after frame, and a changed
// text, line or mesh is uploaded in the frame it changed and not after.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/render/line_renderer.h"
#include "support/gl_call_counter.h"
#include "window_fixture.h"

namespace desktop_testing {
namespace {

using FrameUploadsTest = WindowTest;

TEST_F(FrameUploadsTest, AFrameUploadsOnlyWhatChangedInIt) {
  testing_support::CountGlCalls();
  MakeCamera({0, 0, -10});
  auto cube = MakeMesh("cube", {-1, 0, 0}, {0.9f, 0.2f, 0.2f, 1.0f});
  MakeMesh("sphere", {1, 0, 0}, {0.2f, 0.9f, 0.2f, 0.5f});
  auto canvas = MakeCanvas();
  MakeRect(canvas, "Panel", {0, 0}, {1, 0}, {-60, 500}, {0, 300})
      ->AddComponent<engine::Image>()
      ->SetColor({1, 1, 1, 0.4f});
  auto label = MakeRect(canvas, "Label", {0, 1}, {0, 1}, {300, 100}, {200, -400})->AddComponent<engine::Text>();
  label->SetText("Level 1");
  auto line = World().CreateObject("Line", &canvas->GetTransform())->AddComponent<engine::LineRenderer>();
  line->SetUseWorldSpace(false);
  line->SetPositions({{100, 100, 0}, {400, 300, 0}, {700, 200, 0}});
  const auto mesh = cube->GetComponent<engine::MeshFilter>()->SharedMesh();

  // What changes before a frame is drawn.
  const std::map<long, const char*> changes{{30, "text"}, {40, "line"}, {50, "mesh"}};
  std::vector<testing_support::GlCounts> atFrame;
  RunWindow(60, [&](engine::Engine& e) {
    const long frame = e.clock.frameCount;
    atFrame.push_back(testing_support::GlCallsSoFar());
    if (frame == 30) label->SetText("Level 2");
    if (frame == 40) line->SetPositions({{100, 100, 0}, {400, 320, 0}, {700, 200, 0}});
    if (frame == 50) mesh->SetVertices(std::vector<glm::vec3>(mesh->Vertices()));
  });
  ASSERT_EQ(atFrame.size(), 60u);
  // Frame 0 uploads the scene; then each frame, counted up to the next one's start.
  for (long frame = 10; frame + 1 < 60; ++frame) {
    const std::uint64_t uploads = (atFrame[frame + 1] - atFrame[frame]).uploads;
    const auto changed = changes.find(frame);
    if (changed == changes.end())
      EXPECT_EQ(uploads, 0u) << "frame " << frame << ": nothing changed";
    else
      EXPECT_GE(uploads, 1u) << "frame " << frame << ": the " << changed->second << " changed";
  }
}

// Between frames the renderer holds none of the meshes it drew, so that a mesh only its
// filter holds (a wing's) can be rebuilt in place by the next stroke.
TEST_F(FrameUploadsTest, AFrameKeepsNoHoldOnTheMeshesItDrew) {
  MakeCamera({0, 0, -10});
  const auto mesh =
      MakeMesh("cube", {0, 0, 0}, {0.9f, 0.2f, 0.2f, 1.0f})->GetComponent<engine::MeshFilter>()->SharedMesh();
  const long held = mesh.use_count();
  std::vector<long> between;
  RunWindow(3, [&](engine::Engine&) { between.push_back(mesh.use_count()); });
  EXPECT_EQ(between, std::vector<long>(3, held));
  EXPECT_EQ(mesh.use_count(), held);
}

}  // namespace
}  // namespace desktop_testing
