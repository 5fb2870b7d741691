#include "engine/render/bounds.h"

namespace engine {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
  Bounds bounds;
  bounds.SetMinMax(min, max);
  return bounds;
}

void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max) {
  center = (min + max) * 0.5f;
  extents = (max - min) * 0.5f;
}

void Bounds::Encapsulate(const glm::vec3& point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const glm::vec3& point) const {
  return glm::all(glm::lessThanEqual(Min(), point)) && glm::all(glm::lessThanEqual(point, Max()));
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
  // The image of a box under a linear map has half-sizes |M| * extents.
  const glm::mat3 linear(matrix);
  glm::mat3 absolute;
  for (int column = 0; column < 3; ++column) absolute[column] = glm::abs(linear[column]);
  Bounds result;
  result.center = glm::vec3(matrix * glm::vec4(center, 1.0f));
  result.extents = absolute * extents;
  return result;
}

}  // namespace engine
