/*
 * Checks the world-space box that GetSceneObjectBounds builds around the meshes of an object and
 * its descendants. Each test assembles a small tree, through Cube or by hand, asks for the box and
 * compares it with ExpectBox. Some tests then change the tree or a mesh and ask again, which shows
 * that the answer follows the scene as it stands at the moment of the call.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/core/utils/scene_object_tools.h"
#include "support/engine_fixture.h"

namespace {

using engine::Bounds;
using Vesko::Core::Utils::SceneObjectTools;

class SceneObjectToolsTest : public testing_support::EngineTest {
 protected:
  // A unit cube shown through a mesh filter, placed and scaled in its parent's space.
  engine::Ref<engine::SceneObject> Cube(const char* name, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
                                        engine::Transform* parent = nullptr) {
    auto object = engine::World::Get().CreateObject(name, parent);
    // Both values are local, so a child's world box also depends on where its ancestors stand.
    object->GetTransform().SetLocalPosition(position);
    object->GetTransform().SetLocalScale(scale);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMeshes::Cube());
    object->AddComponent<engine::MeshRenderer>();
    return object;
  }
};

// Compares the full edge lengths, not half extents, and names the axis that is off.
void ExpectBox(const Bounds& box, glm::vec3 center, glm::vec3 size) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(box.center[axis], center[axis], 1e-5f) << "centre axis " << axis;
    EXPECT_NEAR(box.Size()[axis], size[axis], 1e-5f) << "size axis " << axis;
  }
}

TEST_F(SceneObjectToolsTest, EnclosesTheRenderersOfTheTreeTest) {
  auto root = Cube("root", {0, 0, 0});
  // Scaled to edge 2 around x = 4, so it reaches from 3 to 5 and sets the right-hand side of the
  // expected box.
  Cube("right", {4, 0, 0}, glm::vec3(2.0f), &root->GetTransform());
  // The holder draws nothing itself, so the search has to pass through it to reach the grandchild
  // at z 4.5 to 5.5.
  auto holder = engine::World::Get().CreateObject("holder", &root->GetTransform());
  Cube("grandchild", {0, 0, 5}, glm::vec3(1.0f), &holder->GetTransform());

  // x from -0.5 to 5, y from -1 to 1, z from -1 to 5.5
  ExpectBox(SceneObjectTools::GetSceneObjectBounds(*root), {2.25f, 0.0f, 2.25f}, {5.5f, 2.0f, 6.5f});
}

TEST_F(SceneObjectToolsTest, TheOriginIsNotPartOfTheResultTest) {
  auto parent = engine::World::Get().CreateObject("parent");
  Cube("far", {10, 10, 10}, glm::vec3(2.0f), &parent->GetTransform());
  // A box started at the origin and then grown would run from 0 to 11 on each axis, with centre
  // 5.5 and size 11.
  ExpectBox(SceneObjectTools::GetSceneObjectBounds(*parent), {10, 10, 10}, {2, 2, 2});
}

TEST_F(SceneObjectToolsTest, AMeshOnlyOnAnInactiveChildGivesAnEmptyBoxTest) {
  auto parent = engine::World::Get().CreateObject("parent");
  parent->GetTransform().SetPosition({3, 3, 3});
  auto child = Cube("hidden", {1, 2, 3}, glm::vec3(1.0f), &parent->GetTransform());
  child->SetActive(false);
  // With nothing to enclose the box lies at the world origin, not at the parent's position of 3,
  // 3, 3.
  ExpectBox(SceneObjectTools::GetSceneObjectBounds(*parent), {0, 0, 0}, {0, 0, 0});

  child->SetActive(true);
  ExpectBox(SceneObjectTools::GetSceneObjectBounds(*parent), {4, 5, 6}, {1, 1, 1});
}

TEST_F(SceneObjectToolsTest, RenderersWithoutAMeshOrSizeAreSkippedTest) {
  auto root = engine::World::Get().CreateObject("root");
  auto line = engine::World::Get().CreateObject("line", &root->GetTransform());
  // A renderer that has no mesh filter beside it.
  line->AddComponent<engine::LineRenderer>();
  auto flat = Cube("flat", {-20, 0, 0}, glm::vec3(1.0f, 0.0f, 1.0f), &root->GetTransform());
  auto empty = engine::World::Get().CreateObject("empty", &root->GetTransform());
  // Here the filter exists but holds no mesh.
  empty->AddComponent<engine::MeshFilter>();
  empty->AddComponent<engine::MeshRenderer>();
  Cube("counted", {0, 1, 0}, glm::vec3(1.0f), &root->GetTransform());

  // The flat cube's box has zero height but not zero size, so it counts.
  ExpectBox(SceneObjectTools::GetSceneObjectBounds(*root), {-10, 0.75f, 0}, {21, 1.5f, 1});
  // With all three sizes at zero the cube drops out. Were it still counted as a point, the box
  // would stretch left to x = -20.
  flat->GetTransform().SetLocalScale(glm::vec3(0.0f));
  ExpectBox(SceneObjectTools::GetSceneObjectBounds(*root), {0, 1, 0}, {1, 1, 1});
}

TEST_F(SceneObjectToolsTest, ReadsTheSharedMeshOfASkinnedRendererTest) {
  auto body = engine::World::Get().CreateObject("body");
  body->GetTransform().SetPosition({0, 2, 0});
  body->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  auto skinned = body->AddComponent<engine::SkinnedMeshRenderer>();
  auto mesh = std::make_shared<engine::Mesh>();
  // The local box is 2 by 1 by 4 from the origin. After the turn and the shift by y = 2, x runs
  // from -1 to 0, y from 2 to 4 and z from 0 to 4.
  mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 4}});
  skinned->SetSharedMesh(mesh);

  // Turned a quarter about z: local x runs along world y and local y along world -x.
  ExpectBox(SceneObjectTools::GetSceneObjectBounds(*body), {-0.5f, 3, 2}, {1, 2, 4});
}

TEST_F(SceneObjectToolsTest, RecomputesMeshBoundsOnEveryCallTest) {
  auto object = engine::World::Get().CreateObject("object");
  auto filter = object->AddComponent<engine::MeshFilter>();
  filter->SetSharedMesh(engine::PrimitiveMeshes::Cube());
  object->AddComponent<engine::MeshRenderer>();
  ExpectBox(SceneObjectTools::GetSceneObjectBounds(*object), {0, 0, 0}, {1, 1, 1});

  auto own = filter->GetMesh();
  // A leftover cube corner would keep the box starting at -0.5 instead of 0.
  own->Clear();
  own->SetVertices({{0, 0, 0}, {1, 2, 3}});
  ExpectBox(SceneObjectTools::GetSceneObjectBounds(*object), {0.5f, 1, 1.5f}, {1, 2, 3});
}

}  // namespace
