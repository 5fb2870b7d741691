// Shaped meshes made in code (the rough ground and the hoop): each stands exactly in the
// box of the primitive it replaces, is closed with every front facing out, and fills
// its share of that box.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/primitive_meshes.h"

namespace {

using Corner = std::tuple<long, long, long>;

Corner Key(const glm::vec3& p) { return {std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)}; }

TEST(ShapedMeshesTest, FillTheBoxOfThePrimitiveTheyReplaceAndAreClosedFacingOut) {
  struct Case {
    const char* name;
    const char* standsFor;
    float filled;  // the least share of the box's volume inside the mesh
  };
  const Case cases[] = {{"ridge", "cube", 0.6f},      {"cliff", "cube", 0.6f},     {"overhang", "cube", 0.6f},
                        {"stack", "cylinder", 0.55f}, {"mound", "cylinder", 0.3f}, {"hoop", "cube", 0.15f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto mesh = engine::PrimitiveMeshes::Create(c.name);
    const auto box = engine::PrimitiveMeshes::Create(c.standsFor);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Name(), c.name);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh->GetBounds().Min()[axis], box->GetBounds().Min()[axis], 1e-5f) << axis;
      EXPECT_NEAR(mesh->GetBounds().Max()[axis], box->GetBounds().Max()[axis], 1e-5f) << axis;
    }
    // Closed and consistently wound: every edge is met once each way. The volume by the
    // divergence theorem is positive only when the fronts face out.
    std::map<std::pair<Corner, Corner>, int> edges;
    double volume = 0.0;
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
      const glm::vec3 a = v[static_cast<std::size_t>(t[i])], b = v[static_cast<std::size_t>(t[i + 1])],
                      d = v[static_cast<std::size_t>(t[i + 2])];
      volume += glm::dot(a, glm::cross(b, d)) / 6.0;
      for (auto [p, q] : {std::pair{a, b}, std::pair{b, d}, std::pair{d, a}}) {
        ++edges[{Key(p), Key(q)}];
        --edges[{Key(q), Key(p)}];
      }
      EXPECT_GT(glm::dot(mesh->Normals()[static_cast<std::size_t>(t[i])], glm::cross(b - a, d - a)), 0.0f);
    }
    int open = 0;
    for (const auto& [edge, balance] : edges) open += balance != 0 ? 1 : 0;
    EXPECT_EQ(open, 0) << "edges without their opposite";
    const glm::vec3 size = box->GetBounds().Size();
    const double boxVolume = c.standsFor == std::string("cube") ? size.x * size.y * size.z : 3.14159265 * 0.25 * size.y;
    EXPECT_GT(volume, c.filled * boxVolume);
    EXPECT_LT(volume, boxVolume * 1.0001);
  }
}

}  // namespace
