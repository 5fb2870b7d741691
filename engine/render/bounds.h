#pragma once
// An axis-aligned box given by its centre and half-size (extents).
#include <cstddef>
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  Bounds() = default;
  Bounds(const glm::vec3& boxCenter, const glm::vec3& size) : center(boxCenter), extents(size * 0.5f) {}
  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

  glm::vec3 Size() const { return extents * 2.0f; }
  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  void SetMinMax(const glm::vec3& min, const glm::vec3& max);

  // Grows the box to enclose a point or another box.
  void Encapsulate(const glm::vec3& point);
  void Encapsulate(const Bounds& other);
  bool Contains(const glm::vec3& point) const;

  // The axis-aligned box enclosing this box after an affine transform.
  Bounds Transformed(const glm::mat4& matrix) const;

  bool operator==(const Bounds&) const = default;
};

// The smallest and largest coordinates of points gathered a run at a time, so that a
// generator can follow the extremes of what it writes instead of walking it again.
// Runs are read as flat floats, twelve (four points) at a time; lane k of the running
// extremes holds component k % 3, and the lanes are folded only when asked.
class PointExtremes {
 public:
  void Add(const glm::vec3* points, std::size_t count);
  bool Empty() const { return m_empty; }
  // The box from the minimum to the maximum; the empty box when no point came.
  Bounds ToBounds() const;

 private:
  static constexpr std::size_t kLanes = 12;
  alignas(16) float m_low[kLanes]{};
  alignas(16) float m_high[kLanes]{};
  bool m_empty = true;
};

}  // namespace engine
