/*
 * Checks how FormWing turns a drawn stroke into the mesh of a MeshFilter. The fixture supplies one
 * FormWing and a filter for each wing, and each test passes in its own stroke, which the call
 * rewrites in place before the mesh is built from it. That rewriting is why strokes are copied or
 * assigned again between calls.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "game/wing/form_wing.h"
#include "support/engine_fixture.h"

namespace {

class FormWingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the lines after it already need the world.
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
  // The first point becomes the origin. The x offset of 700 shrinks to a seventh, 100, and the y
  // offset of 200 to a twentieth, 10. z is flattened to 0 although the first point had 3.
  EXPECT_EQ(stroke, (std::vector<glm::vec3>{{0, 0, 0}, {100, 0, 0}, {100, 10, 0}}));
  ASSERT_TRUE(right_->SharedMesh());
  EXPECT_EQ(right_->SharedMesh()->VertexCount(), 42u);
}

TEST_F(FormWingTest, BothWingsOfOneStrokeGetEqualButSeparateMeshes) {
  std::vector<glm::vec3> stroke{{10, 10, 0}, {80, 30, 0}, {150, 90, 0}};
  // Copied before the first call, which overwrites stroke. Passing the rewritten points again
  // would shrink them a second time and give a different wing.
  std::vector<glm::vec3> copy = stroke;
  formWing_->MeshDrillsGenerate(stroke, *right_);
  formWing_->MeshDrillsGenerate(copy, *left_);
  const auto a = right_->SharedMesh();
  const auto b = left_->SharedMesh();
  ASSERT_TRUE(a && b);
  // Compares the mesh handles, not their contents: the filters must not share one mesh.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Vertices(), b->Vertices());
  EXPECT_EQ(a->Triangles(), b->Triangles());
  EXPECT_EQ(a->Normals(), b->Normals());
}

TEST_F(FormWingTest, TwoPointStrokeGivesTheBasicWing) {
  std::vector<glm::vec3> stroke{{0, 0, 0}, {70, 0, 0}};
  formWing_->MeshDrillsGenerate(stroke, *right_);
  EXPECT_EQ(right_->SharedMesh()->VertexCount(), 26u);
  EXPECT_EQ(right_->SharedMesh()->TriangleCount(), 14u);
}

TEST_F(FormWingTest, EachCallReplacesTheMeshWithANewOne) {
  std::vector<glm::vec3> stroke{{0, 0, 0}, {70, 0, 0}};
  formWing_->MeshDrillsGenerate(stroke, *right_);
  const auto first = right_->SharedMesh();
  stroke = {{0, 0, 0}, {0, 40, 0}};
  formWing_->MeshDrillsGenerate(stroke, *right_);
  EXPECT_NE(right_->SharedMesh(), first);
  // The old mesh, still held here, keeps its 26 vertices, so the call made a new mesh and did not
  // refill the old one.
  EXPECT_EQ(first->VertexCount(), 26u);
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
  // The points are rewritten before the call fails, so the caller's stroke is changed even though
  // no mesh came out of it.
  EXPECT_EQ(single, (std::vector<glm::vec3>{{0, 0, 0}}));
  EXPECT_EQ(right_->SharedMesh(), old);
}

}  // namespace
