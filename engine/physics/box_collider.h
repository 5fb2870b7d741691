#pragma once
// A box collider: a box of the given size (edge lengths in the object's space).
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  static void DescribeFields(FieldBuilder<BoxCollider>& f) {
    DescribeColliderFields(f);
    f.Add("size", &BoxCollider::m_size);
  }

  glm::vec3 Size() const { return m_size; }
  // Throws std::invalid_argument for a negative or non-finite size.
  void SetSize(const glm::vec3& size);

  ShapeDescription WorldShape(const glm::vec3& scale) const override;

 protected:
  std::string DimensionProblem() const override;

 private:
  glm::vec3 m_size{1.0f};
};

}  // namespace engine
