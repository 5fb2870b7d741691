#pragma once
// The shape of one collider in world units: what the physics world builds for the
// collider's own dimensions times its object's scale.
#include <glm/glm.hpp>

#include "engine/core/fields.h"

namespace engine {

// The axis a capsule or cylinder runs along, in its object's space.
enum class Axis { X, Y, Z };

template <>
struct EnumNames<Axis> {
  static constexpr const char* kNames[] = {"X", "Y", "Z"};
};

struct ShapeDescription {
  enum class Kind { Box, Sphere, Capsule, Cylinder };
  Kind kind = Kind::Box;
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule, cylinder
  float height = 1.0f;          // capsule (end to end), cylinder
  Axis axis = Axis::Y;          // capsule, cylinder

  bool operator==(const ShapeDescription&) const = default;
};

}  // namespace engine
