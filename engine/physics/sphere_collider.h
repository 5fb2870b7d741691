#pragma once
// A sphere collider. A non-uniform scale stretches the radius by its largest factor.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  static void DescribeFields(FieldBuilder<SphereCollider>& f) {
    DescribeColliderFields(f);
    f.Add("radius", &SphereCollider::m_radius);
  }

  float Radius() const { return m_radius; }
  // Throws std::invalid_argument for a negative or non-finite radius.
  void SetRadius(float radius);

  ShapeDescription WorldShape(const glm::vec3& scale) const override;

 protected:
  std::string DimensionProblem() const override;

 private:
  float m_radius = 0.5f;
};

}  // namespace engine
