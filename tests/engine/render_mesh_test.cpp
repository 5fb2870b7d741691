/*
 * Checks triangle meshes from their stored data to their look on screen. Vertices go in first,
 * since triangles and normals are checked against them, and bounds and a version number follow
 * each change tested here. Built-in shapes are then held to one winding rule: the cross product of
 * a triangle's edges points to its front, and the camera must show such fronts clockwise. Two
 * small helpers that compute a triangle's facing and centre serve both the shape tests and the
 * camera test. The bounds and index checks are repeated over many lengths, because they may handle
 * several values at once and finish the rest separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <span>
#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_meshes.h"
#include "support/engine_fixture.h"

namespace {

using engine::Mesh;

// The result is not normalised: its direction is the front side and its length is twice the
// triangle's area, so a triangle without area gives zero. The caller must pass an index below
// TriangleCount(), as nothing is checked here.
glm::vec3 Facing(const Mesh& mesh, std::size_t triangle) {
  const auto& v = mesh.Vertices();
  const auto& t = mesh.Triangles();
  const glm::vec3 a = v[t[3 * triangle]], b = v[t[3 * triangle + 1]], c = v[t[3 * triangle + 2]];
  return glm::cross(b - a, c - a);
}

// In a convex solid around the origin this point also serves as the outward direction of its
// triangle.
glm::vec3 Centroid(const Mesh& mesh, std::size_t triangle) {
  const auto& v = mesh.Vertices();
  const auto& t = mesh.Triangles();
  return (v[t[3 * triangle]] + v[t[3 * triangle + 1]] + v[t[3 * triangle + 2]]) / 3.0f;
}

// Bounds come from the vertices alone; no triangles are ever set here. Across the three points x
// spans -1 to 1, y 0 to 4 and z 3 to 5, which puts the centre at (0, 2, 4).
TEST(MeshTest, BoundsFollowTheVerticesAndRecomputeOnRequest) {
  Mesh mesh;
  EXPECT_EQ(mesh.GetBounds(), engine::Bounds());
  mesh.SetVertices({{1, 2, 3}, {-1, 0, 5}, {0, 4, 4}});
  EXPECT_EQ(mesh.GetBounds().Min(), glm::vec3(-1, 0, 3));
  EXPECT_EQ(mesh.GetBounds().Max(), glm::vec3(1, 4, 5));
  EXPECT_EQ(mesh.GetBounds().center, glm::vec3(0, 2, 4));
  mesh.Clear();
  EXPECT_EQ(mesh.GetBounds().Size(), glm::vec3(0.0f));
}

TEST(MeshTest, RejectsTrianglesAndNormalsThatDoNotFitTheVertices) {
  Mesh mesh;
  mesh.SetName("wing");
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Three ways to fail: a length that is no multiple of three, an index one past the last of three
  // vertices, and a negative index.
  EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
  EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), std::invalid_argument);
  EXPECT_THROW(mesh.SetTriangles({0, -1, 2}), std::invalid_argument);
  EXPECT_THROW(mesh.SetNormals({{0, 0, 1}}), std::invalid_argument);
  mesh.SetTriangles({0, 1, 2});
  // Shrinking the vertices under existing triangles would leave them dangling.
  EXPECT_THROW(mesh.SetVertices({{0, 0, 0}}), std::invalid_argument);
  EXPECT_EQ(mesh.VertexCount(), 3u);
  mesh.SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  // With the count still at three, the triangles stay valid and the normals are kept, although the
  // positions changed.
  mesh.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
  EXPECT_EQ(mesh.Normals().size(), 3u);
  mesh.SetTriangles({});
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  EXPECT_TRUE(mesh.Normals().empty()) << "normals that no longer match are dropped";
}

TEST(MeshTest, ARegeneratedMeshIsWrittenInPlaceWithItsBoundsAndOnlyItsCountChecked) {
  Mesh mesh;
  mesh.SetName("swept");
  mesh.SetVertices({{0, 0, 0}});
  const auto version = mesh.Version();
  const engine::Bounds given({1, 1, 0}, {2, 2, 0});
  // The writer fills spans of the sizes asked for and returns the bounds, which the mesh takes
  // over without computing its own. This one writes 4 vertices and 6 indices whatever the spans
  // hold, so it may only run with room for that many.
  const auto quad = [&](std::span<glm::vec3> v, std::span<int> t, std::span<glm::vec3> n) noexcept {
    const glm::vec3 corners[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}};
    const int indices[] = {0, 1, 2, 1, 3, 2};
    std::copy(std::begin(corners), std::end(corners), v.begin());
    std::copy(std::begin(indices), std::end(indices), t.begin());
    std::fill(n.begin(), n.end(), glm::vec3(0, 0, 1));
    return given;
  };
  mesh.Regenerate(4, 6, quad);
  EXPECT_EQ(mesh.VertexCount(), 4u);
  EXPECT_EQ(mesh.TriangleCount(), 2u);
  EXPECT_EQ(mesh.Normals(), std::vector<glm::vec3>(4, {0, 0, 1}));
  EXPECT_EQ(mesh.GetBounds(), given);
  EXPECT_GT(mesh.Version(), version);

  // Again, smaller: the storage is kept, the old contents are what the writer sees.
  const glm::vec3* storage = mesh.Vertices().data();
  std::vector<glm::vec3> seen;
  // This writer leaves the vertices alone, so the first three corners of the quad remain, and it
  // numbers the indices 0, 1, 2.
  mesh.Regenerate(3, 3, [&](std::span<glm::vec3> v, std::span<int> t, std::span<glm::vec3>) noexcept {
    seen.assign(v.begin(), v.end());
    std::iota(t.begin(), t.end(), 0);
    return engine::Bounds();
  });
  EXPECT_EQ(seen, (std::vector<glm::vec3>{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}));
  EXPECT_EQ(mesh.Vertices().data(), storage);
  EXPECT_EQ(mesh.Normals().size(), 3u);

  // Two indices make no whole triangle. The throw has to come before the writer is called, because
  // quad would write four corners into a span of one.
  EXPECT_THROW(mesh.Regenerate(1, 2, quad), std::invalid_argument);
  EXPECT_EQ(mesh.VertexCount(), 3u) << "a rejected count leaves the mesh as it was";
  EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 1, 2}));
}

TEST(PointExtremesTest, RunsOfAnyLengthAddUpToTheExtremesOfAllPoints) {
  // Every split of one set of points into two runs, so that extremes sit in every lane
  // and in every tail, and a run starts wherever the last one stopped.
  std::vector<glm::vec3> points;
  // The swings grow along x, while z alternates in sign as it grows: its highest value is 67.6 at
  // point 26 and its lowest -62.5 at point 25. The extremes therefore lie at the very end, where a
  // mistake in the last few points would show.
  for (int i = 0; i < 27; ++i) {
    const float t = static_cast<float>(i);
    points.emplace_back(std::sin(t * 1.3f) * t, std::cos(t * 0.7f) * (20 - t), t * t * (i % 2 ? -0.1f : 0.1f));
  }
  engine::PointExtremes whole;
  whole.Add(points.data(), points.size());
  // Splits 0 and 27 make one of the runs empty. Exact comparison is fair, since a minimum or
  // maximum picks one of the values and does not depend on the order.
  for (std::size_t split = 0; split <= points.size(); ++split) {
    engine::PointExtremes parts;
    parts.Add(points.data(), split);
    parts.Add(points.data() + split, points.size() - split);
    EXPECT_EQ(parts.ToBounds(), whole.ToBounds()) << split;
  }
  Mesh mesh;
  mesh.SetVertices(points);
  EXPECT_EQ(mesh.GetBounds(), whole.ToBounds());

  engine::PointExtremes none;
  none.Add(points.data(), 0);
  EXPECT_TRUE(none.Empty());
  EXPECT_EQ(none.ToBounds(), engine::Bounds());
}

TEST(MeshTest, CloneIsIndependentAndVersionGrowsOnChange) {
  Mesh mesh;
  mesh.SetName("cube copy");
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh.SetTriangles({0, 1, 2});
  const auto copy = mesh.Clone();
  EXPECT_EQ(copy->Name(), "cube copy");
  EXPECT_EQ(copy->Vertices(), mesh.Vertices());
  EXPECT_EQ(copy->Triangles(), mesh.Triangles());
  EXPECT_EQ(copy->GetBounds(), mesh.GetBounds());
  // Taken after cloning, so that the change to the copy below would show if the two shared data or
  // a version.
  const auto version = mesh.Version();
  copy->SetVertices({{0, 0, 0}, {5, 0, 0}, {0, 5, 0}});
  EXPECT_EQ(mesh.Vertices()[1], glm::vec3(1, 0, 0));
  EXPECT_EQ(mesh.Version(), version);
  mesh.RecalculateNormals();
  EXPECT_GT(mesh.Version(), version);
}

TEST(MeshTest, RecalculatedNormalsFollowTheFacing) {
  Mesh mesh;
  // (b - a) x (c - a) = (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh.SetTriangles({0, 1, 2});
  mesh.RecalculateNormals();
  // Each vertex belongs to this one triangle, whose cross product already has length one, so the
  // normal can be compared exactly.
  for (const glm::vec3& n : mesh.Normals()) EXPECT_EQ(n, glm::vec3(0, 0, -1));
}

// Every built-in is a convex solid (or a flat sheet) around the origin: each triangle's
// (b - a) x (c - a) points out, and every normal is a unit vector pointing out too.
TEST(PrimitiveMeshesTest, FrontsAndNormalsPointOutwards) {
  struct Case {
    const char* name;
    glm::vec3 size;
    glm::vec3 sheetNormal;  // zero for solids
  };
  const Case cases[] = {
      {"cube", {1, 1, 1}, {}},    {"sphere", {1, 1, 1}, {}},         {"cylinder", {1, 2, 1}, {}},
      {"capsule", {1, 2, 1}, {}}, {"plane", {10, 0, 10}, {0, 1, 0}}, {"quad", {1, 1, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto mesh = engine::PrimitiveMeshes::Create(c.name);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Name(), c.name);
    ASSERT_GT(mesh->TriangleCount(), 0u);
    ASSERT_EQ(mesh->Normals().size(), mesh->VertexCount());
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(mesh->GetBounds().Size()[axis], c.size[axis], 1e-4f);
    // The outward tests below measure directions from the origin, so they mean something only if
    // the shape is centred there.
    EXPECT_NEAR(glm::length(mesh->GetBounds().center), 0.0f, 1e-5f);
    const bool sheet = c.sheetNormal != glm::vec3(0.0f);
    int wrong = 0;
    for (std::size_t t = 0; t < mesh->TriangleCount(); ++t) {
      const glm::vec3 facing = Facing(*mesh, t);
      // The centre of a sheet's triangle lies in the sheet itself, and its dot product with the
      // facing would be zero, so sheets need a stated normal.
      const glm::vec3 outwards = sheet ? c.sheetNormal : Centroid(*mesh, t);
      // Written as a negated condition so that a NaN, which fails every comparison, counts as
      // wrong too.
      if (!(glm::length(facing) > 1e-7f && glm::dot(facing, outwards) > 0.0f)) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "triangles facing inwards or without area";
    for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
      const glm::vec3 n = mesh->Normals()[i];
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
      const glm::vec3 outwards = sheet ? c.sheetNormal : mesh->Vertices()[i];
      EXPECT_GT(glm::dot(n, outwards), 0.0f) << "vertex " << i;
    }
  }
  // Names are case-sensitive, and an unknown one gives an empty result, not an exception.
  EXPECT_FALSE(engine::PrimitiveMeshes::Create("Cube"));
}

// The grid water is drawn on: the unit square in XZ, facing up, in as many cells as asked.
TEST(PrimitiveMeshesTest, TheGridCoversTheUnitSquareInTheCellsAsked) {
  // Neighbouring cells share their corners: 1 cell takes 4 vertices and 2 triangles, 160 a side
  // take 161 * 161 = 25921 vertices and 51200 triangles.
  for (int cells : {1, 160}) {
    SCOPED_TRACE(cells);
    const auto grid = engine::PrimitiveMeshes::Grid(cells);
    EXPECT_EQ(grid->VertexCount(), static_cast<std::size_t>((cells + 1) * (cells + 1)));
    EXPECT_EQ(grid->TriangleCount(), static_cast<std::size_t>(2 * cells * cells));
    EXPECT_EQ(grid->GetBounds().Size(), glm::vec3(1, 0, 1));
    for (std::size_t t = 0; t < grid->TriangleCount(); ++t) ASSERT_GT(Facing(*grid, t).y, 0.0f) << t;
  }
}

class MeshOnScreenTest : public testing_support::EngineTest {};

// The facing rule seen through a camera: fronts appear clockwise on screen (pixel y
// up), backs anticlockwise, from any side.
TEST_F(MeshOnScreenTest, FrontFacesAppearClockwiseThroughTheCamera) {
  auto camera = engine_->GetWorld().CreateObject("camera")->AddComponent<engine::Camera>();
  const auto cube = engine::PrimitiveMeshes::Cube();
  // The cube reaches 0.5 each way, so the first eye sees only the -z side, while the third sees
  // three sides at once.
  const glm::vec3 eyes[] = {{0.3f, 0.4f, -5}, {5, 1, 0.5f}, {-2, 4, 3}, {0.5f, -5, -0.2f}};
  for (const glm::vec3& eye : eyes) {
    camera->GetTransform().SetPosition(eye);
    camera->GetTransform().LookAt(glm::vec3(0.0f));
    int fronts = 0;
    for (std::size_t t = 0; t < cube->TriangleCount(); ++t) {
      const float towardsEye = glm::dot(Facing(*cube, t), eye - Centroid(*cube, t));
      // A triangle seen edge-on has no area on screen, and its sign would be rounding noise. The
      // second eye, at z = 0.5, lies exactly in the plane of the +z side.
      if (std::abs(towardsEye) < 1e-3f) continue;
      const auto& v = cube->Vertices();
      const auto& i = cube->Triangles();
      const glm::vec3 a = camera->WorldToScreenPoint(v[i[3 * t]]);
      const glm::vec3 b = camera->WorldToScreenPoint(v[i[3 * t + 1]]);
      const glm::vec3 c = camera->WorldToScreenPoint(v[i[3 * t + 2]]);
      // Twice the signed area on screen, depth ignored. With y up, (0,0), (1,0), (0,1) give 1 * 1
      // - 0 * 0 = 1, so positive means anticlockwise.
      const float anticlockwiseArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
      if (towardsEye > 0) {
        ++fronts;
        EXPECT_LT(anticlockwiseArea, 0.0f) << "front triangle " << t << " seen from " << eye.x << "," << eye.y;
      } else {
        EXPECT_GT(anticlockwiseArea, 0.0f) << "back triangle " << t;
      }
    }
    // One visible side has two triangles; without this check the loop could skip everything and
    // still pass.
    EXPECT_GE(fronts, 2);
  }
}

using MeshAssetsTest = testing_support::EngineTest;

TEST_F(MeshAssetsTest, BuiltInsResolveByName) {
  auto& assets = engine_->Assets();
  const auto cube = assets.Load<Mesh>("cube");
  ASSERT_TRUE(cube);
  // Six sides with four corners each: the eight corners are not shared between sides, so each side
  // can have its own normals.
  EXPECT_EQ(cube->VertexCount(), 24u);
  EXPECT_EQ(assets.Load<Mesh>("cube"), cube) << "one shared asset per name";
  EXPECT_THROW(assets.Resolve("teapot", typeid(Mesh)), engine::DataError);
}

}  // namespace

TEST(MeshTest, BoundsAndIndexChecksHoldForEveryVertexCountAndLane) {
  // Extremes may sit in any lane of the wide loop or in its tail.
  for (std::size_t count = 1; count <= 29; ++count) {
    std::vector<glm::vec3> vertices;
    glm::vec3 min(1e9f), max(-1e9f);
    for (std::size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i);
      // The swing along x grows with t while that along y shrinks, so some extremes sit early and
      // others late. A count of 1 gives the single point (0, 30, 0).
      const glm::vec3 v(std::sin(t * 1.7f) * t, std::cos(t * 0.9f) * (30.0f - t), -t * 0.5f + std::sin(t));
      vertices.push_back(v);
      min = glm::min(min, v);
      max = glm::max(max, v);
    }
    engine::Mesh mesh;
    mesh.SetVertices(vertices);
    // Bounds keep centre and extents, so the corners come back within rounding.
    for (int axis = 0; axis < 3; ++axis) {
      // The tolerance grows with the value, as float rounding does: at 30 it is about 0.0003.
      EXPECT_NEAR(mesh.GetBounds().Min()[axis], min[axis], 1e-5f * (1.0f + std::abs(min[axis]))) << count;
      EXPECT_NEAR(mesh.GetBounds().Max()[axis], max[axis], 1e-5f * (1.0f + std::abs(max[axis]))) << count;
    }

    // Every index is the largest one allowed. The triangles have no area, which is accepted, since
    // only the range is checked.
    std::vector<int> inside(3 * count, static_cast<int>(count) - 1);
    EXPECT_NO_THROW(mesh.SetTriangles(inside)) << count;
    for (int bad : {-1, static_cast<int>(count)}) {
      std::vector<int> outside = inside;
      // The middle position moves as the count grows, from 1 of 3 to 43 of 87, so the bad index
      // falls at different places in the check.
      outside[outside.size() / 2] = bad;
      EXPECT_THROW(mesh.SetTriangles(outside), std::invalid_argument) << count << " " << bad;
    }
  }
}
