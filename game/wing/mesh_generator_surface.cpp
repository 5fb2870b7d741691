/*
 * Fills caller-sized spans with one flat cap, first a position and normal per section point, then
 * fan indices shifted to the cap's place in the mesh.
 */
#include "game/wing/mesh_generator_surface.h"

void MeshGeneratorSurface::Generate(const std::vector<SectionPoint>& sectionPoints, const glm::vec3& centerPosition,
                                    const glm::vec3& rightVector, const glm::vec3& upVector,
                                    const glm::vec3& normalVector, int indexOffset, bool isClockwise,
                                    std::span<glm::vec3> vertices, std::span<int> triangles,
                                    std::span<glm::vec3> normals) {
  for (std::size_t j = 0; j < sectionPoints.size(); ++j) {
    const glm::vec2 local = sectionPoints[j].localPosition;
    vertices[j] = centerPosition + local.x * rightVector + local.y * upVector;
    normals[j] = normalVector;
  }
  const int o = indexOffset;
  // Zero below three points, so an empty triangles span is then never indexed.
  const std::size_t fans = TriangleIndexCount(sectionPoints.size()) / 3;
  for (std::size_t f = 0; f < fans; ++f) {
    const int t = static_cast<int>(f);
    int* out = &triangles[3 * f];
    // Four points at offset 10 give (10, 11, 12), (10, 12, 13); clockwise swaps each triangle's
    // last two.
    out[0] = o;
    out[1] = isClockwise ? o + t + 2 : o + t + 1;
    out[2] = isClockwise ? o + t + 1 : o + t + 2;
  }
}
