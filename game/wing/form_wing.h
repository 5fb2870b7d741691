#pragma once
// Turns a finished stroke into the mesh of one wing: the stroke is rescaled relative
// to its first point (7 pixels across or 20 pixels up make one unit) and the wing's
// rectangular cross-section is swept along it.
#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh_filter.h"
#include "game/wing/mesh_generator_line_2d.h"
#include "game/wing/section_point.h"

class FormWing : public engine::Component {
 public:
  // Rewrites drawingLinePoints in place into wing space and gives wingMeshFilter a new
  // mesh. std::out_of_range for an empty list (nothing changes) and, from the sweep,
  // for a single point (the filter keeps its old mesh).
  void MeshDrillsGenerate(std::vector<glm::vec3>& drawingLinePoints, engine::MeshFilter& wingMeshFilter);
  // Builds, before the first stroke, count meshes with room for strokes of up to
  // maxPoints points: a filter whose mesh is not its own takes one of them at its first
  // stroke instead of a new mesh (numbered then, as a new one would be), so that
  // strokes in flight allocate nothing.
  void ReserveMeshes(std::size_t count, std::size_t maxPoints);

  // The five-point closed outline, 2 units thick and 13 units deep (made once).
  static const std::vector<SectionPoint>& WingSection();

 private:
  // The record of the sweep over `mesh`, or the one to take for it.
  SweptMesh& SweepOver(const engine::Mesh& mesh);

  // The last sweep over each wing's mesh (a right and a left one), so that a later stroke
  // over the same mesh writes only what differs.
  std::array<SweptMesh, 2> m_sweeps;
  std::size_t m_nextSweep = 0;
  std::vector<std::shared_ptr<engine::Mesh>> m_readyMeshes;  // from ReserveMeshes, not yet numbered
};
