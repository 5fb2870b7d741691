/*
 * Checks how a drawn stroke becomes a wing mesh. MeshDrillsGenerate rewrites the stroke's points
 * in place, sweeps the wing section along them and leaves the result in the given filter. Because
 * the stroke is overwritten, a test that needs the same stroke twice copies it first. The other
 * concern is mesh ownership: a mesh held by its filter alone is rebuilt in place, one shared with
 * another holder is left untouched and replaced, and reserved meshes are used before new ones are
 * made. Allocation counts and pointer comparisons tell these cases apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "game/wing/form_wing.h"
#include "game/wing/mesh_generator_line_2d.h"
#include "support/allocation_counter.h"
#include "support/engine_fixture.h"

namespace {

// One FormWing serves all the filters of a test, so whatever it remembers between strokes carries
// over from one wing to the other. Each filter sits on an object of its own and is given no mesh
// here.
class FormWingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto object = engine::World::Get().CreateObject("Wings");
    formWing_ = object->AddComponent<FormWing>();
    right_ = engine::World::Get().CreateObject("Right")->AddComponent<engine::MeshFilter>();
    left_ = engine::World::Get().CreateObject("Left")->AddComponent<engine::MeshFilter>();
  }
  engine::Ref<FormWing> formWing_;
  engine::Ref<engine::MeshFilter> right_;
  engine::Ref<engine::MeshFilter> left_;
};

TEST_F(FormWingTest, RewritesTheStrokeRelativeToItsFirstPoint) {
  std::vector<glm::vec3> stroke{{100, 500, 3}, {800, 500, 0}, {800, 700, 0}};
  formWing_->MeshDrillsGenerate(stroke, *right_);
  // The first point becomes the origin, x offsets are divided by 7 and y offsets by 20: (800 -
  // 100) / 7 = 100 and (700 - 500) / 20 = 10. Depth ends as 0 even though the first point came in
  // with z = 3.
  EXPECT_EQ(stroke, (std::vector<glm::vec3>{{0, 0, 0}, {100, 0, 0}, {100, 10, 0}}));
  ASSERT_TRUE(right_->SharedMesh());
  EXPECT_EQ(right_->SharedMesh()->VertexCount(), 42u);
}

TEST_F(FormWingTest, BothWingsOfOneStrokeGetEqualButSeparateMeshes) {
  std::vector<glm::vec3> stroke{{10, 10, 0}, {80, 30, 0}, {150, 90, 0}};
  // The copy must be taken before the first call, which leaves {0,0}, {10,1}, {20,4} in stroke.
  // Passing that on to the left wing would scale it a second time and give a much smaller mesh.
  std::vector<glm::vec3> copy = stroke;
  formWing_->MeshDrillsGenerate(stroke, *right_);
  formWing_->MeshDrillsGenerate(copy, *left_);
  const auto a = right_->SharedMesh();
  const auto b = left_->SharedMesh();
  ASSERT_TRUE(a && b);
  // Compares the pointers, while the lines below compare contents: a mesh shared by both wings
  // would change under one when the other is redrawn.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Vertices(), b->Vertices());
  EXPECT_EQ(a->Triangles(), b->Triangles());
  EXPECT_EQ(a->Normals(), b->Normals());
}

TEST_F(FormWingTest, TwoPointStrokeGivesTheBasicWing) {
  std::vector<glm::vec3> stroke{{0, 0, 0}, {70, 0, 0}};
  formWing_->MeshDrillsGenerate(stroke, *right_);
  // The smallest stroke that makes a wing. A third point adds 16 vertices, which gives the 42
  // expected of the three-point strokes in this fixture.
  EXPECT_EQ(right_->SharedMesh()->VertexCount(), 26u);
  EXPECT_EQ(right_->SharedMesh()->TriangleCount(), 14u);
}

TEST_F(FormWingTest, AMeshHeldElsewhereIsLeftAsItWasAndTheFilterGetsANewOne) {
  std::vector<glm::vec3> stroke{{0, 0, 0}, {70, 0, 0}};
  formWing_->MeshDrillsGenerate(stroke, *right_);
  // Holding this pointer is what makes the mesh shared, so the next stroke may not rebuild it in
  // place.
  const auto first = right_->SharedMesh();
  const auto version = first->Version();
  stroke = {{0, 0, 0}, {0, 40, 0}, {30, 40, 0}};
  formWing_->MeshDrillsGenerate(stroke, *right_);
  EXPECT_NE(right_->SharedMesh(), first);
  EXPECT_EQ(first->VertexCount(), 26u);
  // An unchanged version shows that the old mesh was not even touched and restored.
  EXPECT_EQ(first->Version(), version);
  EXPECT_EQ(right_->SharedMesh()->VertexCount(), 42u);
}

// Once a wing has a mesh of its own that nothing else holds, a stroke of no more points
// rebuilds it in its own storage: no allocation, a new version for the renderer.
TEST_F(FormWingTest, LaterStrokesRebuildTheWingsOwnMeshWithoutAllocating) {
  const auto stroke = [](std::size_t points, float wave) {
    std::vector<glm::vec3> line;
    for (std::size_t i = 0; i < points; ++i) {
      const auto x = static_cast<float>(i);
      line.emplace_back(40 + x, 300 + wave * std::sin(x / 30), 0);
    }
    return line;
  };
  // The longer stroke comes first so that the meshes have room for the 320 points that follow.
  std::vector<glm::vec3> points = stroke(500, 60);
  std::vector<glm::vec3> left = points;
  formWing_->MeshDrillsGenerate(points, *right_);
  formWing_->MeshDrillsGenerate(left, *left_);
  // A raw pointer on purpose: a shared one kept here would count as another holder and force a new
  // mesh.
  const engine::Mesh* rightMesh = right_->SharedMesh().get();
  const auto version = rightMesh->Version();
  const std::vector<glm::vec3> next = stroke(320, -25);
  // Refills both vectors with unscaled points, as the first calls rewrote them. This happens
  // before the counter is read, so only the two rebuilds are measured.
  points.assign(next.begin(), next.end());
  left.assign(next.begin(), next.end());

  const std::uint64_t before = testing_support::AllocationsSoFar();
  formWing_->MeshDrillsGenerate(points, *right_);
  formWing_->MeshDrillsGenerate(left, *left_);
  const std::uint64_t allocations = testing_support::AllocationsSoFar() - before;

  // The count means something only where the support code really counts allocations; elsewhere the
  // remaining checks still run.
  if (testing_support::AllocationsCounted()) {
    EXPECT_EQ(allocations, 0u);
  }
  EXPECT_EQ(right_->SharedMesh().get(), rightMesh);
  EXPECT_GT(rightMesh->Version(), version);
  EXPECT_EQ(rightMesh->VertexCount(), MeshGeneratorLine2D::VertexCount(320, 5));
  EXPECT_EQ(right_->SharedMesh()->Vertices(), left_->SharedMesh()->Vertices());
}

// Strokes of changing lengths over both wings and a third filter (more meshes than the
// component keeps records of): every wing mesh is bit for bit a new sweep of its stroke.
TEST_F(FormWingTest, EveryStrokeGivesEachWingANewSweepsBits) {
  auto third = engine::World::Get().CreateObject("Third")->AddComponent<engine::MeshFilter>();
  engine::MeshFilter* filters[] = {&*right_, &*left_, &*third};
  const auto sameBits = [](const auto& a, const auto& b) {
    // Comparing bytes is stricter than comparing floats, since 0.0 and -0.0 are equal as numbers
    // but differ in their bits.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
  };
  const struct {
    std::size_t points;
    // Lengths both grow and shrink on each of the first two filters, for example 30, 50, 20, 45,
    // 70 on filter 0, so leftovers of a longer stroke would show up in a shorter one.
    std::size_t filter;
  } strokes[] = {{30, 0}, {30, 1}, {50, 0}, {20, 1}, {20, 0}, {60, 1}, {40, 2}, {45, 0}, {10, 2}, {45, 1}, {70, 0}};
  std::size_t step = 0;
  for (const auto& stroke : strokes) {
    SCOPED_TRACE(testing::Message() << "stroke " << step << ": " << stroke.points << " points");
    std::vector<glm::vec3> points;
    for (std::size_t i = 0; i < stroke.points; ++i) {
      const auto x = static_cast<float>(i);
      // The step shifts the wave, so strokes of equal length, such as the two of 30 points, still
      // differ in shape and a mesh mixed up between wings is noticed.
      points.emplace_back(40 + 3 * x, 300 + 40 * std::sin(x / 9 + static_cast<float>(step)), 0);
    }
    engine::MeshFilter& filter = *filters[stroke.filter];
    formWing_->MeshDrillsGenerate(points, filter);
    // Has to follow the call above, which has already scaled the points: the generator takes them
    // as they are.
    const auto fresh = MeshGeneratorLine2D().Generate(FormWing::WingSection(), points);
    const auto& mesh = *filter.SharedMesh();
    EXPECT_TRUE(sameBits(mesh.Vertices(), fresh->Vertices()));
    EXPECT_TRUE(sameBits(mesh.Normals(), fresh->Normals()));
    EXPECT_TRUE(sameBits(mesh.Triangles(), fresh->Triangles()));
    ++step;
  }
}

// Meshes reserved before the flight take the first strokes: the same wings as new
// meshes give, built without allocating, one mesh for each filter until they run out.
TEST_F(FormWingTest, ReservedMeshesTakeTheFirstStrokesWithoutAllocating) {
  std::vector<glm::vec3> stroke;
  for (int i = 0; i < 200; ++i) {
    const auto x = static_cast<float>(i);
    stroke.emplace_back(40 + x, 300 + 30 * std::sin(x / 20), 0);
  }
  auto fresh = engine::World::Get().CreateObject("Fresh")->AddComponent<engine::MeshFilter>();
  std::vector<glm::vec3> points = stroke;
  // Built before anything is reserved, so this reference mesh does not use up one of the two.
  formWing_->MeshDrillsGenerate(points, *fresh);

  // Room for 500 points each, more than the 200 drawn below.
  formWing_->ReserveMeshes(2, 500);
  std::vector<glm::vec3> right = stroke;
  std::vector<glm::vec3> left = stroke;
  const std::uint64_t before = testing_support::AllocationsSoFar();
  formWing_->MeshDrillsGenerate(right, *right_);
  formWing_->MeshDrillsGenerate(left, *left_);
  const std::uint64_t allocations = testing_support::AllocationsSoFar() - before;
  if (testing_support::AllocationsCounted()) {
    EXPECT_EQ(allocations, 0u);
  }
  ASSERT_TRUE(right_->SharedMesh() && left_->SharedMesh());
  EXPECT_NE(right_->SharedMesh(), left_->SharedMesh());
  for (const auto* filter : {&right_, &left_}) {
    EXPECT_EQ((*filter)->SharedMesh()->Vertices(), fresh->SharedMesh()->Vertices());
    EXPECT_EQ((*filter)->SharedMesh()->Triangles(), fresh->SharedMesh()->Triangles());
    EXPECT_EQ((*filter)->SharedMesh()->Normals(), fresh->SharedMesh()->Normals());
  }
  // Numbered when taken: after the mesh made just before the first stroke.
  EXPECT_GT(right_->SharedMesh()->InstanceId(), fresh->SharedMesh()->InstanceId());
  // With the reserve spent, a filter whose mesh is not its own gets a new one.
  auto third = engine::World::Get().CreateObject("Third")->AddComponent<engine::MeshFilter>();
  // Two filters now hold the same mesh, so a stroke for the third must not write into it.
  third->SetMesh(fresh->SharedMesh());
  points = stroke;
  formWing_->MeshDrillsGenerate(points, *third);
  EXPECT_NE(third->SharedMesh(), fresh->SharedMesh());
  EXPECT_EQ(third->SharedMesh()->Vertices(), fresh->SharedMesh()->Vertices());
}

TEST_F(FormWingTest, EmptyAndSinglePointStrokesFailAndKeepTheOldMesh) {
  std::vector<glm::vec3> stroke{{0, 0, 0}, {70, 0, 0}};
  formWing_->MeshDrillsGenerate(stroke, *right_);
  const auto old = right_->SharedMesh();

  std::vector<glm::vec3> empty;
  EXPECT_THROW(formWing_->MeshDrillsGenerate(empty, *right_), std::out_of_range);
  EXPECT_EQ(right_->SharedMesh(), old);

  std::vector<glm::vec3> single{{300, 400, 0}};
  EXPECT_THROW(formWing_->MeshDrillsGenerate(single, *right_), std::out_of_range);
  // The points are rewritten before the sweep throws, so the caller's stroke stays changed after
  // the failure, while the filter keeps its mesh.
  EXPECT_EQ(single, (std::vector<glm::vec3>{{0, 0, 0}}));
  EXPECT_EQ(right_->SharedMesh(), old);
}

}  // namespace
