/*
 * Puts mesh, skinned and line renderers into a running engine and checks their materials, world
 * boxes, mesh ownership and registration. Objects come either from scene text, which is parsed,
 * loaded and then activated, or straight from the world. A mesh renderer draws its box from the
 * mesh filter on the same object, while skinned and line renderers hold their own shape. Materials
 * and meshes are shared by pointer until an object takes a copy, so many checks compare pointers
 * as well as contents.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scenes.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_registry.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "support/engine_fixture.h"

namespace {

using engine::Bounds;
using engine::Ref;
using engine::SceneObject;

// Compares the centre and the full size, not the half extents, axis by axis. The absolute
// tolerance of 1e-4 absorbs the rounding that rotations bring in.
void ExpectBoundsNear(const Bounds& actual, const glm::vec3& center, const glm::vec3& size) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(actual.center[axis], center[axis], 1e-4f) << "centre axis " << axis;
    EXPECT_NEAR(actual.Size()[axis], size[axis], 1e-4f) << "size axis " << axis;
  }
}

// Adds to the engine fixture a material asset named "Zone", a loader for scene text and a maker of
// cube objects.
class RendererTest : public testing_support::EngineTest {
 protected:
  // Starts from the base configuration and redirects only the assets folder. The directories must
  // be made first, because an output stream does not create them and would fail silently. The
  // stream is a temporary that closes at the end of its statement, so the material is fully
  // written before the configuration is returned.
  engine::EngineConfig MakeConfig() override {
    engine::EngineConfig config = EngineTest::MakeConfig();
    config.assetsDir = temp_.Path() / "assets";
    std::filesystem::create_directories(config.assetsDir / "resources");
    std::ofstream(config.assetsDir / "resources" / "Zone.json")
        << R"({"type": "Material", "fields": {"color": [0.9, 0.1, 0.1, 0.3], "unlit": true}})";
    return config;
  }

  // Builds the objects of a scene-file text and makes them live in the active scene.
  std::vector<Ref<SceneObject>> Load(const std::string& text) {
    // If parsing or loading throws, Activate is not reached and the exception goes to the caller,
    // which the bad-data test relies on.
    auto loaded = engine::LoadObjectJson(engine::Json::parse(text), "test scene", engine_->Assets());
    engine_->GetWorld().Activate(loaded.objects, *engine_->GetWorld().ActiveScene());
    return {loaded.objects.begin(), loaded.objects.end()};
  }

  // Returns the renderer; a test that wants to change the mesh reaches the filter through
  // GetComponent on it.
  Ref<engine::MeshRenderer> MakeCube(const std::string& name) {
    auto object = engine_->GetWorld().CreateObject(name);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMeshes::Cube());
    return object->AddComponent<engine::MeshRenderer>();
  }
};

TEST_F(RendererTest, SharedMaterialColourChangesEveryRendererThatUsesIt) {
  const auto objects = Load(R"({"objects": [
    {"id": "a", "name": "Ring A", "components": [
      {"type": "MeshFilter", "fields": {"mesh": "cylinder"}},
      {"type": "MeshRenderer", "fields": {"materials": ["Zone"]}}]},
    {"id": "b", "name": "Ring B", "components": [
      {"type": "MeshFilter", "fields": {"mesh": "cylinder"}},
      {"type": "MeshRenderer", "fields": {"materials": ["Zone"]}}]}]})");
  auto first = objects[0]->GetComponent<engine::MeshRenderer>();
  auto second = objects[1]->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(first->SharedMaterial());
  EXPECT_EQ(first->SharedMaterial(), second->SharedMaterial());
  EXPECT_EQ(first->SharedMaterial()->GetColor(), (engine::Color{0.9f, 0.1f, 0.1f, 0.3f}));
  // The alpha of 0.3 in the material file is what makes it transparent.
  EXPECT_TRUE(first->SharedMaterial()->IsTransparent());
  EXPECT_TRUE(first->SharedMaterial()->Unlit());

  // Load returns the very material both renderers hold, so a colour set here shows through the
  // second renderer without touching it.
  const auto zone = engine_->Assets().Load<engine::Material>("Zone");
  zone->SetColor({0.5f, 0.9f, 0.1f, 0.3f});
  EXPECT_EQ(second->SharedMaterial()->GetColor(), (engine::Color{0.5f, 0.9f, 0.1f, 0.3f}));

  // A copy stands alone; an opaque one is not transparent.
  auto own = zone->Clone();
  own->SetColor(engine::Color::White());
  first->SetSharedMaterial(own);
  EXPECT_FALSE(own->IsTransparent());
  // The second renderer still has the shared colour: neither recolouring the clone nor assigning
  // it to the first renderer reached the shared material.
  EXPECT_EQ(second->SharedMaterial()->GetColor(), (engine::Color{0.5f, 0.9f, 0.1f, 0.3f}));
}

TEST_F(RendererTest, BadRendererDataIsRejectedWithTheFieldNamed) {
  // Each row pairs a faulty component with a word its error must contain. The first two name
  // assets that do not exist, the third gives a string where a list belongs, and the fourth gives
  // text for a number.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "MeshFilter", "fields": {"mesh": "teapot"}})", "teapot"},
      {R"({"type": "MeshRenderer", "fields": {"materials": ["Nothing"]}})", "Nothing"},
      {R"({"type": "MeshRenderer", "fields": {"materials": "Zone"}})", "materials"},
      {R"({"type": "LineRenderer", "fields": {"width": "wide"}})", "width"},
  };
  for (const auto& [component, named] : cases) {
    const std::string text = std::string(R"({"objects": [{"name": "x", "components": [)") + component + "]}]}";
    // Caught by hand because the message itself is examined. If nothing is thrown, ADD_FAILURE
    // records it and the loop goes on to the next case.
    try {
      Load(text);
      ADD_FAILURE() << "accepted " << component;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
    }
  }
}

// The world box of a unit cube carried through a transform chain.
TEST_F(RendererTest, BoundsEncloseTheTransformedMesh) {
  struct Case {
    const char* what;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
    glm::vec3 center;
    glm::vec3 size;
  };
  const float diagonal = std::sqrt(2.0f);
  // A quarter turn about Y swaps the x and z sizes, so (2, 3, 4) becomes (4, 3, 2). An eighth turn
  // about Z stands a unit square on its corner, making it as wide and as high as its diagonal, the
  // root of 2. A scale of -2 mirrors the cube, yet the size must come out as a positive 2.
  const Case cases[] = {
      {"moved", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {1, 1, 1}},
      {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {0, 0, 0}, {2, 3, 4}},
      {"quarter turn about Y", {0, 0, 0}, {0, 90, 0}, {2, 3, 4}, {0, 0, 0}, {4, 3, 2}},
      {"eighth turn about Z", {5, 0, 0}, {0, 0, 45}, {1, 1, 1}, {5, 0, 0}, {diagonal, diagonal, 1}},
      {"mirrored", {0, -1, 0}, {0, 0, 0}, {-2, 1, 1}, {0, -1, 0}, {2, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto renderer = MakeCube(c.what);
    engine::Transform& t = renderer->GetTransform();
    t.SetPosition(c.position);
    t.SetLocalEulerAngles(c.euler);
    t.SetLocalScale(c.scale);
    ExpectBoundsNear(renderer->GetBounds(), c.center, c.size);
  }
}

TEST_F(RendererTest, BoundsFollowParentsAndOffCentreMeshes) {
  auto parent = engine_->GetWorld().CreateObject("parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  auto renderer = MakeCube("child");
  renderer->GetTransform().SetParent(&parent->GetTransform(), false);
  renderer->GetTransform().SetLocalPosition({0, 1, 0});
  // A mesh whose box does not sit on its origin.
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{1, 0, 0}, {3, 1, 0}, {2, 0, 2}});
  renderer->GetComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  // The mesh box has centre (2, 0.5, 1) and size (2, 1, 2). The child's offset lifts the centre to
  // (2, 1.5, 1); the parent doubles that and adds 10 in x, giving (14, 3, 2) and a size of (4, 2,
  // 4).
  ExpectBoundsNear(renderer->GetBounds(), {10 + 2 * 2, 2 + 2 * 0.5f, 2 * 1}, {4, 2, 4});
  parent->GetTransform().SetLocalEulerAngles({0, 180, 0});
  // Half a turn about Y negates the x and z distances from the parent: x goes from 10 + 4 to 10 -
  // 4 and z from 2 to -2, while height and size stay.
  ExpectBoundsNear(renderer->GetBounds(), {10 - 4, 3, -2}, {4, 2, 4});
}

TEST_F(RendererTest, RenderersWithoutMeshHaveAnEmptyBoxAtTheirPosition) {
  auto object = engine_->GetWorld().CreateObject("empty");
  object->GetTransform().SetPosition({1, 2, 3});
  // With no filter beside it the renderer has no mesh to measure, but its box still has to follow
  // the object's position.
  auto noFilter = object->AddComponent<engine::MeshRenderer>();
  ExpectBoundsNear(noFilter->GetBounds(), {1, 2, 3}, {0, 0, 0});
  auto skinned = engine_->GetWorld().CreateObject("skinned")->AddComponent<engine::SkinnedMeshRenderer>();
  ExpectBoundsNear(skinned->GetBounds(), {0, 0, 0}, {0, 0, 0});
  // The skinned renderer takes its mesh directly, without a filter. The capsule measures 1 by 2 by
  // 1, so doubling x gives (2, 2, 1).
  skinned->SetSharedMesh(engine::PrimitiveMeshes::Capsule());
  skinned->GetTransform().SetLocalScale({2, 1, 1});
  ExpectBoundsNear(skinned->GetBounds(), {0, 0, 0}, {2, 2, 1});
}

TEST_F(RendererTest, LineBoundsInWorldOrObjectSpaceGrowByHalfTheWidth) {
  auto line = engine_->GetWorld().CreateObject("line")->AddComponent<engine::LineRenderer>();
  line->GetTransform().SetPosition({100, 0, 0});
  line->SetWidth(0.5f);
  line->SetPositions({{0, 0, 0}, {4, 2, 0}});
  // The points span 4 by 2 by 0 around (2, 1, 0). Half the width, 0.25, is added on each side,
  // also in z, giving (4.5, 2.5, 0.5). The object's x of 100 plays no part while the points are in
  // world space.
  ExpectBoundsNear(line->GetBounds(), {2, 1, 0}, {4.5f, 2.5f, 0.5f});
  // Now the points are relative to the object, so the same box moves by 100 in x.
  line->SetUseWorldSpace(false);
  ExpectBoundsNear(line->GetBounds(), {102, 1, 0}, {4.5f, 2.5f, 0.5f});
}

TEST_F(RendererTest, LinePointsByIndex) {
  const auto objects = Load(R"({"objects": [{"name": "Stroke", "components": [
    {"type": "LineRenderer", "fields": {"positions": [[1, 1, 0]], "width": 3, "color": [1, 0, 0],
                                         "useWorldSpace": false}}]}]})");
  auto line = objects[0]->GetComponent<engine::LineRenderer>();
  EXPECT_EQ(line->PositionCount(), 1);
  EXPECT_EQ(line->Width(), 3.0f);
  // The scene text gives only three colour numbers, and the result still equals Red, alpha
  // included.
  EXPECT_EQ(line->GetColor(), engine::Color::Red());
  EXPECT_FALSE(line->UseWorldSpace());
  // Growing from one point to three fills the new places with zero points.
  line->SetPositionCount(3);
  EXPECT_EQ(line->GetPosition(0), glm::vec3(1, 1, 0)) << "growing keeps the points";
  EXPECT_EQ(line->GetPosition(2), glm::vec3(0, 0, 0));
  line->SetPosition(2, {540, 960, 0});
  EXPECT_EQ(line->Positions().back(), glm::vec3(540, 960, 0));
  // Index 3 is one past the end, so setting a point does not grow the line; only SetPositionCount
  // and SetPositions change the count.
  EXPECT_THROW(line->SetPosition(3, {}), std::out_of_range);
  EXPECT_THROW(line->SetPosition(-1, {}), std::out_of_range);
  EXPECT_THROW(line->SetPositionCount(-1), std::invalid_argument);
  line->SetPositionCount(0);
  EXPECT_EQ(line->PositionCount(), 0);
  // With the count at zero even index 0 is out of range.
  EXPECT_THROW(line->GetPosition(0), std::out_of_range);
}

TEST_F(RendererTest, PerObjectMeshIsACopyMadeOnFirstAccessWhileRunning) {
  const auto objects = Load(R"({"objects": [
    {"name": "Left", "components": [{"type": "MeshFilter", "fields": {"mesh": "cube"}}]},
    {"name": "Right", "components": [{"type": "MeshFilter", "fields": {"mesh": "cube"}}]}]})");
  auto left = objects[0]->GetComponent<engine::MeshFilter>();
  auto right = objects[1]->GetComponent<engine::MeshFilter>();
  const auto shared = engine_->Assets().Load<engine::Mesh>("cube");
  EXPECT_EQ(left->SharedMesh(), shared);
  EXPECT_FALSE(left->HasOwnMesh());

  // The first access on a live object makes the copy. Until then the filter shows the shared
  // asset, and reading SharedMesh does not trigger it.
  const auto own = left->GetMesh();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->Vertices(), shared->Vertices());
  EXPECT_EQ(left->GetMesh(), own) << "made once";
  EXPECT_EQ(left->SharedMesh(), own) << "and shown from then on";
  // The vertex count is kept, so the triangles and normals copied from the cube still fit. Only
  // the positions change, and neither the asset nor the right-hand object may see it.
  own->SetVertices(std::vector<glm::vec3>(own->VertexCount(), glm::vec3(7.0f)));
  EXPECT_NE(shared->Vertices()[0], glm::vec3(7.0f));
  EXPECT_EQ(right->SharedMesh(), shared);

  // Showing another shared mesh lets the copy go; the next access copies again.
  left->SetSharedMesh(shared);
  EXPECT_FALSE(left->HasOwnMesh());
  // The old copy is still held by this test, so its address cannot be reused and a different
  // pointer really means a new mesh.
  EXPECT_NE(left->GetMesh(), own);

  // A mesh handed over becomes the object's own, without a copy.
  auto wing = std::make_shared<engine::Mesh>();
  right->SetMesh(wing);
  EXPECT_EQ(right->GetMesh(), wing);
  EXPECT_EQ(right->SharedMesh(), wing);
}

TEST_F(RendererTest, ObjectsOutsideTheFrameGetTheSharedMeshAndEmptyFiltersAnEmptyMesh) {
  // NewObject makes an object that is not live in the frame, unlike CreateObject. GetMesh then
  // hands out the shared mesh itself, so changes made through it would reach each user of that
  // mesh.
  auto prototype = engine_->GetWorld().NewObject("prototype");
  auto filter = prototype->AddComponent<engine::MeshFilter>();
  const auto shared = engine::PrimitiveMeshes::Quad();
  filter->SetSharedMesh(shared);
  EXPECT_EQ(filter->GetMesh(), shared);
  EXPECT_FALSE(filter->HasOwnMesh());

  auto empty = engine_->GetWorld().CreateObject("empty")->AddComponent<engine::MeshFilter>();
  // A live filter with nothing to copy makes an empty mesh and keeps it, so callers get something
  // they can fill.
  const auto made = empty->GetMesh();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->VertexCount(), 0u);
  EXPECT_EQ(empty->SharedMesh(), made);
}

TEST_F(RendererTest, TemplateCopiesShareTheMeshUntilTheyTakeTheirOwn) {
  auto original = engine_->GetWorld().CreateObject("original");
  auto filter = original->AddComponent<engine::MeshFilter>();
  filter->SetSharedMesh(engine::PrimitiveMeshes::Cube());
  original->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>());
  // Instantiating copies the references to mesh and material, not their contents.
  auto copy = engine_->GetWorld().Instantiate(*original);
  auto copied = copy->GetComponent<engine::MeshFilter>();
  EXPECT_EQ(copied->SharedMesh(), filter->SharedMesh());
  EXPECT_EQ(copy->GetComponent<engine::MeshRenderer>()->SharedMaterial(),
            original->GetComponent<engine::MeshRenderer>()->SharedMaterial());
  // Asking the copy for its mesh gives it one of its own, while the original goes on showing the
  // shared cube.
  EXPECT_NE(copied->GetMesh(), filter->SharedMesh());
}

TEST_F(RendererTest, RegistryListsEnabledRenderersOnActiveObjects) {
  auto& registry = engine::RenderRegistry::Current();
  // The counts below are exact, so the registry must start without entries left by another test.
  EXPECT_TRUE(registry.Renderers().empty());
  auto cube = MakeCube("cube");
  auto line = engine_->GetWorld().CreateObject("line")->AddComponent<engine::LineRenderer>();
  ASSERT_EQ(registry.Renderers().size(), 2u);
  // The registry lists plain pointers in the order the renderers were added, hence Get() on each
  // reference.
  EXPECT_EQ(registry.Renderers()[0], cube.Get());
  std::vector<const engine::LineRenderer*> lines;
  // The visitor is called only for renderers of the requested type: the line alone here, the cube
  // alone in the next call.
  registry.ForEachRendererOf<engine::LineRenderer>([&](const engine::LineRenderer& l) { lines.push_back(&l); });
  EXPECT_EQ(lines, std::vector<const engine::LineRenderer*>{line.Get()});
  int meshes = 0;
  registry.ForEachRendererOf<engine::MeshRenderer>([&](const engine::MeshRenderer&) { ++meshes; });
  EXPECT_EQ(meshes, 1);

  cube->SetEnabled(false);
  EXPECT_EQ(registry.Renderers().size(), 1u);
  cube->SetEnabled(true);
  // Deactivating the owner takes the line off the list though the component itself stays enabled.
  // The cube is back by now, so it is the single entry left.
  line->Owner().SetActive(false);
  EXPECT_EQ(registry.Renderers(), std::vector<engine::Renderer*>{cube.Get()});
  line->Owner().SetActive(true);
  engine::Destroy(cube->OwnerRef());
  // Destruction is checked after a frame has run; by then the registry must no longer hold the
  // cube's pointer.
  RunFrames(1);
  EXPECT_EQ(registry.Renderers(), std::vector<engine::Renderer*>{line.Get()});

  // Prototypes outside the frame are never listed.
  engine_->GetWorld().NewObject("prototype")->AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(registry.Renderers().size(), 1u);
}

}  // namespace
