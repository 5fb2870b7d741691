/*
 * Stores boxes as centre and half-sizes, going through the corners to grow them, and reduces point
 * arrays to boxes with PointExtremes. Add folds points into lanes of running minima and maxima,
 * where lane k belongs to axis k % 3, and may be called repeatedly. ToBounds then merges the lanes
 * into one value per axis.
 */
#include "engine/render/bounds.h"

#include <algorithm>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
  Bounds bounds;
  bounds.SetMinMax(min, max);
  return bounds;
}

void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max) {
  // Corners (0, 0, 0) and (4, 2, 2) give centre (2, 1, 1) and extents (2, 1, 1).
  center = (min + max) * 0.5f;
  extents = (max - min) * 0.5f;
}

// The existing box always counts, so begin with one that already lies around real content.
void Bounds::Encapsulate(const glm::vec3& point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) { SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max())); }

bool Bounds::Contains(const glm::vec3& point) const {
  return glm::all(glm::lessThanEqual(Min(), point)) && glm::all(glm::lessThanEqual(point, Max()));
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
  // The image of a box under a linear map has half-sizes |M| * extents.
  const glm::mat3 linear(matrix);
  glm::mat3 absolute;
  // Without the absolute values, terms could cancel: a 45 degree turn about z takes extents (1, 1,
  // 1) to about (1.41, 1.41, 1), not to a zero width.
  for (int column = 0; column < 3; ++column) absolute[column] = glm::abs(linear[column]);
  Bounds result;
  result.center = glm::vec3(matrix * glm::vec4(center, 1.0f));
  result.extents = absolute * extents;
  return result;
}

void PointExtremes::Add(const glm::vec3* points, std::size_t count) {
  // The points are read as one flat run of floats, which padding would upset.
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
  static_assert(kLanes % 3 == 0);
  if (count == 0) return;
  if (m_empty) {
    // Seeding every lane from the first point keeps lanes that receive no later value harmless.
    for (std::size_t k = 0; k < kLanes; ++k) m_low[k] = m_high[k] = (&points->x)[k % 3];
    m_empty = false;
  }
  const float* f = &points->x;
  const std::size_t floats = 3 * count;
  std::size_t i = 0;
#if defined(__SSE__)
  // These loads need m_low and m_high aligned to 16 bytes; the points are read unaligned.
  __m128 low0 = _mm_load_ps(m_low), low1 = _mm_load_ps(m_low + 4), low2 = _mm_load_ps(m_low + 8);
  __m128 high0 = _mm_load_ps(m_high), high1 = _mm_load_ps(m_high + 4), high2 = _mm_load_ps(m_high + 8);
  // Five points are 15 floats: one block of 12 here, then 3 left for the tail.
  for (; i + kLanes <= floats; i += kLanes) {
    const __m128 a = _mm_loadu_ps(f + i), b = _mm_loadu_ps(f + i + 4), c = _mm_loadu_ps(f + i + 8);
    low0 = _mm_min_ps(low0, a);
    low1 = _mm_min_ps(low1, b);
    low2 = _mm_min_ps(low2, c);
    high0 = _mm_max_ps(high0, a);
    high1 = _mm_max_ps(high1, b);
    high2 = _mm_max_ps(high2, c);
  }
  _mm_store_ps(m_low, low0);
  _mm_store_ps(m_low + 4, low1);
  _mm_store_ps(m_low + 8, low2);
  _mm_store_ps(m_high, high0);
  _mm_store_ps(m_high + 4, high1);
  _mm_store_ps(m_high + 8, high2);
#endif
  // The tail (or, without a vector unit, every block) lands in the same lanes.
  for (; i < floats; i += kLanes) {
    for (std::size_t lane = 0; lane < kLanes && i + lane < floats; ++lane) {
      m_low[lane] = std::min(m_low[lane], f[i + lane]);
      m_high[lane] = std::max(m_high[lane], f[i + lane]);
    }
  }
}

Bounds PointExtremes::ToBounds() const {
  if (m_empty) return Bounds();
  glm::vec3 min(m_low[0], m_low[1], m_low[2]);
  glm::vec3 max(m_high[0], m_high[1], m_high[2]);
  // Lanes 3, 6 and 9 hold further x values, 4, 7 and 10 y, 5, 8 and 11 z.
  for (std::size_t k = 3; k < kLanes; ++k) {
    const int axis = static_cast<int>(k % 3);
    min[axis] = std::min(min[axis], m_low[k]);
    max[axis] = std::max(max[axis], m_high[k]);
  }
  return Bounds::FromMinMax(min, max);
}

}  // namespace engine
