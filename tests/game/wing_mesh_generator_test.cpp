/*
 * Checks the sweep of a 2D section along a 3D path into one mesh, and the surface helper that
 * writes a single fan. The tests share one layout: the start cap's vertices, then four vertices
 * per section edge for each path segment, then the end cap, with the triangles in the same order.
 * Short paths are compared with numbers worked out by hand, and longer ones with
 * DescribedBandPoint, which computes each position on its own. The remaining tests compare a mesh
 * rebuilt in place, rebuilt with a record, or swept with four lanes against one from a plain
 * Generate. The lane switch is static, so the test that turns it off has to turn it on again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include <glm/gtc/epsilon.hpp>

#include "game/wing/mesh_generator_line_2d.h"
#include "game/wing/mesh_generator_surface.h"

namespace {

// A closed rectangle, 2 wide and 13 high, whose fifth point repeats the first. The repeat gives
// the band its fourth side, and it also leaves each cap fan with one triangle of no area. All
// normals are (0, 1), so the band's normals say nothing about which side a quad is on.
std::vector<SectionPoint> WingSection() {
  const glm::vec2 positions[] = {{0, 0}, {0, -13}, {-2, -13}, {-2, 0}, {0, 0}};
  std::vector<SectionPoint> section;
  for (const auto& p : positions) section.push_back({p, glm::normalize(glm::vec2(0, 1))});
  return section;
}

// An open row of points at y = -1 with x = 0, 1, 2 and so on. The nonzero y makes a changed up
// vector visible in the positions, and a count of 0 gives an empty section.
std::vector<SectionPoint> Section(std::size_t count) {
  std::vector<SectionPoint> section;
  for (std::size_t i = 0; i < count; ++i) section.push_back({{static_cast<float>(i), -1.0f}, {0, 1}});
  return section;
}

// Compares each axis with an absolute tolerance of 1e-5, which suits the small coordinates of the
// hand-worked cases.
void ExpectVertexNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-5f)))
      << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

TEST(MeshGeneratorLine2D, CountsFollowThePathAndSectionSizes) {
  struct Case {
    std::size_t path, section, vertices, triangles;
  };
  // For N path points and L section points the vertices are 2L + 4(L-1)(N-1) and the triangles
  // 2(L-2) + 2(L-1)(N-1). With N = 2 and L = 5 that is 10 + 16 = 26 and 6 + 8 = 14. A single
  // section point has no edge and no fan, which leaves two cap vertices and no triangles.
  const Case cases[] = {
      {2, 5, 26, 14}, {3, 5, 42, 22},   {500, 5, 2 * 5 + 4 * 4 * 499, 2 * 3 + 2 * 4 * 499},
      {2, 1, 2, 0},   {3, 2, 4 + 8, 4},
  };
  for (const auto& c : cases) {
    std::vector<glm::vec3> path;
    for (std::size_t i = 0; i < c.path; ++i)
      path.emplace_back(static_cast<float>(i), 0.3f * static_cast<float>(i % 3), 0);
    MeshGeneratorLine2D generator;
    const auto mesh = generator.Generate(c.section == 5 ? WingSection() : Section(c.section), path);
    EXPECT_EQ(mesh->VertexCount(), c.vertices) << c.path << " x " << c.section;
    EXPECT_EQ(mesh->Normals().size(), c.vertices) << c.path << " x " << c.section;
    EXPECT_EQ(mesh->TriangleCount(), c.triangles) << c.path << " x " << c.section;
    // Compares pointers: the generator must hold on to the very mesh it returned, not an equal
    // one.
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
  // Section point 2 is (-2, -13): -2 * (0, 0, -1) gives z = 2, and -13 * (0, -1, 0) gives y = 13.
  ExpectVertexNear(v[2], {0, 13, 2});
  ExpectVertexNear(v[3], {0, 0, 2});
  // First quad of the band: A0, B0, A1, B1 of edge 0.
  ExpectVertexNear(v[5], {0, 0, 0});
  ExpectVertexNear(v[6], {0, 13, 0});
  ExpectVertexNear(v[7], {10, 0, 0});
  ExpectVertexNear(v[8], {10, 13, 0});
  // End cap starts at L + 4 (L-1)(N-1).
  ExpectVertexNear(v[21 + 2], {10, 13, 2});
  // Vertices 5 to 20 are the band's 16. Their normals are the section's own (0, 1) with z = 0
  // added, not turned into the frame of the path.
  for (const auto& n : std::vector<glm::vec3>(mesh->Normals().begin() + 5, mesh->Normals().begin() + 21))
    ExpectVertexNear(n, {0, 1, 0});
  // The caps look away from each other along the path: the start against the direction of travel,
  // the end with it.
  ExpectVertexNear(mesh->Normals()[0], {-1, 0, 0});
  ExpectVertexNear(mesh->Normals()[25], {1, 0, 0});
}

TEST(MeshGeneratorLine2D, CapFansRunInOppositeOrders) {
  MeshGeneratorLine2D generator;
  const auto mesh = generator.Generate(WingSection(), {{0, 0, 0}, {10, 0, 0}});
  const auto& t = mesh->Triangles();
  // A cap of five points has three fan triangles, so the first nine indices are the start cap and
  // the last nine the end cap. The order is reversed at the start because that cap faces
  // backwards.
  const std::vector<int> start(t.begin(), t.begin() + 9);
  EXPECT_EQ(start, (std::vector<int>{0, 2, 1, 0, 3, 2, 0, 4, 3}));
  // The end cap's first vertex: 5 for the start cap plus 4 * 4 * 1 for the band.
  const int o = 21;
  const std::vector<int> end(t.end() - 9, t.end());
  EXPECT_EQ(end, (std::vector<int>{o, o + 1, o + 2, o, o + 2, o + 3, o, o + 3, o + 4}));
  // The quad begins at vertex 5, just after the start cap. Its two triangles share the diagonal
  // between vertices 6 and 7.
  const std::vector<int> firstQuad(t.begin() + 9, t.begin() + 15);
  EXPECT_EQ(firstQuad, (std::vector<int>{6, 7, 5, 6, 8, 7}));
}

TEST(MeshGeneratorLine2D, EveryWingTriangleFacesOutOfTheSolid) {
  MeshGeneratorLine2D generator;
  const auto mesh = generator.Generate(WingSection(), {{0, 0, 0}, {10, 0, 0}});
  // The swept rectangle is a convex box, so the mean of its vertices lies inside it. A triangle
  // then faces outwards exactly when its normal points away from that mean.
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
  // Of the 14 triangles, one in each cap has no area because of the repeated section point.
  // Counting the other 12 keeps the test from passing when too many were skipped.
  EXPECT_EQ(checked, 12);
}

// The sweep as it is described, one band vertex at a time: the section point j at path
// point i sits at path[i] + x * right + y * up(i), with up(i) a segment's normalised
// cross(right, forward) or, inside the path, the mean of both neighbours'.
glm::vec3 DescribedBandPoint(const std::vector<SectionPoint>& section, const std::vector<glm::vec3>& path,
                             std::size_t i, std::size_t j) {
  const glm::vec3 right(0, 0, -1);
  const auto segmentUp = [&](std::size_t s) {
    const glm::vec3 d = path[s + 1] - path[s];
    // A repeated path point has no direction to normalise. A zero up vector drops the section's y
    // extent there instead of producing NaN.
    if (glm::length(d) <= 1e-5f) return glm::vec3(0.0f);
    const glm::vec3 c = glm::cross(right, glm::normalize(d));
    // A segment along z is parallel to right, so the cross product vanishes and is handled like a
    // segment of no length.
    return glm::length(c) <= 1e-5f ? glm::vec3(0.0f) : glm::normalize(c);
  };
  // The ends have one neighbouring segment and take its up vector whole. The mean at inner points
  // is deliberately left unnormalised here: at a right angle its length is about 0.707, and that
  // is the narrowing the sweep must show.
  const glm::vec3 up = i == 0                 ? segmentUp(0)
                       : i + 1 == path.size() ? segmentUp(i - 1)
                                              : 0.5f * (segmentUp(i - 1) + segmentUp(i));
  return path[i] + section[j].localPosition.x * right + section[j].localPosition.y * up;
}

TEST(MeshGeneratorLine2D, LongPathsMatchTheDescribedSweepQuadByQuad) {
  // Lengths around and well past the blocks the bands are built in, a path that leaves
  // the XY plane, and sections of two to six points.
  struct Case {
    std::size_t points, section;
    float z;
  };
  for (const Case c :
       {Case{2, 5, 0}, Case{11, 5, 0}, Case{12, 2, 0.5f}, Case{23, 6, 0}, Case{500, 5, 0}, Case{37, 3, 2}}) {
    std::vector<glm::vec3> path;
    for (std::size_t i = 0; i < c.points; ++i) {
      const float t = static_cast<float>(i);
      path.emplace_back(3 * t, 20 * std::sin(t / 4), c.z * t);
    }
    const auto section = c.section == 5 ? WingSection() : Section(c.section);
    MeshGeneratorLine2D generator;
    const auto mesh = generator.Generate(section, path);
    const std::size_t edges = c.section - 1;
    const int first = static_cast<int>(c.section);
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    // Skips the start cap's indices, 9 for five section points and 0 for two. The subtraction is
    // unsigned, so every case needs at least two section points.
    const std::size_t firstIndex = 3 * (c.section - 2);
    for (std::size_t s = 0; s + 1 < c.points; ++s) {
      for (std::size_t j = 0; j < edges; ++j) {
        // The quad's first vertex. With five section points, segment 1 and edge 2 start at 5 + 4 *
        // (1 * 4 + 2) = 29.
        const int k = first + static_cast<int>(4 * (s * edges + j));
        const glm::vec3 expected[] = {
            DescribedBandPoint(section, path, s, j), DescribedBandPoint(section, path, s, j + 1),
            DescribedBandPoint(section, path, s + 1, j), DescribedBandPoint(section, path, s + 1, j + 1)};
        // The tolerance below grows with the coordinate, because floats get coarser further out:
        // near x = 1497, the end of the 500-point path, it is about 0.015. The asserts stop at the
        // first wrong corner, so a long path doesn't flood the output.
        for (int corner = 0; corner < 4; ++corner) {
          for (int axis = 0; axis < 3; ++axis)
            ASSERT_NEAR(v[k + corner][axis], expected[corner][axis], 1e-5f * (1 + std::abs(expected[corner][axis])))
                << c.points << " points, segment " << s << ", edge " << j << ", corner " << corner;
        }
        const std::size_t at = firstIndex + 6 * (s * edges + j);
        ASSERT_EQ(std::vector<int>(t.begin() + at, t.begin() + at + 6),
                  (std::vector<int>{k + 1, k + 2, k, k + 1, k + 3, k + 2}))
            << c.points << " points, segment " << s << ", edge " << j;
      }
    }
  }
}

// Sweeps one after another, with sections of one size that differ only in their
// normals, of other sizes, and on paths of other lengths: each band takes its own
// section's normals and pattern, whatever the sweep before used.
TEST(MeshGeneratorLine2D, EachSweepBandsWithItsOwnSectionsNormals) {
  // Gives each point a different normal while the positions stay those of Section(count). From (1,
  // 0) the first two normals are (1, 0) and about (0.707, 0.707); from (-1, 0) they are mirrored
  // in x. A band using the wrong section's normals therefore can't match.
  const auto tilted = [](std::size_t count, glm::vec2 normal) {
    std::vector<SectionPoint> section = Section(count);
    for (std::size_t i = 0; i < count; ++i) section[i].localNormal = glm::normalize(normal + glm::vec2(0, i));
    return section;
  };
  const struct {
    std::vector<SectionPoint> section;
    std::size_t pathPoints;
  } sweeps[] = {{tilted(4, {1, 0}), 11},
                {tilted(4, {-1, 0}), 11},
                {tilted(3, {1, 1}), 11},
                {tilted(4, {1, 0}), 4},
                {tilted(4, {-1, 0}), 30}};
  for (const auto& sweep : sweeps) {
    std::vector<glm::vec3> path;
    for (std::size_t i = 0; i < sweep.pathPoints; ++i) path.emplace_back(2.0f * static_cast<float>(i), 0, 0);
    // A new generator for each sweep means that anything carried over could only come from state
    // shared between instances.
    MeshGeneratorLine2D generator;
    const auto mesh = generator.Generate(sweep.section, path);
    const std::size_t points = sweep.section.size();
    const std::size_t edges = points - 1;
    const auto& normals = mesh->Normals();
    SCOPED_TRACE(testing::Message() << points << "-point section, " << sweep.pathPoints << " path points");
    ASSERT_EQ(mesh->TriangleCount(), MeshGeneratorLine2D::TriangleIndexCount(sweep.pathPoints, points) / 3);
    for (std::size_t s = 0; s + 1 < sweep.pathPoints; ++s)
      for (std::size_t j = 0; j < edges; ++j) {
        const std::size_t k = points + 4 * (s * edges + j);
        // The normals are compared exactly, because the band should copy them with z = 0 and do no
        // arithmetic on them.
        const glm::vec3 a(sweep.section[j].localNormal, 0), b(sweep.section[j + 1].localNormal, 0);
        // The first and third vertices of a quad belong to the edge's first section point, the
        // second and fourth to its second, so the normals alternate.
        ASSERT_EQ(normals[k], a) << "segment " << s << ", edge " << j;
        ASSERT_EQ(normals[k + 1], b) << "segment " << s << ", edge " << j;
        ASSERT_EQ(normals[k + 2], a) << "segment " << s << ", edge " << j;
        ASSERT_EQ(normals[k + 3], b) << "segment " << s << ", edge " << j;
      }
  }
}

TEST(MeshGeneratorLine2D, BoundsAndIndicesHoldWhatASeparateCheckFinds) {
  std::vector<glm::vec3> wavy;
  for (int i = 0; i < 500; ++i) {
    const auto along = static_cast<float>(i);
    wavy.emplace_back(0.9f * along, 60 * std::sin(along / 50.0f), 0);
  }
  // After the long wave come the awkward shapes: a right angle, a full reversal, a segment along z
  // whose up vector is zero, and a point repeated in place.
  const std::vector<std::vector<glm::vec3>> paths = {wavy,
                                                     {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
                                                     {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
                                                     {{1, 2, 3}, {1, 2, 9}},
                                                     {{5, 5, 0}, {5, 5, 0}}};
  for (const auto& section : {WingSection(), Section(1), Section(2), Section(3), std::vector<SectionPoint>{}}) {
    for (const auto& path : paths) {
      MeshGeneratorLine2D generator;
      const auto mesh = generator.Generate(section, path);
      // The generator's bounds are compared with bounds computed afresh from the vertices. Working
      // on a clone leaves the generated mesh as the generator left it.
      const auto checked = mesh->Clone();
      checked->RecalculateBounds();
      EXPECT_EQ(mesh->GetBounds(), checked->GetBounds()) << path.size() << " points x " << section.size();
      // The indices are checked by handing them back through SetTriangles, which must accept them
      // for the same vertices, even with an empty section.
      EXPECT_NO_THROW(checked->SetTriangles(mesh->Triangles())) << path.size() << " points x " << section.size();
    }
  }
}

TEST(MeshGeneratorLine2D, JointsNarrowAtBendsAndCollapseOnReversal) {
  MeshGeneratorLine2D generator;
  // Right angle at P1: up vectors (0,-1,0) then (1,0,0); the joint uses their mean.
  auto mesh = generator.Generate(Section(2), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  // Section(2) point 0 is at (0, -1): the joint vertex A1 of segment 1 is P1 - mean(U1, U2).
  const glm::vec3 joint = mesh->Vertices()[2 + 2];
  // The mean of (0, -1, 0) and (1, 0, 0) is (0.5, -0.5, 0), so the vertex lands at (9.5, 0.5, 0),
  // sqrt(0.5) from the path point rather than 1.
  EXPECT_NEAR(glm::length(joint - glm::vec3(10, 0, 0)), std::sqrt(0.5f), 1e-5f);

  // Reversal: the up vectors cancel and the section's y extent vanishes at the turn.
  mesh = generator.Generate(Section(2), {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}});
  // Section point 0 has x = 0, so with no up vector left the vertex falls exactly on the path
  // point.
  ExpectVertexNear(mesh->Vertices()[2 + 2], {10, 0, 0});
}

TEST(MeshGeneratorLine2D, RepeatedPointsCollapseWithoutError) {
  MeshGeneratorLine2D generator;
  const auto mesh = generator.Generate(WingSection(), {{5, 5, 0}, {5, 5, 0}});
  EXPECT_EQ(mesh->VertexCount(), 26u);
  // Without a direction of travel the cap has no normal, and it must be zero rather than NaN.
  ExpectVertexNear(mesh->Normals()[0], {0, 0, 0});
  // Only the right vector survives: the outline lies on a line along z.
  for (const auto& v : mesh->Vertices()) {
    EXPECT_FLOAT_EQ(v.x, 5.0f);
    EXPECT_FLOAT_EQ(v.y, 5.0f);
  }
}

TEST(MeshGeneratorLine2D, ShortPathIsAnIndexErrorWithAFreshEmptyMesh) {
  MeshGeneratorLine2D generator;
  // A successful sweep comes first, so that a stale mesh left behind by the failing calls would be
  // noticed.
  const auto first = generator.Generate(WingSection(), {{0, 0, 0}, {1, 0, 0}});
  for (const auto& path : {std::vector<glm::vec3>{}, std::vector<glm::vec3>{{1, 2, 0}}}) {
    // A sweep needs at least two path points. Generate throws for fewer, yet it has already
    // replaced the mesh it holds with a new empty one.
    EXPECT_THROW(generator.Generate(WingSection(), path), std::out_of_range);
    ASSERT_TRUE(generator.GeneratedMesh());
    EXPECT_NE(generator.GeneratedMesh(), first);
    EXPECT_EQ(generator.GeneratedMesh()->VertexCount(), 0u);
  }
}

// One mesh rebuilt again and again, growing, shrinking and with other sections, holds
// what a new mesh from the same sweep holds; a short path leaves it as it was.
TEST(MeshGeneratorLine2D, RegeneratingInPlaceGivesWhatANewMeshGets) {
  const auto wavy = [](std::size_t count) {
    std::vector<glm::vec3> path;
    for (std::size_t i = 0; i < count; ++i) {
      const auto t = static_cast<float>(i);
      path.emplace_back(0.9f * t, 6 * std::sin(t / 5), 0);
    }
    return path;
  };
  // The order matters, since each sweep inherits the mesh of the one before: the same size again,
  // much shorter, longer than ever, then other section sizes, down to one point with no triangles
  // at all.
  const struct {
    std::size_t section, pathPoints;
  } sweeps[] = {{5, 40}, {5, 40}, {5, 3}, {5, 70}, {3, 12}, {5, 33}, {1, 5}, {6, 2}};
  const auto mesh = std::make_shared<engine::Mesh>();
  for (const auto& sweep : sweeps) {
    SCOPED_TRACE(testing::Message() << sweep.section << "-point section, " << sweep.pathPoints << " path points");
    const auto section = sweep.section == 5 ? WingSection() : Section(sweep.section);
    const auto path = wavy(sweep.pathPoints);
    MeshGeneratorLine2D generator;
    ASSERT_EQ(generator.Regenerate(section, path, mesh), mesh);
    EXPECT_EQ(generator.GeneratedMesh(), mesh);
    // The reference comes from a separate generator and mesh, so nothing from earlier sweeps can
    // reach it.
    const auto fresh = MeshGeneratorLine2D().Generate(section, path);
    EXPECT_EQ(mesh->Vertices(), fresh->Vertices());
    EXPECT_EQ(mesh->Normals(), fresh->Normals());
    EXPECT_EQ(mesh->Triangles(), fresh->Triangles());
    EXPECT_EQ(mesh->GetBounds(), fresh->GetBounds());
  }
  const auto kept = mesh->Clone();
  const auto version = mesh->Version();
  // Unlike Generate, which leaves an empty mesh after a short path, Regenerate must reject the
  // path before it touches the caller's mesh. The unchanged version shows that nothing was even
  // rewritten with equal values.
  EXPECT_THROW(MeshGeneratorLine2D().Regenerate(WingSection(), {{1, 2, 0}}, mesh), std::out_of_range);
  EXPECT_EQ(mesh->Vertices(), kept->Vertices());
  EXPECT_EQ(mesh->Version(), version);
}

template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  // Comparing bytes tells 0.0 from -0.0, which == treats as equal, and accepts NaNs with the same
  // bits. An empty vector is settled first because its data() may be null, which memcmp does not
  // allow. T must have no padding bytes.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Where the processor has eight-lane vectors the wing's sweep uses them; with four lanes
// it writes the same bits. Path lengths around the groups of four points and the runs of
// 32, paths that leave the XY plane, repeat points and turn back.
TEST(MeshGeneratorLine2D, EightLaneAndFourLaneSweepsWriteTheSameBits) {
  // The comparison means something only if the first sweep may use eight lanes, and the loop ends
  // each round by setting the switch back to this state.
  ASSERT_TRUE(MeshGeneratorLine2D::EightLanesAllowed());
  for (const std::size_t points : {2, 3, 4, 5, 6, 7, 8, 9, 31, 32, 33, 34, 35, 36, 37, 64, 65, 66, 500}) {
    for (int shape = 0; shape < 3; ++shape) {
      SCOPED_TRACE(testing::Message() << points << " points, shape " << shape);
      std::vector<glm::vec3> path;
      for (std::size_t i = 0; i < points; ++i) {
        const auto t = static_cast<float>(i);
        if (shape == 0) path.emplace_back(0.9f * t, 6 * std::sin(t / 5), 0);
        if (shape == 1) path.emplace_back(std::sin(t) * t, std::cos(2 * t) * 3, 0.5f * t);
        // x stays the same for three points at a time, so points 0 to 2 coincide. Points 9, 10 and
        // 11 go from (3, 0) to (3, -1) and back, an exact reversal.
        if (shape == 2) path.emplace_back(std::floor(t / 3), i % 7 == 3 ? -1.0f : 0.0f, 0);
      }
      const auto eight = MeshGeneratorLine2D().Generate(WingSection(), path);
      MeshGeneratorLine2D::AllowEightLanes(false);
      const auto four = MeshGeneratorLine2D().Generate(WingSection(), path);
      // Restored before the checks, so a failed expectation can't leave later sweeps in the
      // process on four lanes.
      MeshGeneratorLine2D::AllowEightLanes(true);
      EXPECT_TRUE(SameBits(eight->Vertices(), four->Vertices()));
      EXPECT_TRUE(SameBits(eight->Normals(), four->Normals()));
      EXPECT_TRUE(SameBits(eight->Triangles(), four->Triangles()));
      EXPECT_EQ(eight->GetBounds(), four->GetBounds());
    }
  }
}

// One mesh swept again and again with a record of the sweep before: a longer and a shorter
// path, the mesh changed between sweeps by other hands, another section of the same size
// or of another, the record taken to another mesh. Each sweep leaves the mesh bit for bit
// as a new mesh from the same sweep holds it.
TEST(MeshGeneratorLine2D, SweepsAfterARecordedOneEqualNewMeshesBitForBit) {
  // What happens to the mesh just before a recorded sweep. Except for Nothing, each makes the
  // record out of date without telling it.
  enum class Between { Nothing, NewNormals, ReversedTriangles, UnrecordedSweep, OtherMesh };
  const auto reversedNormals = [] {
    std::vector<SectionPoint> section = WingSection();
    for (SectionPoint& point : section) point.localNormal = -point.localNormal;
    return section;
  }();
  // A section equal to WingSection() under == but not in its bits. Swept straight after the plain
  // one at the same length, it shows whether the record compares normals by value and wrongly
  // keeps the old ones.
  const auto negativeZero = [] {
    std::vector<SectionPoint> section = WingSection();
    section[2].localNormal.x = -0.0f;
    return section;
  }();
  const struct {
    std::size_t pathPoints;
    std::vector<SectionPoint> section;
    Between between;
  } sweeps[] = {
      {40, WingSection(), Between::Nothing},
      {70, WingSection(), Between::Nothing},
      {12, WingSection(), Between::Nothing},
      {12, WingSection(), Between::Nothing},
      {50, WingSection(), Between::NewNormals},
      {50, reversedNormals, Between::Nothing},
      {55, WingSection(), Between::Nothing},
      {55, negativeZero, Between::Nothing},
      {60, WingSection(), Between::ReversedTriangles},
      {60, WingSection(), Between::UnrecordedSweep},
      {9, Section(3), Between::Nothing},
      {45, WingSection(), Between::Nothing},
      {45, WingSection(), Between::OtherMesh},
      {80, WingSection(), Between::Nothing},
  };
  auto mesh = std::make_shared<engine::Mesh>();
  // Lives across all the sweeps, as the mesh does. The overload taking it reads what the last
  // recorded sweep left and updates it for the next.
  SweptMesh last;
  std::size_t step = 0;
  for (const auto& sweep : sweeps) {
    SCOPED_TRACE(testing::Message() << "sweep " << step << ": " << sweep.pathPoints << " path points");
    std::vector<glm::vec3> path;
    for (std::size_t i = 0; i < sweep.pathPoints; ++i) {
      const auto t = static_cast<float>(i);
      // The step shifts the wave, so two sweeps of equal length still differ in position and
      // vertices left from the earlier one would show.
      path.emplace_back(0.9f * t, 6 * std::sin(t / 5 + static_cast<float>(step)), 0);
    }
    switch (sweep.between) {
      case Between::Nothing:
        break;
      case Between::NewNormals:
        mesh->RecalculateNormals();
        break;
      case Between::ReversedTriangles:
        mesh->SetTriangles(std::vector<int>(mesh->Triangles().rbegin(), mesh->Triangles().rend()));
        break;
      case Between::UnrecordedSweep:
        // Uses the overload without a record and the same path, so the mesh has the right size and
        // positions but the opposite normals, and the record knows nothing of it.
        MeshGeneratorLine2D().Regenerate(reversedNormals, path, mesh);
        break;
      case Between::OtherMesh:
        // The pointer now leads to a different mesh, while the record still describes the previous
        // one.
        mesh = MeshGeneratorLine2D().Generate(reversedNormals, path);
        break;
    }
    ASSERT_EQ(MeshGeneratorLine2D().Regenerate(sweep.section, path, mesh, last), mesh);
    const auto fresh = MeshGeneratorLine2D().Generate(sweep.section, path);
    EXPECT_TRUE(SameBits(mesh->Vertices(), fresh->Vertices()));
    EXPECT_TRUE(SameBits(mesh->Normals(), fresh->Normals()));
    EXPECT_TRUE(SameBits(mesh->Triangles(), fresh->Triangles()));
    EXPECT_EQ(mesh->GetBounds(), fresh->GetBounds());
    // Straight after a sweep the record must vouch for every segment, one fewer than the path
    // points. This shows that the record was renewed, even after a change by other hands.
    EXPECT_EQ(last.KeptSegments(*mesh, sweep.section), sweep.pathPoints - 1);
    ++step;
  }
  // A short path changes neither the mesh nor the record.
  const auto version = mesh->Version();
  EXPECT_THROW(MeshGeneratorLine2D().Regenerate(WingSection(), {{1, 2, 0}}, mesh, last), std::out_of_range);
  EXPECT_EQ(mesh->Version(), version);
  // The last sweep had 80 path points, so 79 segments still count after the failed call.
  EXPECT_EQ(last.KeptSegments(*mesh, WingSection()), 79u);
  // The record holds only for the section it was made with; other normals leave nothing to keep.
  EXPECT_EQ(last.KeptSegments(*mesh, reversedNormals), 0u);
  // A clone has the same contents but is another mesh, so the record does not carry over to it.
  EXPECT_EQ(last.KeptSegments(*mesh->Clone(), WingSection()), 0u);
}

TEST(MeshGeneratorSurface, WritesAtTheOffsetAndSkipsFansBelowThreePoints) {
  std::vector<glm::vec3> vertices(4), normals(4);
  std::vector<int> triangles(MeshGeneratorSurface::TriangleIndexCount(4));
  // The 3 is added to the index values only. The vertices and normals still fill their vectors
  // from slot 0, which is why four slots are enough.
  MeshGeneratorSurface::Generate(Section(4), {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 1}, 3, false, vertices, triangles,
                                 normals);
  EXPECT_EQ(triangles, (std::vector<int>{3, 4, 5, 3, 5, 6}));
  // Section point 2 is (2, -1): (1, 0, 0) + 2 * (0, 0, -1) - 1 * (0, 1, 0) = (1, -1, -2).
  ExpectVertexNear(vertices[2], {1, -1, -2});
  ExpectVertexNear(normals[3], {0, 0, 1});

  MeshGeneratorSurface::Generate(Section(4), {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 1}, 3, true, vertices, triangles,
                                 normals);
  // The flag swaps the last two indices of each triangle, which turns the fan to face the other
  // way while its first vertex stays the same.
  EXPECT_EQ(triangles, (std::vector<int>{3, 5, 4, 3, 6, 5}));
  // Below three points the count must stop at 0; an unsigned 3 * (count - 2) would wrap round to a
  // huge number for one point.
  EXPECT_EQ(MeshGeneratorSurface::TriangleIndexCount(2), 0u);
  EXPECT_EQ(MeshGeneratorSurface::TriangleIndexCount(1), 0u);
}

}  // namespace
