/*
 * Edits the line's points behind count and index checks that throw before anything changes, and
 * computes the box that encloses the drawn band.
 */
#include "engine/render/line_renderer.h"

#include <stdexcept>
#include <string>

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) throw std::invalid_argument("line point count " + std::to_string(count) + " is negative");
  m_positions.resize(static_cast<std::size_t>(count), glm::vec3(0.0f));
}

void LineRenderer::ReservePositions(int count) {
  if (count < 0) throw std::invalid_argument("line point room " + std::to_string(count) + " is negative");
  m_positions.reserve(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  // Checked before the cast, which would turn -1 into a huge index.
  CheckIndex(index);
  m_positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  CheckIndex(index);
  return m_positions[static_cast<std::size_t>(index)];
}

void LineRenderer::CheckIndex(int index) const {
  if (index < 0 || index >= PositionCount())
    throw std::out_of_range("line point " + std::to_string(index) + " is outside the " +
                            std::to_string(PositionCount()) + " points");
}

std::optional<Bounds> LineRenderer::LocalBounds() const {
  if (m_positions.empty()) return std::nullopt;
  // Starts at the first point, not at the origin, which need not lie near the line.
  Bounds bounds(m_positions.front(), glm::vec3(0.0f));
  for (const glm::vec3& p : m_positions) bounds.Encapsulate(p);
  // Extents are half-sizes, so a width of 0.1 adds 0.05 on each side.
  bounds.extents += glm::vec3(m_width * 0.5f);
  return bounds;
}

}  // namespace engine
