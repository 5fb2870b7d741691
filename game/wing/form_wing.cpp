#include "game/wing/form_wing.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/world.h"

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
  std::shared_ptr<engine::Mesh> mesh = wingMeshFilter.UnsharedOwnMesh();
  if (!mesh && !m_readyMeshes.empty()) {
    mesh = std::move(m_readyMeshes.back());
    m_readyMeshes.pop_back();
    engine::World::NumberNow(*mesh);
  }
  if (!mesh) mesh = std::make_shared<engine::Mesh>();
  SweptMesh& last = SweepOver(*mesh);
  MeshGeneratorLine2D generator;
  wingMeshFilter.SetMesh(generator.Regenerate(WingSection(), drawingLinePoints, std::move(mesh), last));
}

SweptMesh& FormWing::SweepOver(const engine::Mesh& mesh) {
  for (SweptMesh& sweep : m_sweeps)
    if (sweep.Wrote(mesh)) return sweep;
  // More meshes than records take them in turn, each then written whole.
  SweptMesh& next = m_sweeps[m_nextSweep];
  m_nextSweep = (m_nextSweep + 1) % m_sweeps.size();
  return next;
}

void FormWing::ReserveMeshes(std::size_t count, std::size_t maxPoints) {
  if (maxPoints < 2) return;
  std::vector<glm::vec3> longest(maxPoints);
  for (std::size_t i = 0; i < maxPoints; ++i) longest[i] = {static_cast<float>(i), 0.0f, 0.0f};
  for (SweptMesh& sweep : m_sweeps) sweep.Reserve(WingSection().size());
  MeshGeneratorLine2D generator;
  while (m_readyMeshes.size() < count)
    m_readyMeshes.push_back(
        generator.Regenerate(WingSection(), longest, engine::World::MakeUnnumbered<engine::Mesh>()));
}
