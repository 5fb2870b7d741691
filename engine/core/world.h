#pragma once
// The object world: every live scene object and component, their lifecycle
// callbacks, destruction and the routines they host.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {

class Transform;

// The objects of one loaded scene (or of the survivors' scene), in creation order.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  const std::vector<std::shared_ptr<SceneObject>>& Objects() const { return objects_; }
  std::vector<Ref<SceneObject>> RootObjects() const;

 private:
  friend class World;
  std::string name_;
  int buildIndex_;
  std::vector<std::shared_ptr<SceneObject>> objects_;
};

class World {
 public:
  World();
  ~World();
  static World& Get();

  // A new empty live object in the active scene, under parent when given.
  Ref<SceneObject> CreateObject(const std::string& name, Transform* parent = nullptr);
  // A copy of original and its descendants with fresh components holding the original's
  // field values; references inside the copied tree point into the copy.
  Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent = nullptr);
  Ref<SceneObject> Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent = nullptr);
  // Builds copies of original ahead of use, up to count kept ready, so that the
  // Instantiate calls that take them later allocate nothing for the copy itself: the
  // copies hold original's field values as they are now (for prototypes, which stay as
  // loaded), take their instance ids when taken, and make room in the world's lists for
  // themselves. They last until the active scene is replaced; once they run out,
  // Instantiate builds copies as it always does.
  void StockCopies(const SceneObject& original, std::size_t count);
  // The copies of original kept ready.
  std::size_t StockedCopies(const SceneObject& original) const;
  // An object of type T made ahead of use (an asset kept ready), without an instance id
  // until NumberNow gives it the next one: numbered when taken, it is numbered as if it
  // had been made then. std::logic_error when making it made other objects.
  template <class T>
  static std::shared_ptr<T> MakeUnnumbered() {
    const Object::DeferredIds deferred;
    auto made = std::make_shared<T>();
    if (deferred.Made() != 1) throw std::logic_error("an object made ahead of use made objects of its own");
    return made;
  }
  // Gives an object made by MakeUnnumbered its instance id; nothing for one that has one.
  static void NumberNow(Object& object) {
    if (object.InstanceId() == 0) object.TakeInstanceId();
  }

  // Deferred destruction at the end of the frame. Outside a frame (start-up, tests) it
  // happens at once, or, when asked from the creation callbacks of a scene load or
  // copy, as soon as those callbacks are done, so that the target never starts.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);
  // Moves a root object (and its tree) into the survivors' scene.
  void SurviveSceneLoads(SceneObject& object);

  Scene* ActiveScene() { return active_.get(); }
  Scene& SurvivorScene() { return *survivors_; }
  // The first live, active object with this name, or empty.
  Ref<SceneObject> Find(const std::string& name) const;
  template <class T>
  Ref<T> FindObjectOfType() const {
    for (const Scene* scene : {active_.get(), survivors_.get()})
      if (scene)
        for (const auto& object : scene->Objects())
          if (object->ActiveInHierarchy())
            if (auto found = object->GetComponent<T>()) return found;
    return nullptr;
  }

  // Routines.
  RoutineHandle StartRoutine(Component& host, Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopRoutines(const Component& host);
  std::size_t RunningRoutineCount() const;

  // Frame phases, run by Engine::Frame.
  void RunStarts() {
    if (!startQueue_.empty()) WorkOffStarts();
  }
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void ResumeRoutines();
  void EndFrame();
  bool InFrame() const { return inFrame_; }
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }

  // Scene management, for the scene manager and loader.
  // Destroys every object of the active scene and starts an empty one.
  void ReplaceActiveScene(const std::string& name, int buildIndex);
  // Builds objects off-line (not live) so that loaders can fill them before any callback.
  std::shared_ptr<SceneObject> NewObject(const std::string& name);
  // Makes objects built by NewObject live in the given scene and runs their creation
  // callbacks in order.
  void Activate(const std::vector<std::shared_ptr<SceneObject>>& objects, Scene& scene);
  // Runs the destruction that was deferred, until none is left.
  void RunDeferredDestruction();

  // Notifications from objects and transforms.
  void HierarchyChanged(SceneObject& object);
  void ActiveChanged(SceneObject& object);
  void ComponentAttached(SceneObject& object, Component& component);
  void EnabledChanged(Component& component);
  void UpdatesResumed(Component& component);

 private:
  struct RoutineEntry;
  // A copy of an object tree built off-line, the root first; its components are filled
  // from the original's fields.
  using TreeCopy = std::vector<std::shared_ptr<SceneObject>>;
  struct Stock {
    const SceneObject* original;
    std::uint64_t originalId;
    std::vector<TreeCopy> copies;
  };
  void ActivateObjects(const std::vector<std::shared_ptr<SceneObject>>& objects, Scene& scene);
  Ref<SceneObject> InstantiateTree(const SceneObject& original, Transform* parent, const glm::vec3* position,
                                   const glm::quat* rotation);
  TreeCopy CopyTree(const SceneObject& original);
  // A stocked copy of original, with its instance ids now taken; empty when none is left.
  TreeCopy TakeStocked(const SceneObject& original);
  // The components a phase visits, in creation order: every created one at first, less
  // those whose default callback for the phase has run and, until they are enabled
  // again, those found disabled. While the phase runs, cursor is the member being
  // visited and end the first one it will not visit.
  struct PhaseList {
    std::vector<Component*> members;
    std::uint8_t phase;
    bool running = false;
    std::size_t cursor = 0;
    std::size_t end = 0;
  };
  template <void (Component::*Callback)()>
  void RunPhase(PhaseList& list, const char* name);
  // The first-frame calls of the components queued for them.
  void WorkOffStarts();
  // Puts a component enabled again (or whose stopped updates resume) back into the
  // phase lists that let go of it, at its place in creation order.
  void ReturnToPhases(Component& component);
  void SyncComponent(Component& component);
  void SyncTree(SceneObject& object);
  static bool ActiveUnderParent(const SceneObject& object);
  void UpdateActiveInHierarchy(SceneObject& object);
  void DestroyTree(SceneObject& object);
  void DestroyComponentNow(Component& component);
  // Disables, notifies and marks a component destroyed; its owner keeps it for now.
  void EndComponent(Component& component);
  void RemoveFromScene(SceneObject& object);
  // Moves root and its descendants into target, which decides whether they survive loads.
  void MoveTreeToScene(SceneObject& root, Scene& target);
  // Resumes a routine once, logs its exception, and finishes it when it is done.
  void StepRoutine(RoutineEntry& entry);
  static void FinishRoutine(RoutineEntry& entry);
  // Takes the finished routines out of the list, keeping their entries for reuse.
  void DropFinishedRoutines();
  bool DestroysAtOnce() const { return !inFrame_ && activationDepth_ == 0; }

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> survivors_;
  std::vector<std::unique_ptr<Scene>> endedScenes_;  // freed between frames
  PhaseList updaters_{{}, Component::UPDATE_PHASE};
  PhaseList fixedUpdaters_{{}, Component::FIXED_UPDATE_PHASE};
  PhaseList lateUpdaters_{{}, Component::LATE_UPDATE_PHASE};
  std::vector<Component*> startQueue_;
  std::vector<Component*> starting_;  // the queue being worked off
  std::vector<Ref<SceneObject>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  std::vector<std::shared_ptr<Object>> graveyard_;   // freed between frames
  std::vector<std::shared_ptr<Object>> freeing_;     // the graveyard being freed
  std::vector<Ref<SceneObject>> destroyingObjects_;  // pending destructions being carried out
  std::vector<Ref<Component>> destroyingComponents_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;  // entries of ended routines, reused
  std::vector<Stock> stocks_;                                 // copies built ahead of use, for the active scene
  // Copies of the lists a tree walk visits, stacked: each call of SyncTree or DestroyTree
  // works on its own slice above its caller's and drops it on return, so that walks nest
  // and moving or destroying objects in play allocates nothing once the buffers have grown.
  std::vector<std::shared_ptr<Component>> treeComponents_;
  std::vector<Transform*> treeChildren_;
  std::uint64_t nextRoutineId_ = 1;
  std::uint64_t nextComponentSerial_ = 1;
  int activationDepth_ = 0;  // Activate calls under way
  bool inFrame_ = false;
  bool behavioursDirty_ = false;
  bool destroyingDeferred_ = false;  // RunDeferredDestruction under way
};

// Shorthands for code above the engine.
Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);
Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Transform* parent = nullptr);
void Destroy(const Ref<SceneObject>& object);
void Destroy(const Ref<Component>& component);
void DestroyImmediate(const Ref<SceneObject>& object);

}  // namespace engine
