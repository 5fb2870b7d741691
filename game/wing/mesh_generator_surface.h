#pragma once
// Flat end caps for swept meshes: a triangle fan over a cross-section.
#include <cstddef>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "game/wing/section_point.h"

class MeshGeneratorSurface {
 public:
  MeshGeneratorSurface() = delete;

  // Writes one cap: the section placed at centerPosition in the (rightVector, upVector)
  // frame into vertices, normalVector into normals (both one element per section point),
  // and into triangles (TriangleIndexCount elements) a fan pivoting on the first point,
  // clockwise or counter-clockwise by isClockwise. indexOffset is the mesh index of
  // vertices' first element.
  static void Generate(const std::vector<SectionPoint>& sectionPoints, const glm::vec3& centerPosition,
                       const glm::vec3& rightVector, const glm::vec3& upVector, const glm::vec3& normalVector,
                       int indexOffset, bool isClockwise, std::span<glm::vec3> vertices, std::span<int> triangles,
                       std::span<glm::vec3> normals);

  // The fan's indices for an L-point section: none below three points.
  static std::size_t TriangleIndexCount(std::size_t sectionPoints) {
    return sectionPoints >= 3 ? 3 * (sectionPoints - 2) : 0;
  }
};
