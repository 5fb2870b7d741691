#pragma once
// Helpers for the physics tests: one fixed step per frame of 0.02 s, object builders
// and a component that records the trigger notifications its object receives.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/axial_collider.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/engine_fixture.h"

namespace physics_testing {

struct TriggerRecord {
  std::string kind;  // "enter" or "leave"
  std::string other;
  long frame;
  bool operator==(const TriggerRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TriggerRecord& r) {
  return out << r.kind << " " << r.other << " @" << r.frame;
}

// Records every notification with the other collider's object name and the frame.
// An optional reaction runs after recording.
class TriggerLog : public engine::Component {
 public:
  std::vector<TriggerRecord> records;
  std::function<void(engine::Collider& other, bool enter)> reaction;

 protected:
  void OnTriggerEnter(engine::Collider& other) override { Note(other, true); }
  void OnTriggerLeave(engine::Collider& other) override { Note(other, false); }

 private:
  void Note(engine::Collider& other, bool enter) {
    records.push_back({enter ? "enter" : "leave", other.Owner().Name(), engine::Time::FrameCount()});
    if (reaction) reaction(other, enter);
  }
};

class PhysicsTest : public testing_support::EngineTest {
 protected:
  static constexpr double STEP = 0.02;

  engine::World& World() { return engine_->GetWorld(); }
  engine::PhysicsSystem& Physics() { return engine_->Physics(); }
  // Frames of exactly one fixed step each: frame f runs the (f + 1)-th step.
  void Steps(int count) { RunFrames(count, STEP); }

  engine::Ref<engine::SceneObject> Object(const std::string& name, const glm::vec3& position,
                                          const std::string& tag = "") {
    auto object = World().CreateObject(name);
    object->GetTransform().SetPosition(position);
    object->SetTag(tag);
    return object;
  }
  engine::Ref<engine::SceneObject> BoxTrigger(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                              const std::string& tag = "") {
    auto object = Object(name, position, tag);
    auto box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return object;
  }
  // A dynamic body without gravity, gliding at velocity.
  engine::Ref<engine::Rigidbody> Glider(engine::SceneObject& object, const glm::vec3& velocity) {
    auto body = object.AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(velocity);
    return body;
  }
  engine::Ref<engine::Rigidbody> Kinematic(engine::SceneObject& object) {
    auto body = object.AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    return body;
  }
  engine::Ref<engine::SceneObject> Probe(const std::string& name, const glm::vec3& position, float radius = 0.05f) {
    auto object = Object(name, position);
    object->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    Kinematic(*object);
    return object;
  }
  engine::Ref<TriggerLog> Listen(engine::SceneObject& object) { return object.AddComponent<TriggerLog>(); }
};

}  // namespace physics_testing
