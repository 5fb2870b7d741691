#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "game/wing/mesh_generator_line_2d.h"
#include "game/wing/mesh_generator_surface.h"

namespace {

std::vector<SectionPoint> WingSection() {
  const glm::vec2 positions[] = {{0, 0}, {0, -13}, {-2, -13}, {-2, 0}, {0, 0}};
  std::vector<SectionPoint> section;
  for (const auto& p : positions) section.push_back({p, glm::normalize(glm::vec2(0, 1))});
  return section;
}

std::vector<SectionPoint> Section(std::size_t count) {
  std::vector<SectionPoint> section;
  for (std::size_t i = 0; i < count; ++i) section.push_back({{static_cast<float>(i), -1.0f}, {0, 1}});
  return section;
}

void ExpectVertexNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-5f)))
      << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

TEST(MeshGeneratorLine2D, CountsFollowThePathAndSectionSizes) {
  struct Case {
    std::size_t path, section, vertices, triangles;
  };
  const Case cases[] = {
      {2, 5, 26, 14}, {3, 5, 42, 22}, {500, 5, 2 * 5 + 4 * 4 * 499, 2 * 3 + 2 * 4 * 499},
      {2, 1, 2, 0},   {3, 2, 4 + 8, 4},
  };
  for (const auto& c : cases) {
    std::vector<glm::vec3> path;
    for (std::size_t i = 0; i < c.path; ++i) path.emplace_back(static_cast<float>(i), 0.3f * static_cast<float>(i % 3), 0);
    MeshGeneratorLine2D generator;
    const auto mesh = generator.Generate(c.section == 5 ? WingSection() : Section(c.section), path);
    EXPECT_EQ(mesh->VertexCount(), c.vertices) << c.path << " x " << c.section;
    EXPECT_EQ(mesh->Normals().size(), c.vertices) << c.path << " x " << c.section;
    EXPECT_EQ(mesh->TriangleCount(), c.triangles) << c.path << " x " << c.section;
    EXPECT_EQ(generator.GeneratedMesh(), mesh);
  }
}

TEST(MeshGeneratorLine2D, StraightPathAlongXPlacesTheSectionWithoutNarrowing) {
  MeshGeneratorLine2D generator;
  const auto mesh = generator.Generate(WingSection(), {{0, 0, 0}, {10, 0, 0}});
  const auto& v = mesh->Vertices();
  // Start cap: the section at P0 in the frame right (0,0,-1), up (0,-1,0).
  ExpectVertexNear(v[0], {0, 0, 0});
  ExpectVertexNear(v[1], {0, 13, 0});
  ExpectVertexNear(v[2], {0, 13, 2});
  ExpectVertexNear(v[3], {0, 0, 2});
  // First quad of the band: A0, B0, A1, B1 of edge 0.
  ExpectVertexNear(v[5], {0, 0, 0});
  ExpectVertexNear(v[6], {0, 13, 0});
  ExpectVertexNear(v[7], {10, 0, 0});
  ExpectVertexNear(v[8], {10, 13, 0});
  // End cap starts at L + 4 (L-1)(N-1).
  ExpectVertexNear(v[21 + 2], {10, 13, 2});
  for (const auto& n : std::vector<glm::vec3>(mesh->Normals().begin() + 5, mesh->Normals().begin() + 21)) ExpectVertexNear(n, {0, 1, 0});
  ExpectVertexNear(mesh->Normals()[0], {-1, 0, 0});
  ExpectVertexNear(mesh->Normals()[25], {1, 0, 0});
}

TEST(MeshGeneratorLine2D, CapFansRunInOppositeOrders) {
  MeshGeneratorLine2D generator;
  const auto mesh = generator.Generate(WingSection(), {{0, 0, 0}, {10, 0, 0}});
  const auto& t = mesh->Triangles();
  const std::vector<int> start(t.begin(), t.begin() + 9);
  EXPECT_EQ(start, (std::vector<int>{0, 2, 1, 0, 3, 2, 0, 4, 3}));
  const int o = 21;
  const std::vector<int> end(t.end() - 9, t.end());
  EXPECT_EQ(end, (std::vector<int>{o, o + 1, o + 2, o, o + 2, o + 3, o, o + 3, o + 4}));
  const std::vector<int> firstQuad(t.begin() + 9, t.begin() + 15);
  EXPECT_EQ(firstQuad, (std::vector<int>{6, 7, 5, 6, 8, 7}));
}

TEST(MeshGeneratorLine2D, EveryWingTriangleFacesOutOfTheSolid) {
  MeshGeneratorLine2D generator;
  const auto mesh = generator.Generate(WingSection(), {{0, 0, 0}, {10, 0, 0}});
  glm::vec3 centre(0.0f);
  for (const auto& v : mesh->Vertices()) centre += v;
  centre /= static_cast<float>(mesh->VertexCount());
  const auto& v = mesh->Vertices();
  const auto& t = mesh->Triangles();
  int checked = 0;
  for (std::size_t i = 0; i < t.size(); i += 3) {
    const glm::vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    const glm::vec3 facing = glm::cross(b - a, c - a);
    if (glm::length(facing) < 1e-6f) continue;  // the closing fan triangle has no area
    EXPECT_GT(glm::dot(facing, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3;
    ++checked;
  }
  EXPECT_EQ(checked, 12);
}

TEST(MeshGeneratorLine2D, JointsNarrowAtBendsAndCollapseOnReversal) {
  MeshGeneratorLine2D generator;
  // Right angle at P1: up vectors (0,-1,0) then (1,0,0); the joint uses their mean.
  auto mesh = generator.Generate(Section(2), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  // Section(2) point 0 is at (0, -1): the joint vertex A1 of segment 1 is P1 - mean(U1, U2).
  const glm::vec3 joint = mesh->Vertices()[2 + 2];
  EXPECT_NEAR(glm::length(joint - glm::vec3(10, 0, 0)), std::sqrt(0.5f), 1e-5f);

  // Reversal: the up vectors cancel and the section's y extent vanishes at the turn.
  mesh = generator.Generate(Section(2), {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}});
  ExpectVertexNear(mesh->Vertices()[2 + 2], {10, 0, 0});
}

TEST(MeshGeneratorLine2D, RepeatedPointsCollapseWithoutError) {
  MeshGeneratorLine2D generator;
  const auto mesh = generator.Generate(WingSection(), {{5, 5, 0}, {5, 5, 0}});
  EXPECT_EQ(mesh->VertexCount(), 26u);
  ExpectVertexNear(mesh->Normals()[0], {0, 0, 0});
  // Only the right vector survives: the outline lies on a line along z.
  for (const auto& v : mesh->Vertices()) {
    EXPECT_FLOAT_EQ(v.x, 5.0f);
    EXPECT_FLOAT_EQ(v.y, 5.0f);
  }
}

TEST(MeshGeneratorLine2D, ShortPathIsAnIndexErrorWithAFreshEmptyMesh) {
  MeshGeneratorLine2D generator;
  const auto first = generator.Generate(WingSection(), {{0, 0, 0}, {1, 0, 0}});
  for (const auto& path : {std::vector<glm::vec3>{}, std::vector<glm::vec3>{{1, 2, 0}}}) {
    EXPECT_THROW(generator.Generate(WingSection(), path), std::out_of_range);
    ASSERT_TRUE(generator.GeneratedMesh());
    EXPECT_NE(generator.GeneratedMesh(), first);
    EXPECT_EQ(generator.GeneratedMesh()->VertexCount(), 0u);
  }
}

TEST(MeshGeneratorSurface, AppendsAtTheOffsetAndSkipsFansBelowThreePoints) {
  std::vector<glm::vec3> vertices(3), normals(3);
  std::vector<int> triangles;
  MeshGeneratorSurface::Generate(Section(4), {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 1}, 3, false, vertices, triangles,
                                 normals);
  EXPECT_EQ(vertices.size(), 7u);
  EXPECT_EQ(triangles, (std::vector<int>{3, 4, 5, 3, 5, 6}));
  ExpectVertexNear(vertices[3 + 2], {1, -1, -2});
  ExpectVertexNear(normals[6], {0, 0, 1});

  triangles.clear();
  MeshGeneratorSurface::Generate(Section(2), {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 1}, 7, true, vertices, triangles,
                                 normals);
  EXPECT_TRUE(triangles.empty());
  EXPECT_EQ(vertices.size(), 9u);
}

}  // namespace
