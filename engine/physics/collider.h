#pragma once
// Base of the collision volumes on scene objects: a shape placed at a centre in the
// object's space that follows the object's position, rotation and scale each fixed
// step, either solid or a trigger. The object's tag is the collider's tag.
//
// A collider belongs to a body when its own object carries a Rigidbody; otherwise it
// is static (it still follows its transform). Trigger pairs need a body on at least
// one side: a static trigger meets kinematic and dynamic bodies, never other static
// colliders.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/physics/shape_description.h"
#include "engine/render/bounds.h"

namespace engine {

class ColliderProxy;
class Rigidbody;

class Collider : public Component {
 public:
  glm::vec3 Center() const { return m_center; }
  // Throws std::invalid_argument for a value that is not finite.
  void SetCenter(const glm::vec3& center);
  bool IsTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool isTrigger) {
    m_isTrigger = isTrigger;
    SettingsChanged();
  }

  const std::string& Tag() const { return Owner().Tag(); }
  // Exact, case-sensitive comparison with the object's tag.
  bool CompareTag(std::string_view tag) const { return Owner().CompareTag(tag); }
  // The Rigidbody of this collider's object, or empty.
  Ref<Rigidbody> AttachedRigidbody() const;

  // True while the physics world holds this collider (enabled, on an active object,
  // with usable data).
  bool IsSimulated() const { return m_proxy != nullptr; }

  // The shape in world units for the object's scale (absolute values).
  virtual ShapeDescription WorldShape(const glm::vec3& scale) const = 0;
  // Rises whenever a setter changes the centre, the trigger flag or a dimension, so that
  // what was built from the settings holds while it stays the same.
  std::uint64_t SettingsVersion() const { return m_settingsVersion; }
  // Rises whenever any collider's settings change.
  static std::uint64_t SettingsChanges() { return s_settingsChanges; }
  // The world axis-aligned box around the shape as its object is placed now.
  Bounds WorldBounds() const;

 protected:
  template <class T>
  static void DescribeColliderFields(FieldBuilder<T>& f) {
    f.Add("center", &Collider::m_center).Add("isTrigger", &Collider::m_isTrigger);
  }
  // Empty when the collider's own dimensions are usable, else what is wrong with them.
  virtual std::string DimensionProblem() const = 0;
  // Every setter of a setting WorldShape, Center or IsTrigger reads calls this.
  void SettingsChanged() {
    ++m_settingsVersion;
    ++s_settingsChanges;
  }

  Collider();
  ~Collider() override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStocked() override;

  glm::vec3 m_center{0.0f};
  bool m_isTrigger = false;

 private:
  friend class PhysicsSystem;
  ColliderProxy* m_proxy = nullptr;        // owned by the physics system while simulated
  std::unique_ptr<ColliderProxy> m_ready;  // made ahead of use, until the physics system takes it
  bool m_unusable = false;                 // the scene data was rejected at creation
  std::uint64_t m_settingsVersion = 0;
  static inline std::uint64_t s_settingsChanges = 0;
};

}  // namespace engine
