#pragma once
// Base of every behaviour attached to a scene object, with the lifecycle callbacks
// the engine drives (see Engine::Frame for their order).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct TypeInfo;

class Component : public Object, public std::enable_shared_from_this<Component> {
 public:
  Component() = default;

  SceneObject& Owner() const;
  Transform& GetTransform() const;
  Ref<SceneObject> OwnerRef() const;

  // The enabled flag of the component itself; callbacks also need an active object.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabledState_; }

  template <class T>
  Ref<T> GetComponent() const;

  // A handle to this component.
  template <class T = Component>
  Ref<T> Self() {
    return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
  }

  // Brings back a per-frame callback stopped by StopUpdates: the world visits the
  // component again at its place in creation order, from the current frame's per-frame
  // phase on when that phase has not passed it yet. Components start with it running.
  void ResumeUpdates();

  // Starts a routine hosted by this component; its first step runs at once.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  // The registered type of the run-time class, or nullptr when it is not registered.
  const TypeInfo* Type() const;
  std::string DebugName() const override;

  // Named operations that other parts of the engine (animation events, messages)
  // call by name. Returns false when this component has no such operation.
  virtual bool HandleMessage(const std::string& name);

 protected:
  // Called once the scene file that holds this component has been read, before the
  // scene replaces the current one and before any other callback: loads what the
  // component will need, so that unusable data (DataError) is a load error of the scene.
  virtual void Preload() {}
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  // The default per-frame, fixed-step and late callbacks have no work: the first call of
  // one tells the world, which then visits this component no more in that phase.
  virtual void OnUpdate() { idlePhases_ |= UPDATE_PHASE; }
  // A component whose per-frame callback has nothing to do until something it is told
  // of happens stops it (see ResumeUpdates).
  void StopUpdates() { stoppedPhases_ |= UPDATE_PHASE; }
  virtual void OnFixedUpdate() { idlePhases_ |= FIXED_UPDATE_PHASE; }
  virtual void OnLateUpdate() { idlePhases_ |= LATE_UPDATE_PHASE; }
  virtual void OnDestroy() {}
  // Called on the components of a copy built ahead of use (World::StockCopies), which
  // is not live: makes ready what the component builds once it is, so that taking the
  // copy later allocates nothing for it.
  virtual void OnStocked() {}
  virtual void OnTriggerEnter(Collider& other);
  virtual void OnTriggerLeave(Collider& other);

 private:
  friend class World;
  friend class SceneObject;
  friend class SceneManager;
  friend class TriggerDispatch;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;       // OnCreate has run
  bool enabledState_ = false;  // OnEnable has run without a matching OnDisable
  bool started_ = false;       // OnStart has run
  bool startQueued_ = false;
  static constexpr std::uint8_t UPDATE_PHASE = 1, FIXED_UPDATE_PHASE = 2, LATE_UPDATE_PHASE = 4;
  std::uint8_t idlePhases_ = 0;     // phases whose default callback ran
  std::uint8_t stoppedPhases_ = 0;  // phases whose callback it stopped
  std::uint8_t parkedPhases_ = 0;   // phases whose list let go of it while disabled or stopped
  std::uint64_t serial_ = 0;        // creation order, which the phase lists keep
};

}  // namespace engine

#include "engine/core/scene_object.h"

namespace engine {
template <class T>
Ref<T> Component::GetComponent() const {
  return Owner().GetComponent<T>();
}
}  // namespace engine
