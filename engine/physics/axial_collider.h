#pragma once
// Base of the colliders that run along one axis of their object: a radius around the
// axis and a height along it. A non-uniform scale stretches the radius by the larger
// factor across the axis and the height by the factor along it.
#include "engine/physics/collider.h"

namespace engine {

class AxialCollider : public Collider {
 public:
  float Radius() const { return m_radius; }
  // Throws std::invalid_argument for a negative or non-finite radius.
  void SetRadius(float radius);
  float Height() const { return m_height; }
  // Throws std::invalid_argument for a negative or non-finite height.
  void SetHeight(float height);
  Axis Direction() const { return m_direction; }
  void SetDirection(Axis direction) {
    m_direction = direction;
    SettingsChanged();
  }

  ShapeDescription WorldShape(const glm::vec3& scale) const override;

 protected:
  explicit AxialCollider(ShapeDescription::Kind kind) : m_kind(kind) {}

  template <class T>
  static void DescribeAxialFields(FieldBuilder<T>& f) {
    DescribeColliderFields(f);
    f.Add("radius", &AxialCollider::m_radius)
        .Add("height", &AxialCollider::m_height)
        .Add("direction", &AxialCollider::m_direction);
  }
  std::string DimensionProblem() const override;

 private:
  ShapeDescription::Kind m_kind;
  float m_radius = 0.5f;
  float m_height = 2.0f;
  Axis m_direction = Axis::Y;
};

// A capsule: a cylinder with half-sphere ends; the height runs from end to end and is
// at least the diameter.
class CapsuleCollider final : public AxialCollider {
 public:
  CapsuleCollider() : AxialCollider(ShapeDescription::Kind::Capsule) {}
  static void DescribeFields(FieldBuilder<CapsuleCollider>& f) { DescribeAxialFields(f); }
};

// A cylinder with flat ends.
class CylinderCollider final : public AxialCollider {
 public:
  CylinderCollider() : AxialCollider(ShapeDescription::Kind::Cylinder) {}
  static void DescribeFields(FieldBuilder<CylinderCollider>& f) { DescribeAxialFields(f); }
};

}  // namespace engine
