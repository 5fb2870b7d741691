#pragma once
// Flat end caps for swept meshes: a triangle fan over a cross-section.
#include <glm/glm.hpp>
#include <vector>

#include "game/wing/section_point.h"

class MeshGeneratorSurface {
 public:
  MeshGeneratorSurface() = delete;

  // Appends one cap: the section placed at centerPosition in the (rightVector, upVector)
  // frame, every vertex with normalVector, and a fan pivoting on the first point
  // (clockwise or counter-clockwise by isClockwise). indexOffset is the vertex count of
  // allVerticesList before the call.
  static void Generate(const std::vector<SectionPoint>& sectionPoints, const glm::vec3& centerPosition,
                       const glm::vec3& rightVector, const glm::vec3& upVector, const glm::vec3& normalVector,
                       int indexOffset, bool isClockwise, std::vector<glm::vec3>& allVerticesList,
                       std::vector<int>& allTrianglesList, std::vector<glm::vec3>& allNormalsList);
};
