#include "game/wing/mesh_generator_line_2d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "game/wing/mesh_generator_surface.h"

namespace {

constexpr glm::vec3 kRight{0.0f, 0.0f, -1.0f};
constexpr float kShortest = 0.00001f;

glm::vec3 Normalize(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > kShortest ? v / length : glm::vec3(0.0f);
}

// Normalize(cross(kRight, Normalize(d))) in one step: with kRight = (0, 0, -1) the cross
// product of a unit forward f is (f.y, -f.x, 0), whose length is |d.xy| / |d|. Either
// normalisation failing gives the zero vector, as it would step by step. Every up
// vector therefore lies in the XY plane.
glm::vec3 SegmentUp(const glm::vec3& d) {
  const float planarSquared = d.x * d.x + d.y * d.y;
  const float lengthSquared = planarSquared + d.z * d.z;
  const float shortestSquared = kShortest * kShortest;
  if (lengthSquared <= shortestSquared || planarSquared <= shortestSquared * lengthSquared) return glm::vec3(0.0f);
  const float inverse = 1.0f / std::sqrt(planarSquared);
  return {d.y * inverse, -d.x * inverse, 0.0f};
}

// The section placed at path points [first, last], point after point. An end point
// takes its only segment's up vector, an inner point the mean of both neighbouring
// segments' (not renormalised): the mean of the two offset points equals the offset
// along the mean vector, so both segments meeting there share these positions exactly.
// With kRight = (0, 0, -1) and up in the XY plane, a section point (x, y) lands at
// point + (y * up.x, y * up.y, -x).
void PlaceSections(const std::vector<glm::vec2>& section, const std::vector<glm::vec3>& path,
                   const std::vector<glm::vec3>& segmentUp, std::size_t first, std::size_t last, glm::vec3* out) {
  for (std::size_t i = first; i <= last; ++i) {
    const glm::vec3 up = i == 0                 ? segmentUp.front()
                         : i + 1 == path.size() ? segmentUp.back()
                                                : 0.5f * (segmentUp[i - 1] + segmentUp[i]);
    const glm::vec3 point = path[i];
    for (const glm::vec2& local : section)
      *out++ = {point.x + local.y * up.x, point.y + local.y * up.y, point.z - local.x};
  }
}

// Segments swept per chunk. A chunk's sections and quads are built in buffers small
// enough to stay in the first-level cache, and the quads are then appended whole, so
// that the positions and normals reach the mesh through wide copies rather than one
// 12-byte position at a time (the largest cost of sweeping a long stroke).
constexpr std::size_t kChunkSegments = 10;

// The sweep's working buffers, kept from one sweep to the next on each thread: a short
// stroke's sweep would otherwise spend a third of its time allocating and freeing them.
struct SweepBuffers {
  std::vector<glm::vec3> segmentUp;
  std::vector<glm::vec2> local;
  std::vector<glm::vec3> chunkNormals;
  std::vector<int> chunkPattern;
  std::vector<glm::vec3> placed;
  std::vector<glm::vec3> chunkVertices;
  // What chunkNormals and chunkPattern were built for: they hold while the section's
  // normals and the chunk's length stay the same, as they do from wing to wing.
  std::vector<glm::vec2> patternNormals;
  std::size_t patternChunk = 0;
};

// Rebuilds the chunk's normals and triangle pattern unless they were built for this
// section's normals and this many segments.
void BuildChunkPattern(SweepBuffers& buffers, const std::vector<SectionPoint>& section, std::size_t chunk) {
  const bool built =
      buffers.patternChunk == chunk &&
      std::equal(section.begin(), section.end(), buffers.patternNormals.begin(), buffers.patternNormals.end(),
                 [](const SectionPoint& point, const glm::vec2& normal) { return point.localNormal == normal; });
  if (built) return;
  const std::size_t edges = section.size() - 1;
  std::vector<glm::vec3>& chunkNormals = buffers.chunkNormals;
  std::vector<int>& chunkPattern = buffers.chunkPattern;
  chunkNormals.clear();
  chunkPattern.clear();
  chunkNormals.reserve(chunk * 4 * edges);
  chunkPattern.reserve(chunk * 6 * edges);
  for (std::size_t s = 0; s < chunk; ++s) {
    for (std::size_t j = 0; j < edges; ++j) {
      const glm::vec3 a(section[j].localNormal, 0.0f);
      const glm::vec3 b(section[j + 1].localNormal, 0.0f);
      chunkNormals.insert(chunkNormals.end(), {a, b, a, b});
      const int k = static_cast<int>(chunkNormals.size()) - 4;
      chunkPattern.insert(chunkPattern.end(), {k + 1, k + 2, k, k + 1, k + 3, k + 2});
    }
  }
  buffers.patternNormals.clear();
  for (const SectionPoint& point : section) buffers.patternNormals.push_back(point.localNormal);
  buffers.patternChunk = chunk;
}

SweepBuffers& Buffers() {
  thread_local SweepBuffers buffers;
  return buffers;
}

// One quad per segment and section edge, in that order: A0, B0 at the segment's start,
// A1, B1 at its end, with the section's normals as they stand. The normals and the
// triangle pattern are the same for every chunk, the pattern shifted by the vertices
// before it. Every band vertex is a placed section point, so `extremes` follows the
// placements.
void AppendBands(const std::vector<SectionPoint>& section, const std::vector<glm::vec3>& path,
                 const std::vector<glm::vec3>& segmentUp, std::vector<glm::vec3>& vertices, std::vector<int>& triangles,
                 std::vector<glm::vec3>& normals, engine::PointExtremes& extremes) {
  const std::size_t points = section.size();
  const std::size_t edges = points - 1;
  const std::size_t segments = path.size() - 1;
  const std::size_t chunk = std::min(kChunkSegments, segments);
  const std::size_t segmentVertices = 4 * edges;
  const std::size_t segmentIndices = 6 * edges;

  SweepBuffers& buffers = Buffers();
  std::vector<glm::vec2>& local = buffers.local;
  local.clear();
  for (const SectionPoint& point : section) local.push_back(point.localPosition);
  BuildChunkPattern(buffers, section, chunk);
  const std::vector<glm::vec3>& chunkNormals = buffers.chunkNormals;
  const std::vector<int>& chunkPattern = buffers.chunkPattern;
  std::vector<glm::vec3>& placed = buffers.placed;
  std::vector<glm::vec3>& chunkVertices = buffers.chunkVertices;
  placed.resize((chunk + 1) * points);
  chunkVertices.resize(chunkNormals.size());
  // Clearing room for plain integers is cheap, so the indices are written in place.
  std::size_t nextIndex = triangles.size();
  triangles.resize(nextIndex + segments * segmentIndices);

  for (std::size_t first = 0; first < segments; first += chunk) {
    const std::size_t count = std::min(chunk, segments - first);
    PlaceSections(local, path, segmentUp, first, first + count, placed.data());
    extremes.Add(placed.data(), (count + 1) * points);
    glm::vec3* out = chunkVertices.data();
    for (std::size_t s = 0; s < count; ++s) {
      const glm::vec3* start = &placed[s * points];
      const glm::vec3* end = start + points;
      // Element by element: a two-element copy_n becomes a call to memmove per quad.
      for (std::size_t j = 0; j < edges; ++j, out += 4) {
        out[0] = start[j];
        out[1] = start[j + 1];
        out[2] = end[j];
        out[3] = end[j + 1];
      }
    }
    const int shift = static_cast<int>(vertices.size());
    const std::size_t indices = count * segmentIndices;
    int* indexOut = triangles.data() + nextIndex;
    for (std::size_t i = 0; i < indices; ++i) indexOut[i] = chunkPattern[i] + shift;
    nextIndex += indices;
    const auto written = static_cast<std::ptrdiff_t>(count * segmentVertices);
    vertices.insert(vertices.end(), chunkVertices.begin(), chunkVertices.begin() + written);
    normals.insert(normals.end(), chunkNormals.begin(), chunkNormals.begin() + written);
  }
}

}  // namespace

std::size_t MeshGeneratorLine2D::VertexCount(std::size_t pathPoints, std::size_t sectionPoints) {
  if (pathPoints < 2) return 0;
  return 2 * sectionPoints + (sectionPoints >= 2 ? 4 * (sectionPoints - 1) * (pathPoints - 1) : 0);
}

std::size_t MeshGeneratorLine2D::TriangleIndexCount(std::size_t pathPoints, std::size_t sectionPoints) {
  if (pathPoints < 2) return 0;
  const std::size_t caps = sectionPoints >= 3 ? 2 * (sectionPoints - 2) : 0;
  const std::size_t bands = sectionPoints >= 2 ? 2 * (sectionPoints - 1) * (pathPoints - 1) : 0;
  return 3 * (caps + bands);
}

std::shared_ptr<engine::Mesh> MeshGeneratorLine2D::Generate(const std::vector<SectionPoint>& sectionPoints,
                                                            const std::vector<glm::vec3>& pointsPositions) {
  m_GeneratedMesh = std::make_shared<engine::Mesh>();
  m_VertexesIndexes.clear();
  const std::size_t n = pointsPositions.size();
  if (n < 2) throw std::out_of_range("a swept mesh needs a path of at least two points");
  const std::size_t l = sectionPoints.size();

  // up[s] belongs to the segment from point s to point s + 1.
  std::vector<glm::vec3>& up = Buffers().segmentUp;
  up.clear();
  up.reserve(n - 1);
  for (std::size_t s = 0; s + 1 < n; ++s) up.push_back(SegmentUp(pointsPositions[s + 1] - pointsPositions[s]));
  const glm::vec3 firstForward = Normalize(pointsPositions[1] - pointsPositions[0]);
  const glm::vec3 lastForward = Normalize(pointsPositions[n - 1] - pointsPositions[n - 2]);

  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  std::vector<glm::vec3> normals;
  vertices.reserve(VertexCount(n, l));
  normals.reserve(VertexCount(n, l));
  triangles.reserve(TriangleIndexCount(n, l));

  MeshGeneratorSurface::Generate(sectionPoints, pointsPositions[0], kRight, up.front(), -firstForward, 0, true,
                                 vertices, triangles, normals);

  // The caps are the sections at both ends, which the bands place too; without bands
  // the caps are all there is.
  engine::PointExtremes extremes;
  if (l >= 2) AppendBands(sectionPoints, pointsPositions, up, vertices, triangles, normals, extremes);

  MeshGeneratorSurface::Generate(sectionPoints, pointsPositions[n - 1], kRight, up.back(), lastForward,
                                 static_cast<int>(vertices.size()), false, vertices, triangles, normals);
  if (l < 2) extremes.Add(vertices.data(), vertices.size());

  m_GeneratedMesh->SetGenerated(std::move(vertices), std::move(triangles), std::move(normals), extremes.ToBounds());
  return m_GeneratedMesh;
}
