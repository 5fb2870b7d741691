#include "game/wing/form_wing.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "game/wing/mesh_generator_line_2d.h"

const std::vector<SectionPoint>& FormWing::WingSection() {
  static const std::vector<SectionPoint> section = [] {
    const glm::vec2 normal = glm::normalize(glm::vec2(0.0f, 1.0f));
    return std::vector<SectionPoint>{
        {{0.0f, 0.0f}, normal},  {{0.0f, -13.0f}, normal}, {{-2.0f, -13.0f}, normal},
        {{-2.0f, 0.0f}, normal}, {{0.0f, 0.0f}, normal},
    };
  }();
  return section;
}

void FormWing::MeshDrillsGenerate(std::vector<glm::vec3>& drawingLinePoints, engine::MeshFilter& wingMeshFilter) {
  if (drawingLinePoints.empty()) throw std::out_of_range("a wing needs at least one stroke point");
  const float x0 = drawingLinePoints.front().x;
  const float y0 = drawingLinePoints.front().y;
  for (glm::vec3& point : drawingLinePoints) point = {(point.x - x0) / 7.0f, (point.y - y0) / 20.0f, 0.0f};
  // A mesh only this filter holds is rebuilt in its own storage, so that a stroke allocates
  // nothing; one that anything else still holds stays as it is, and the filter gets a new one.
  MeshGeneratorLine2D generator;
  std::shared_ptr<engine::Mesh> reusable = wingMeshFilter.UnsharedOwnMesh();
  wingMeshFilter.SetMesh(reusable ? generator.Regenerate(WingSection(), drawingLinePoints, std::move(reusable))
                                  : generator.Generate(WingSection(), drawingLinePoints));
}
