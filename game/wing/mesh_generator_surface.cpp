/*
 * Appends a flat cap to mesh arrays that the caller goes on filling, adding one normal per vertex
 * so that both lists stay aligned. The fan fills a convex outline; a concave one could get
 * triangles outside it.
 */
#include "game/wing/mesh_generator_surface.h"

void MeshGeneratorSurface::Generate(const std::vector<SectionPoint>& sectionPoints, const glm::vec3& centerPosition,
                                    const glm::vec3& rightVector, const glm::vec3& upVector,
                                    const glm::vec3& normalVector, int indexOffset, bool isClockwise,
                                    std::vector<glm::vec3>& allVerticesList, std::vector<int>& allTrianglesList,
                                    std::vector<glm::vec3>& allNormalsList) {
  for (const SectionPoint& point : sectionPoints) {
    allVerticesList.push_back(centerPosition + point.localPosition.x * rightVector + point.localPosition.y * upVector);
    allNormalsList.push_back(normalVector);
  }
  const int count = static_cast<int>(sectionPoints.size());
  const int o = indexOffset;
  // Five points give three triangles; fewer than three points add vertices but no triangle.
  for (int t = 0; t + 2 < count; ++t) {
    // Swapping the last two indices reverses the facing: 0, 2, 1 instead of 0, 1, 2.
    if (isClockwise) {
      allTrianglesList.insert(allTrianglesList.end(), {o, o + t + 2, o + t + 1});
    } else {
      allTrianglesList.insert(allTrianglesList.end(), {o, o + t + 1, o + t + 2});
    }
  }
}
