#pragma once
// A polyline of points drawn as a band of constant width and colour. Points are in
// world space, or in the object's space when "useWorldSpace" is false.
// Scene fields: "positions", "width", "color", "useWorldSpace", "materials".
#include <vector>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  static void DescribeFields(FieldBuilder<LineRenderer>& f) {
    DescribeRendererFields(f);
    f.Add("positions", &LineRenderer::m_positions)
        .Add("width", &LineRenderer::m_width)
        .Add("color", &LineRenderer::m_color)
        .Add("useWorldSpace", &LineRenderer::m_useWorldSpace);
  }

  int PositionCount() const { return static_cast<int>(m_positions.size()); }
  // Grows with points at the origin or drops points from the end.
  // std::invalid_argument for a negative count.
  void SetPositionCount(int count);
  // Room for count points, so that a line growing up to them allocates nothing.
  // std::invalid_argument for a negative count.
  void ReservePositions(int count);
  // std::out_of_range unless 0 <= index < PositionCount().
  void SetPosition(int index, const glm::vec3& position);
  glm::vec3 GetPosition(int index) const;
  const std::vector<glm::vec3>& Positions() const { return m_positions; }
  void SetPositions(std::vector<glm::vec3> positions) { m_positions = std::move(positions); }

  float Width() const { return m_width; }
  void SetWidth(float width) { m_width = width; }
  Color GetColor() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  bool UseWorldSpace() const { return m_useWorldSpace; }
  void SetUseWorldSpace(bool useWorldSpace) { m_useWorldSpace = useWorldSpace; }

 protected:
  // The points' box grown by half the width on every side.
  std::optional<Bounds> LocalBounds() const override;
  bool LocalBoundsAreWorld() const override { return m_useWorldSpace; }

 private:
  void CheckIndex(int index) const;

  std::vector<glm::vec3> m_positions;
  float m_width = 0.1f;
  Color m_color = Color::White();
  bool m_useWorldSpace = true;
};

}  // namespace engine
