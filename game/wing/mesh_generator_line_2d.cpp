#include "game/wing/mesh_generator_line_2d.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "game/wing/mesh_generator_surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Sections of this many points (the wing's) are swept with every per-point loop unrolled
// and, where the vector unit is there, written four floats at a time straight from it.
constexpr std::size_t kUnrolledSectionPoints = 5;

// Path points placed per run: a run's sections (or, on the vector unit, its up vectors)
// stay in the first-level cache while its quads are written out of them, and are written
// long enough before they are read again.
constexpr std::size_t kRunSegments = 32;

// The sweep's working storage, kept from one sweep to the next on each thread so that
// sweeping allocates nothing once it has seen a section of this size.
struct SweepBuffers {
  std::vector<glm::vec2> local;
  // The sections of one run's points, the run's first point first.
  std::vector<glm::vec3> placed;
  // One segment's band normals and triangles (indices from the segment's first vertex).
  std::vector<glm::vec3> segmentNormals;
  std::vector<int> segmentPattern;
};

SweepBuffers& Buffers() {
  thread_local SweepBuffers buffers;
  return buffers;
}

// Readies the buffers for a section of two points or more; the only step that allocates.
void PrepareBuffers(SweepBuffers& buffers, const std::vector<SectionPoint>& section) {
  const std::size_t points = section.size();
  const std::size_t edges = points - 1;
  buffers.local.resize(points);
  for (std::size_t j = 0; j < points; ++j) buffers.local[j] = section[j].localPosition;
  buffers.placed.resize((kRunSegments + 1) * points);
  buffers.segmentNormals.resize(4 * edges);
  buffers.segmentPattern.resize(6 * edges);
  for (std::size_t j = 0; j < edges; ++j) {
    const glm::vec3 a(section[j].localNormal, 0.0f);
    const glm::vec3 b(section[j + 1].localNormal, 0.0f);
    glm::vec3* normals = &buffers.segmentNormals[4 * j];
    normals[0] = normals[2] = a;
    normals[1] = normals[3] = b;
    const int k = static_cast<int>(4 * j);
    int* pattern = &buffers.segmentPattern[6 * j];
    pattern[0] = pattern[3] = k + 1;
    pattern[1] = pattern[5] = k + 2;
    pattern[2] = k;
    pattern[4] = k + 3;
  }
}

// The up vector of every path point in turn, asked for in order: an end point takes its
// only segment's, an inner point the mean of both neighbouring segments' (not
// renormalised). The mean of the two offset points equals the offset along the mean
// vector, so both segments meeting there share these positions exactly. Up vectors lie in
// the XY plane, so only x and y are kept.
class JointUps {
 public:
  explicit JointUps(const std::vector<glm::vec3>& path)
      : m_path(path.data()), m_last(path.size() - 1), m_up(SegmentUp(path[1] - path[0])) {}
  glm::vec2 At(std::size_t i) {
    if (i == 0 || i == m_last) return m_up;
    const glm::vec2 next(SegmentUp(m_path[i + 1] - m_path[i]));
    const glm::vec2 joint = 0.5f * (m_up + next);
    m_up = next;
    return joint;
  }

 private:
  const glm::vec3* m_path;
  std::size_t m_last;
  // The up vector of the segment ending at the latest point asked for.
  glm::vec2 m_up;
};

// Places the sections of path points [first, last] into `placed`, point after point.
// With kRight = (0, 0, -1) and up in the XY plane, a section point (x, y) lands at
// point + (y * up.x, y * up.y, -x). `ups` is copied in and out so that its state stays
// in registers while the run writes.
template <std::size_t kPoints>
void PlaceRun(const std::vector<glm::vec2>& local, const std::vector<glm::vec3>& path, JointUps& ups, std::size_t first,
              std::size_t last, glm::vec3* placed) {
  const std::size_t points = kPoints != 0 ? kPoints : local.size();
  glm::vec2 section[kPoints != 0 ? kPoints : 1];
  if constexpr (kPoints != 0) std::copy_n(local.begin(), kPoints, section);
  const glm::vec2* sectionPoints = kPoints != 0 ? section : local.data();
  JointUps run = ups;
  for (std::size_t i = first; i <= last; ++i, placed += points) {
    const glm::vec3 point = path[i];
    const glm::vec2 up = run.At(i);
    for (std::size_t j = 0; j < points; ++j)
      placed[j] = {point.x + sectionPoints[j].y * up.x, point.y + sectionPoints[j].y * up.y,
                   point.z - sectionPoints[j].x};
  }
  ups = run;
}

// The quads of one segment from the sections at its start and end.
template <std::size_t kPoints>
void WriteQuads(const glm::vec3* start, std::size_t points, glm::vec3* out) {
  if constexpr (kPoints != 0) points = kPoints;
  for (std::size_t j = 0; j + 1 < points; ++j, out += 4) {
    std::memcpy(out, start + j, 2 * sizeof(glm::vec3));
    std::memcpy(out + 2, start + points + j, 2 * sizeof(glm::vec3));
  }
}

// Writes the bands' positions: one quad per segment and section edge, in that order, A0,
// B0 at the segment's start and A1, B1 at its end. Every band vertex is a placed section
// point, so `extremes` follows the placements. kPoints is the section's size when known
// at compile time, else 0.
template <std::size_t kPoints>
void WriteBandPositions(SweepBuffers& buffers, const std::vector<glm::vec3>& path, glm::vec3* vertices,
                        engine::PointExtremes& extremes) {
  const std::size_t points = kPoints != 0 ? kPoints : buffers.local.size();
  const std::size_t segmentVertices = 4 * (points - 1);
  const std::size_t segments = path.size() - 1;
  glm::vec3* placed = buffers.placed.data();

  JointUps ups(path);
  PlaceRun<kPoints>(buffers.local, path, ups, 0, 0, placed);
  for (std::size_t first = 0; first < segments; first += kRunSegments) {
    const std::size_t count = std::min(kRunSegments, segments - first);
    PlaceRun<kPoints>(buffers.local, path, ups, first + 1, first + count, placed + points);
    extremes.Add(placed, (count + 1) * points);
    for (std::size_t s = 0; s < count; ++s)
      WriteQuads<kPoints>(placed + s * points, points, vertices + (first + s) * segmentVertices);
    // The run's last section starts the next run.
    std::memcpy(placed, placed + count * points, points * sizeof(glm::vec3));
  }
}

#if defined(__SSE2__)
// A path point as a vector, its fourth lane zero.
__m128 LoadPoint(const glm::vec3& point) {
  return _mm_movelh_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&point.x))),
                       _mm_load_ss(&point.z));
}

// SegmentUp of the four segments from points[0] on, the same operations in the same order
// on four lanes: their x components into upX, their y components into upY.
void FourSegmentUps(const glm::vec3* points, __m128& upX, __m128& upY) {
  const float* from = &points[0].x;
  const float* to = &points[1].x;
  // The differences as they lie in memory: x0 y0 z0 x1, y1 z1 x2 y2, z2 x3 y3 z3.
  const __m128 d0 = _mm_sub_ps(_mm_loadu_ps(to), _mm_loadu_ps(from));
  const __m128 d1 = _mm_sub_ps(_mm_loadu_ps(to + 4), _mm_loadu_ps(from + 4));
  const __m128 d2 = _mm_sub_ps(_mm_loadu_ps(to + 8), _mm_loadu_ps(from + 8));
  const __m128 xy23 = _mm_shuffle_ps(d1, d2, _MM_SHUFFLE(2, 1, 3, 2));
  const __m128 yz01 = _mm_shuffle_ps(d0, d1, _MM_SHUFFLE(1, 0, 2, 1));
  const __m128 x = _mm_shuffle_ps(d0, xy23, _MM_SHUFFLE(2, 0, 3, 0));
  const __m128 y = _mm_shuffle_ps(yz01, xy23, _MM_SHUFFLE(3, 1, 2, 0));
  const __m128 z = _mm_shuffle_ps(yz01, d2, _MM_SHUFFLE(3, 0, 3, 1));
  const __m128 shortestSquared = _mm_set1_ps(kShortest * kShortest);
  const __m128 planar = _mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y));
  const __m128 length = _mm_add_ps(planar, _mm_mul_ps(z, z));
  const __m128 none =
      _mm_or_ps(_mm_cmple_ps(length, shortestSquared), _mm_cmple_ps(planar, _mm_mul_ps(shortestSquared, length)));
  const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(planar));
  // -x * inverse rounds as x * -inverse.
  upX = _mm_andnot_ps(none, _mm_mul_ps(y, inverse));
  upY = _mm_andnot_ps(none, _mm_mul_ps(x, _mm_mul_ps(inverse, _mm_set1_ps(-1.0f))));
}

// The five-point section's bands straight from the vector unit, no section placed in
// between. Quad j's twelve floats are three vectors: the start section's floats 3j to
// 3j + 3 (x y z x), its next two with the end section's first two (y z x y), and the
// end section's 3j + 2 to 3j + 5 (z x y z). Each float is point[c] + factor *
// upOrOne[c]: y * up.x, y * up.y, and -x * 1 for z, which rounds as point.z - x does; the
// up vectors are JointUps' on vectors. Rounding keeps order, so a section's least and
// greatest coordinates come from its least and greatest factors (swapped where up is
// negative), and the bounds need no pass over the positions.
//
// With kEightLanes (for a caller built for eight-lane vectors) a quad's first eight
// floats are one store: the same sums, side by side.
template <bool kEightLanes>
[[gnu::always_inline]] inline void WriteFivePointBandPositions(SweepBuffers& buffers,
                                                               const std::vector<glm::vec3>& path, glm::vec3* vertices,
                                                               engine::PointExtremes& extremes) {
  using EightFloats = float __attribute__((vector_size(32)));
  constexpr std::size_t kEdges = kUnrolledSectionPoints - 1;
  // Four vertices of three floats each an edge.
  constexpr std::size_t kSegmentFloats = 12 * kEdges;
  const glm::vec2* s = buffers.local.data();
  __m128 startFactors[kEdges], middleFactors[kEdges], endFactors[kEdges];
  glm::vec2 least(s[0].y, -s[0].x), greatest = least;
  for (std::size_t j = 0; j < kEdges; ++j) {
    startFactors[j] = _mm_setr_ps(s[j].y, s[j].y, -s[j].x, s[j + 1].y);
    middleFactors[j] = _mm_setr_ps(s[j + 1].y, -s[j + 1].x, s[j].y, s[j].y);
    endFactors[j] = _mm_setr_ps(-s[j].x, s[j + 1].y, s[j + 1].y, -s[j + 1].x);
    least = glm::min(least, glm::vec2(s[j + 1].y, -s[j + 1].x));
    greatest = glm::max(greatest, glm::vec2(s[j + 1].y, -s[j + 1].x));
  }
  [[maybe_unused]] EightFloats startAndMiddleFactors[kEdges];
  for (std::size_t j = 0; j < kEdges; ++j)
    startAndMiddleFactors[j] = __builtin_shufflevector(startFactors[j], middleFactors[j], 0, 1, 2, 3, 4, 5, 6, 7);
  const __m128 leastFactors = _mm_setr_ps(least.x, least.x, least.y, 0.0f);
  const __m128 greatestFactors = _mm_setr_ps(greatest.x, greatest.x, greatest.y, 0.0f);
  const __m128 eitherFactors = _mm_xor_ps(leastFactors, greatestFactors);
  const __m128 half = _mm_set1_ps(0.5f);
  // The least and the greatest corner of the section at a point.
  const auto corners = [&](__m128 point, __m128 upOrOne, __m128& low, __m128& high) {
    const __m128 rising = _mm_and_ps(_mm_cmpge_ps(upOrOne, _mm_setzero_ps()), eitherFactors);
    low = _mm_add_ps(point, _mm_mul_ps(_mm_xor_ps(greatestFactors, rising), upOrOne));
    high = _mm_add_ps(point, _mm_mul_ps(_mm_xor_ps(leastFactors, rising), upOrOne));
  };

  static_assert(kRunSegments % 4 == 0, "a run is whole groups of four points");
  const glm::vec3* points = path.data();
  const std::size_t last = path.size() - 1;
  // The up vectors of a run of points first, apart from the writes: each one waits on a
  // square root and a division, and with the writes in between too few of those would be
  // under way at once. Four points at a time: the segments from them, and each point's
  // joint as JointUps takes it, 0.5 * (before + after), from the segments before and
  // after it. The last point has no segment after it and takes its only one's, which is
  // exactly the mean of that vector with itself.
  alignas(16) float ups[4 * kRunSegments];
  const glm::vec3 firstUp = SegmentUp(points[1] - points[0]);
  // Lane 3: the up vector of the segment before the next four points.
  __m128 beforeX = _mm_set1_ps(firstUp.x);
  __m128 beforeY = _mm_set1_ps(firstUp.y);
  __m128 p = LoadPoint(points[0]);
  __m128 u = _mm_setr_ps(firstUp.x, firstUp.y, 1.0f, 0.0f);
  __m128 low, high;
  corners(p, u, low, high);
  float* out = &vertices->x;
  const __m128 oneZero = _mm_setr_ps(1.0f, 0.0f, 1.0f, 0.0f);
  for (std::size_t first = 1; first <= last; first += kRunSegments) {
    const std::size_t count = std::min(kRunSegments, last + 1 - first);
    for (std::size_t k = 0; k < count; k += 4) {
      __m128 afterX, afterY;
      if (first + k + 4 <= last) {
        FourSegmentUps(points + first + k, afterX, afterY);
      } else {
        // The path's end: past its last segment, each lane repeats the one before.
        alignas(16) float x[4], y[4];
        glm::vec3 up(_mm_cvtss_f32(_mm_shuffle_ps(beforeX, beforeX, _MM_SHUFFLE(3, 3, 3, 3))),
                     _mm_cvtss_f32(_mm_shuffle_ps(beforeY, beforeY, _MM_SHUFFLE(3, 3, 3, 3))), 0.0f);
        for (std::size_t lane = 0; lane < 4; ++lane) {
          const std::size_t i = first + k + lane;
          if (i < last) up = SegmentUp(points[i + 1] - points[i]);
          x[lane] = up.x;
          y[lane] = up.y;
        }
        afterX = _mm_load_ps(x);
        afterY = _mm_load_ps(y);
      }
      // The segments before the four points: lane 3 before, then the first three after.
      const __m128 shiftedX =
          _mm_shuffle_ps(_mm_shuffle_ps(beforeX, afterX, _MM_SHUFFLE(0, 0, 3, 3)), afterX, _MM_SHUFFLE(2, 1, 2, 0));
      const __m128 shiftedY =
          _mm_shuffle_ps(_mm_shuffle_ps(beforeY, afterY, _MM_SHUFFLE(0, 0, 3, 3)), afterY, _MM_SHUFFLE(2, 1, 2, 0));
      const __m128 x = _mm_mul_ps(half, _mm_add_ps(shiftedX, afterX));
      const __m128 y = _mm_mul_ps(half, _mm_add_ps(shiftedY, afterY));
      // As (x, y, 1, 0), one vector a point.
      const __m128 first2 = _mm_unpacklo_ps(x, y);
      const __m128 last2 = _mm_unpackhi_ps(x, y);
      _mm_store_ps(ups + 4 * k, _mm_movelh_ps(first2, oneZero));
      _mm_store_ps(ups + 4 * k + 4, _mm_shuffle_ps(first2, oneZero, _MM_SHUFFLE(1, 0, 3, 2)));
      _mm_store_ps(ups + 4 * k + 8, _mm_movelh_ps(last2, oneZero));
      _mm_store_ps(ups + 4 * k + 12, _mm_shuffle_ps(last2, oneZero, _MM_SHUFFLE(1, 0, 3, 2)));
      beforeX = afterX;
      beforeY = afterY;
    }
    for (std::size_t k = 0; k < count; ++k, out += kSegmentFloats) {
      const __m128 q = LoadPoint(points[first + k]);
      const __m128 v = _mm_load_ps(ups + 4 * k);
      // The lanes' components: x y z x at the start, y z x y across, z x y z at the end.
      const __m128 pStart = _mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 2, 1, 0));
      const __m128 uStart = _mm_shuffle_ps(u, u, _MM_SHUFFLE(0, 2, 1, 0));
      const __m128 pMiddle = _mm_shuffle_ps(p, q, _MM_SHUFFLE(1, 0, 2, 1));
      const __m128 uMiddle = _mm_shuffle_ps(u, v, _MM_SHUFFLE(1, 0, 2, 1));
      const __m128 pEnd = _mm_shuffle_ps(q, q, _MM_SHUFFLE(2, 1, 0, 2));
      const __m128 uEnd = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 1, 0, 2));
      if constexpr (kEightLanes) {
        const EightFloats pStartAndMiddle = __builtin_shufflevector(pStart, pMiddle, 0, 1, 2, 3, 4, 5, 6, 7);
        const EightFloats uStartAndMiddle = __builtin_shufflevector(uStart, uMiddle, 0, 1, 2, 3, 4, 5, 6, 7);
        for (std::size_t j = 0; j < kEdges; ++j) {
          const EightFloats startAndMiddle = pStartAndMiddle + startAndMiddleFactors[j] * uStartAndMiddle;
          std::memcpy(out + 12 * j, &startAndMiddle, sizeof startAndMiddle);
          _mm_storeu_ps(out + 12 * j + 8, _mm_add_ps(pEnd, _mm_mul_ps(endFactors[j], uEnd)));
        }
      } else {
        for (std::size_t j = 0; j < kEdges; ++j) {
          _mm_storeu_ps(out + 12 * j, _mm_add_ps(pStart, _mm_mul_ps(startFactors[j], uStart)));
          _mm_storeu_ps(out + 12 * j + 4, _mm_add_ps(pMiddle, _mm_mul_ps(middleFactors[j], uMiddle)));
          _mm_storeu_ps(out + 12 * j + 8, _mm_add_ps(pEnd, _mm_mul_ps(endFactors[j], uEnd)));
        }
      }
      __m128 pointLow, pointHigh;
      corners(q, v, pointLow, pointHigh);
      low = _mm_min_ps(low, pointLow);
      high = _mm_max_ps(high, pointHigh);
      p = q;
      u = v;
    }
  }
  alignas(16) float box[8];
  _mm_store_ps(box, low);
  _mm_store_ps(box + 4, high);
  const glm::vec3 ends[] = {{box[0], box[1], box[2]}, {box[4], box[5], box[6]}};
  extremes.Add(ends, 2);
}

template <>
void WriteBandPositions<kUnrolledSectionPoints>(SweepBuffers& buffers, const std::vector<glm::vec3>& path,
                                                glm::vec3* vertices, engine::PointExtremes& extremes) {
  WriteFivePointBandPositions<false>(buffers, path, vertices, extremes);
}
#endif

// Writes the band normals and triangles of segments [first, last), none when first is
// past last: the section's normals as they stand, and one triangle pattern shifted by the
// vertices before the segment. Neither depends on the path.
template <std::size_t kPoints>
[[gnu::always_inline]] inline void WriteBandPattern(const SweepBuffers& buffers, std::size_t first, std::size_t last,
                                                    int firstVertex, int* triangles, glm::vec3* normals) {
  const std::size_t points = kPoints != 0 ? kPoints : buffers.local.size();
  const std::size_t segmentVertices = 4 * (points - 1);
  const std::size_t segmentIndices = 6 * (points - 1);
  const glm::vec3* segmentNormals = buffers.segmentNormals.data();
  const int* segmentPattern = buffers.segmentPattern.data();
  for (std::size_t segment = first; segment < last; ++segment) {
    std::memcpy(normals + segment * segmentVertices, segmentNormals, segmentVertices * sizeof(glm::vec3));
    const int shift = firstVertex + static_cast<int>(segment * segmentVertices);
    int* indices = triangles + segment * segmentIndices;
    for (std::size_t k = 0; k < segmentIndices; ++k) indices[k] = segmentPattern[k] + shift;
  }
}

#if defined(__x86_64__)
// The five-point bands built for processors with eight-lane vectors (HasEightLanes): the
// same operations on the same lanes, stored up to eight floats at a time. No fused
// multiply-add is allowed here, which would round differently.
__attribute__((target("avx2"))) void WriteFivePointBandPositionsEightLanes(SweepBuffers& buffers,
                                                                           const std::vector<glm::vec3>& path,
                                                                           glm::vec3* vertices,
                                                                           engine::PointExtremes& extremes) {
  WriteFivePointBandPositions<true>(buffers, path, vertices, extremes);
}

__attribute__((target("avx2"))) void WriteFivePointBandPatternEightLanes(const SweepBuffers& buffers, std::size_t first,
                                                                         std::size_t last, int firstVertex,
                                                                         int* triangles, glm::vec3* normals) {
  WriteBandPattern<kUnrolledSectionPoints>(buffers, first, last, firstVertex, triangles, normals);
}

// Whether the processor (and the system) runs eight-lane vector code, and the sweep may.
bool HasEightLanes() {
  static const bool eight = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return eight && MeshGeneratorLine2D::EightLanesAllowed();
}
#endif

}  // namespace

namespace {
std::atomic<bool> eightLanesAllowed{true};
}  // namespace

void MeshGeneratorLine2D::AllowEightLanes(bool allowed) { eightLanesAllowed.store(allowed, std::memory_order_relaxed); }

bool MeshGeneratorLine2D::EightLanesAllowed() { return eightLanesAllowed.load(std::memory_order_relaxed); }

std::size_t MeshGeneratorLine2D::VertexCount(std::size_t pathPoints, std::size_t sectionPoints) {
  if (pathPoints < 2) return 0;
  return 2 * sectionPoints + (sectionPoints >= 2 ? 4 * (sectionPoints - 1) * (pathPoints - 1) : 0);
}

std::size_t MeshGeneratorLine2D::TriangleIndexCount(std::size_t pathPoints, std::size_t sectionPoints) {
  if (pathPoints < 2) return 0;
  const std::size_t bands = sectionPoints >= 2 ? 6 * (sectionPoints - 1) * (pathPoints - 1) : 0;
  return 2 * MeshGeneratorSurface::TriangleIndexCount(sectionPoints) + bands;
}

std::size_t SweptMesh::KeptSegments(const engine::Mesh& mesh, const std::vector<SectionPoint>& section) const {
  static_assert(sizeof(SectionPoint) == 4 * sizeof(float), "sections are compared as their floats' bits");
  if (!Wrote(mesh) || mesh.Version() != m_version || section.size() != m_section.size()) return 0;
  // Bits, not values: 0 and -0 are equal but are written differently.
  if (!section.empty() && std::memcmp(section.data(), m_section.data(), section.size() * sizeof(SectionPoint)) != 0)
    return 0;
  return m_segments;
}

void SweptMesh::Record(const engine::Mesh& mesh, const std::vector<SectionPoint>& section, std::size_t segments) {
  m_meshId = mesh.InstanceId();
  m_version = mesh.Version();
  m_section.assign(section.begin(), section.end());
  m_segments = segments;
}

std::shared_ptr<engine::Mesh> MeshGeneratorLine2D::Generate(const std::vector<SectionPoint>& sectionPoints,
                                                            const std::vector<glm::vec3>& pointsPositions) {
  return Sweep(sectionPoints, pointsPositions, std::make_shared<engine::Mesh>(), nullptr);
}

std::shared_ptr<engine::Mesh> MeshGeneratorLine2D::Regenerate(const std::vector<SectionPoint>& sectionPoints,
                                                              const std::vector<glm::vec3>& pointsPositions,
                                                              std::shared_ptr<engine::Mesh> mesh) {
  return Sweep(sectionPoints, pointsPositions, std::move(mesh), nullptr);
}

std::shared_ptr<engine::Mesh> MeshGeneratorLine2D::Regenerate(const std::vector<SectionPoint>& sectionPoints,
                                                              const std::vector<glm::vec3>& pointsPositions,
                                                              std::shared_ptr<engine::Mesh> mesh, SweptMesh& last) {
  return Sweep(sectionPoints, pointsPositions, std::move(mesh), &last);
}

std::shared_ptr<engine::Mesh> MeshGeneratorLine2D::Sweep(const std::vector<SectionPoint>& sectionPoints,
                                                         const std::vector<glm::vec3>& pointsPositions,
                                                         std::shared_ptr<engine::Mesh> mesh, SweptMesh* last) {
  m_GeneratedMesh = std::move(mesh);
  m_VertexesIndexes.clear();
  const std::vector<glm::vec3>& path = pointsPositions;
  const std::size_t n = path.size();
  if (n < 2) throw std::out_of_range("a swept mesh needs a path of at least two points");
  const std::vector<SectionPoint>& section = sectionPoints;
  const std::size_t l = section.size();
  SweepBuffers& buffers = Buffers();
  if (l >= 2) PrepareBuffers(buffers, section);
  // The segments both this sweep and the last one over the mesh have keep their normals
  // and triangles; a longer last sweep leaves none to write.
  const std::size_t segments = n - 1;
  const std::size_t kept = last != nullptr ? last->KeptSegments(*m_GeneratedMesh, section) : 0;

  const glm::vec3 firstUp = SegmentUp(path[1] - path[0]);
  const glm::vec3 lastUp = SegmentUp(path[n - 1] - path[n - 2]);
  const glm::vec3 firstForward = Normalize(path[1] - path[0]);
  const glm::vec3 lastForward = Normalize(path[n - 1] - path[n - 2]);
  const std::size_t capIndices = MeshGeneratorSurface::TriangleIndexCount(l);
  const std::size_t endVertex = VertexCount(n, l) - l;
  const std::size_t endIndex = TriangleIndexCount(n, l) - capIndices;
  const auto write = [&](std::span<glm::vec3> vertices, std::span<int> triangles,
                         std::span<glm::vec3> normals) noexcept {
    MeshGeneratorSurface::Generate(section, path[0], kRight, firstUp, -firstForward, 0, true, vertices.first(l),
                                   triangles.first(capIndices), normals.first(l));
    // The caps are the sections at both ends, which the bands place too; without bands
    // the caps are all there is.
    engine::PointExtremes extremes;
    if (l >= 2) {
      const bool unrolled = l == kUnrolledSectionPoints;
      auto positions = unrolled ? WriteBandPositions<kUnrolledSectionPoints> : WriteBandPositions<0>;
      auto pattern = unrolled ? WriteBandPattern<kUnrolledSectionPoints> : WriteBandPattern<0>;
#if defined(__x86_64__)
      if (unrolled && HasEightLanes()) {
        positions = WriteFivePointBandPositionsEightLanes;
        pattern = WriteFivePointBandPatternEightLanes;
      }
#endif
      positions(buffers, path, vertices.data() + l, extremes);
      pattern(buffers, kept, segments, static_cast<int>(l), triangles.data() + capIndices, normals.data() + l);
    }
    MeshGeneratorSurface::Generate(section, path[n - 1], kRight, lastUp, lastForward, static_cast<int>(endVertex),
                                   false, vertices.subspan(endVertex, l), triangles.subspan(endIndex, capIndices),
                                   normals.subspan(endVertex, l));
    if (l < 2) extremes.Add(vertices.data(), vertices.size());
    return extremes.ToBounds();
  };
  m_GeneratedMesh->Regenerate(VertexCount(n, l), TriangleIndexCount(n, l), write);
  if (last != nullptr) last->Record(*m_GeneratedMesh, section, segments);
  return m_GeneratedMesh;
}
