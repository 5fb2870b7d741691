#include "engine/core/world.h"

#include <algorithm>
#include <exception>
#include <map>
#include <stdexcept>

#include "engine/core/asset.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template_ref.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/types.h"

namespace engine {

// A hosted routine. The entry owns the coroutine behind handle but has no destructor for it, so
// FinishRoutine or ~World destroys it explicitly. An entry may outlive its coroutine: it stays in
// routines_, marked finished, until the next clean-up.
struct World::RoutineEntry {
  std::uint64_t id = 0;
  Component* host = nullptr;
  Routine::Handle handle;
  bool running = false;
  bool finished = false;
};

namespace {

// Room the lists that destruction and tree walks fill in play get at once, so that the
// first objects destroyed or moved during a flight do not grow them.
constexpr std::size_t kPlayListRoom = 64;

// A copy of a list stacked on top of a reused buffer for the length of a tree walk
// step: nested steps stack theirs above it, and each drops its own when it ends.
template <class T>
class StackedCopy {
 public:
  template <class List>
  StackedCopy(std::vector<T>& stack, const List& list) : stack_(stack), first_(stack.size()) {
    stack_.insert(stack_.end(), list.begin(), list.end());
    size_ = stack_.size() - first_;
  }
  StackedCopy(const StackedCopy&) = delete;
  StackedCopy& operator=(const StackedCopy&) = delete;
  // Cutting back to first_ also drops whatever lies above, so slices must end in the reverse order
  // of their creation, which block scope ensures.
  ~StackedCopy() { stack_.resize(first_); }

  std::size_t Size() const { return size_; }
  // The stack may have grown since: entries are reached by index, never kept.
  const T& operator[](std::size_t i) const { return stack_[first_ + i]; }

 private:
  std::vector<T>& stack_;
  std::size_t first_;
  std::size_t size_;
};

// Callbacks of game code must not take the frame down: an exception is logged with
// the component as context and the frame goes on.
template <class F>
void Guarded(Component& component, const char* what, F&& call) {
  // Exceptions not derived from std::exception are not absorbed here and pass on to the caller.
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string("exception in ") + what + ": " + e.what(), &component);
  }
}

// Moves item's owning entry from one list to the end of another; nothing when absent.
template <class T, class Owner>
void MoveEntry(std::vector<std::shared_ptr<T>>& from, const T& item, std::vector<std::shared_ptr<Owner>>& to) {
  auto it = std::find_if(from.begin(), from.end(), [&item](const auto& p) { return p.get() == &item; });
  if (it == from.end()) return;
  // Appended before it is erased, so the item has an owner throughout the move.
  to.push_back(*it);
  from.erase(it);
}

// Object and its descendants, the object first.
std::vector<SceneObject*> Subtree(SceneObject& object) {
  // Walks with an explicit stack instead of recursion. Parents come before their descendants, but
  // siblings come out last first: an object with children A and B gives object, B, A.
  std::vector<SceneObject*> tree;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->Owner());
  }
  return tree;
}

}  // namespace

std::vector<Ref<SceneObject>> Scene::RootObjects() const {
  std::vector<Ref<SceneObject>> roots;
  for (const auto& object : objects_)
    if (!object->GetTransform().Parent()) roots.emplace_back(object);
  return roots;
}

World::World() : active_(std::make_unique<Scene>("", -1)), survivors_(std::make_unique<Scene>("survivors", -1)) {
  for (auto* list : {&graveyard_, &freeing_}) list->reserve(kPlayListRoom);
  for (auto* list : {&pendingObjectDestroys_, &destroyingObjects_}) list->reserve(kPlayListRoom);
  for (auto* list : {&pendingComponentDestroys_, &destroyingComponents_}) list->reserve(kPlayListRoom);
  treeComponents_.reserve(kPlayListRoom);
  for (auto* queue : {&startQueue_, &starting_}) queue->reserve(kPlayListRoom);
  treeChildren_.reserve(kPlayListRoom);
  routines_.reserve(kPlayListRoom);
  spareRoutines_.reserve(kPlayListRoom);
  while (spareRoutines_.size() < kPlayListRoom) spareRoutines_.push_back(std::make_unique<RoutineEntry>());
  ReserveRoutineFrames();
}

// Destroying a coroutine runs the destructors of its locals, so the routines go first, while their
// hosts and scenes still exist.
World::~World() {
  // Tear down without callbacks into code that may already be gone.
  for (auto& entry : routines_)
    if (entry->handle) entry->handle.destroy();
  routines_.clear();
  for (Scene* scene : {active_.get(), survivors_.get()})
    for (auto& object : scene->objects_) {
      object->destroyed_ = true;
      for (auto& component : object->components_) component->destroyed_ = true;
    }
}

World& World::Get() { return Engine::Current().GetWorld(); }

std::shared_ptr<SceneObject> World::NewObject(const std::string& name) { return std::make_shared<SceneObject>(name); }

Ref<SceneObject> World::CreateObject(const std::string& name, Transform* parent) {
  auto object = NewObject(name);
  if (parent) {
    // Linked directly and before Activate, so the new object takes its scene and active state from
    // the parent without a separate hierarchy notification.
    object->GetTransform().parent_ = parent;
    parent->children_.push_back(&object->GetTransform());
  }
  Scene& scene = parent && parent->Owner().scene_ ? *parent->Owner().scene_ : *active_;
  Activate({object}, scene);
  return Ref<SceneObject>(object);
}

void World::Activate(const std::vector<std::shared_ptr<SceneObject>>& objects, Scene& scene) {
  // Destruction asked for by the creation callbacks waits until all of them ran.
  struct Depth {
    // A counter rather than a flag, because a creation callback may create further objects and so
    // activate a nested batch. The destructor lowers it even when an exception leaves the block.
    World& world;
    explicit Depth(World& w) : world(w) { ++world.activationDepth_; }
    ~Depth() { --world.activationDepth_; }
  };
  {
    Depth depth(*this);
    ActivateObjects(objects, scene);
  }
  // In a nested call the depth is still above zero, so the queue waits for the outermost Activate.
  // Inside a frame it waits for the frame's own destruction step.
  if (DestroysAtOnce()) RunDeferredDestruction();
}

void World::ActivateObjects(const std::vector<std::shared_ptr<SceneObject>>& objects, Scene& scene) {
  for (const auto& object : objects) {
    object->scene_ = &scene;
    object->live_ = true;
    scene.objects_.push_back(object);
  }
  for (const auto& object : objects) object->activeInHierarchy_ = ActiveUnderParent(*object);
  // Over copies of the component lists, as SyncTree walks them.
  for (const auto& object : objects)
    if (!object->IsDestroyed()) {
      const StackedCopy components(treeComponents_, object->components_);
      for (std::size_t i = 0; i < components.Size(); ++i) SyncComponent(*components[i]);
    }
}

// Brings the callbacks a component has received in line with its flags, and does nothing when they
// already agree. State is recorded before each callback, so a callback that changes the component
// and re-enters here is treated as a further change, not as a repeat.
void World::SyncComponent(Component& c) {
  if (c.IsDestroyed() || !c.owner_) return;
  auto active = [&c] {
    const SceneObject& o = *c.owner_;
    return !c.IsDestroyed() && o.live_ && !o.IsDestroyed() && o.activeInHierarchy_;
  };
  // A disabled component on an active object still gets OnCreate; OnEnable and OnStart are what
  // wait for enabled_. On an inactive object OnCreate waits as well.
  if (active() && !c.created_) {
    c.created_ = true;
    // Serials rise in the order in which components join the phase lists, which keeps those lists
    // sorted for the search in ReturnToPhases.
    c.serial_ = nextComponentSerial_++;
    if (!dynamic_cast<Transform*>(&c))
      for (PhaseList* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_}) list->members.push_back(&c);
    Guarded(c, "OnCreate", [&] { c.OnCreate(); });
  }
  // Evaluated afresh, because OnCreate may have disabled the component, deactivated its object or
  // destroyed either.
  const bool wantEnabled = active() && c.enabled_ && c.created_;
  if (wantEnabled && !c.enabledState_) {
    c.enabledState_ = true;
    if (c.parkedPhases_ != 0) ReturnToPhases(c);
    // OnStart runs once in a component's life. One that is disabled and enabled again before its
    // start is still queued and must not be added twice.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!wantEnabled && c.enabledState_) {
    c.enabledState_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::SyncTree(SceneObject& object) {
  // Callbacks may add components or move children, so the tree is walked over copies of
  // its lists (see treeComponents_).
  {
    // The inner block drops this slice before the walk goes down to the children, so a deep tree
    // does not pile up component copies of all its levels.
    const StackedCopy components(treeComponents_, object.components_);
    for (std::size_t i = 0; i < components.Size(); ++i) SyncComponent(*components[i]);
    // An inactive object ends the routines of all its components, even of those that were disabled
    // already. Disabling a single component does not stop its routines here.
    if (!object.activeInHierarchy_)
      for (std::size_t i = 0; i < components.Size(); ++i) StopRoutines(*components[i]);
  }
  const StackedCopy children(treeChildren_, object.GetTransform().children_);
  for (std::size_t i = 0; i < children.Size(); ++i) SyncTree(children[i]->Owner());
}

// Looks one level up and relies on the parent's stored flag, so callers must settle parents before
// children.
bool World::ActiveUnderParent(const SceneObject& object) {
  const Transform* parent = object.GetTransform().Parent();
  return object.activeSelf_ && (!parent || parent->Owner().activeInHierarchy_);
}

void World::UpdateActiveInHierarchy(SceneObject& object) {
  object.activeInHierarchy_ = ActiveUnderParent(object);
  for (Transform* child : object.GetTransform().children_) UpdateActiveInHierarchy(child->Owner());
}

void World::ActiveChanged(SceneObject& object) {
  // The flags of the whole tree are settled before the first callback, so OnDisable or OnEnable on
  // one object does not find outdated flags on another.
  UpdateActiveInHierarchy(object);
  SyncTree(object);
}

void World::HierarchyChanged(SceneObject& object) {
  // An object still being built off-line gets its scene, flags and callbacks later, from Activate.
  if (!object.live_ || object.IsDestroyed()) return;
  // An object that loses its parent stays in the scene it was in.
  const Transform* parent = object.GetTransform().Parent();
  // A child belongs to its parent's scene.
  if (parent && parent->Owner().scene_ && parent->Owner().scene_ != object.scene_)
    MoveTreeToScene(object, *parent->Owner().scene_);
  // The new parent may differ in active state from the old one, which can switch the whole tree on
  // or off.
  ActiveChanged(object);
}

// On an object that is not yet live this has no effect; the component is then created when
// Activate reaches it.
void World::ComponentAttached(SceneObject&, Component& component) { SyncComponent(component); }
void World::EnabledChanged(Component& component) { SyncComponent(component); }

// ---- destruction ------------------------------------------------------------

void World::Destroy(SceneObject& object) {
  // The flag keeps an object from being queued twice when several callers destroy it in the same
  // frame.
  if (object.IsDestroyed() || object.destroyQueued_) return;
  if (DestroysAtOnce()) {
    DestroyTree(object);
    return;
  }
  object.destroyQueued_ = true;
  pendingObjectDestroys_.push_back(object.Self());
}

void World::Destroy(Component& component) {
  if (component.IsDestroyed()) return;
  if (dynamic_cast<Transform*>(&component))
    throw std::logic_error("a transform cannot be destroyed without its object");
  if (DestroysAtOnce()) {
    DestroyComponentNow(component);
    return;
  }
  // A component has no queued flag and may be listed more than once; DestroyComponentNow ignores
  // one that is already destroyed.
  pendingComponentDestroys_.push_back(component.Self());
}

// Skips the queue even inside a frame, so the callbacks run before this returns. The memory is
// still held by the graveyard until EndFrame.
void World::DestroyImmediate(SceneObject& object) { DestroyTree(object); }

void World::DestroyImmediate(Component& component) {
  if (dynamic_cast<Transform*>(&component))
    throw std::logic_error("a transform cannot be destroyed without its object");
  DestroyComponentNow(component);
}

// Sends OnDisable to an enabled component and OnDestroy to one that had OnCreate, so the callbacks
// stay paired. Routines are stopped after both, which also ends one started by OnDestroy. The
// destroyed mark comes last, so the component still counts as existing during its own callbacks.
void World::EndComponent(Component& c) {
  if (c.enabledState_) {
    c.enabledState_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.created_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  StopRoutines(c);
  c.destroyed_ = true;
}

void World::DestroyComponentNow(Component& c) {
  if (c.IsDestroyed()) return;
  EndComponent(c);
  // Tells EndFrame that the phase lists and the start queue may hold pointers to destroyed
  // components.
  behavioursDirty_ = true;
  // Moved instead of freed, because a callback further up the stack may belong to this very
  // component.
  if (c.owner_ && !dynamic_cast<Transform*>(&c)) MoveEntry(c.owner_->components_, c, graveyard_);
}

void World::DestroyTree(SceneObject& object) {
  // A destruction callback may destroy the object again; the first call finishes it.
  if (object.IsDestroyed() || object.destroying_) return;
  // Kept apart from destroyed_, because the object still counts as existing while its callbacks
  // run.
  object.destroying_ = true;
  auto keepAlive = object.shared_from_this();
  {
    // Children go before the object's own components. The copy is needed because a destroyed child
    // erases itself from children_.
    const StackedCopy children(treeChildren_, object.GetTransform().children_);
    for (std::size_t i = 0; i < children.Size(); ++i) DestroyTree(children[i]->Owner());
  }
  {
    const StackedCopy components(treeComponents_, object.components_);
    // Components end in reverse order: for three of them i takes the values 2, 1, 0, and an empty
    // list skips the loop.
    for (std::size_t i = components.Size(); i-- > 0;)
      if (!components[i]->IsDestroyed()) EndComponent(*components[i]);
  }
  behavioursDirty_ = true;
  object.destroyed_ = true;
  Transform& t = object.GetTransform();
  if (t.parent_) std::erase(t.parent_->children_, &t);
  t.parent_ = nullptr;
  // Children still listed here were attached by a callback or are being destroyed further up the
  // stack. They are cut loose, so that none keeps a pointer to this transform.
  for (Transform* child : t.children_) child->parent_ = nullptr;
  t.children_.clear();
  RemoveFromScene(object);
  // Covers objects that were in no scene. For others RemoveFromScene has already added an entry,
  // and the second is just another shared pointer to the same object.
  graveyard_.push_back(keepAlive);
}

void World::RemoveFromScene(SceneObject& object) {
  if (!object.scene_) return;
  MoveEntry(object.scene_->objects_, object, graveyard_);
  object.scene_ = nullptr;
}

void World::MoveTreeToScene(SceneObject& root, Scene& target) {
  for (SceneObject* o : Subtree(root)) {
    // Set even when the object is already in the target, so the flag always follows the scene.
    o->survivesSceneLoads_ = &target == survivors_.get();
    if (o->scene_ == &target) continue;
    if (o->scene_) MoveEntry(o->scene_->objects_, *o, target.objects_);
    o->scene_ = &target;
  }
}

void World::RunDeferredDestruction() {
  // A destruction callback may activate objects outside a frame, which lands here again;
  // the running call finishes what that adds.
  if (destroyingDeferred_ || (pendingObjectDestroys_.empty() && pendingComponentDestroys_.empty())) return;
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(destroyingDeferred_);
  // The lists are worked off from second buffers swapped in, which keep their storage.
  while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    destroyingComponents_.swap(pendingComponentDestroys_);
    for (auto& c : destroyingComponents_)
      if (auto* component = c.Get()) DestroyComponentNow(*component);
    destroyingComponents_.clear();
    destroyingObjects_.swap(pendingObjectDestroys_);
    for (auto& o : destroyingObjects_)
      if (auto* object = o.Get()) DestroyTree(*object);
    destroyingObjects_.clear();
  }
}

void World::SurviveSceneLoads(SceneObject& object) {
  if (object.IsDestroyed()) return;
  Transform& t = object.GetTransform();
  // A child belongs to its parent's scene, so moving it alone would split a tree across two
  // scenes.
  if (t.Parent()) throw std::logic_error("only a root object can survive scene loads: '" + object.Name() + "'");
  MoveTreeToScene(object, *survivors_);
}

void World::ReplaceActiveScene(const std::string& name, int buildIndex) {
  // Destruction callbacks may create objects in the ending scene; they end with it.
  for (bool progress = true; progress && !active_->objects_.empty();) {
    // Objects whose destruction is already under way further up the stack are left.
    progress = false;
    const auto objects = active_->objects_;
    for (const auto& object : objects)
      if (!object->IsDestroyed() && !object->destroying_) {
        DestroyTree(*object);
        progress = true;
      }
  }
  // Copies built ahead of use were for the scene that ends.
  stocks_.clear();
  // Kept until the frame ends, for destructions still under way further up the stack.
  endedScenes_.push_back(std::move(active_));
  active_ = std::make_unique<Scene>(name, buildIndex);
}

// Looks through all objects, the active scene before the survivors, so when both hold the name the
// active scene's object is returned.
Ref<SceneObject> World::Find(const std::string& name) const {
  for (const Scene* scene : {active_.get(), survivors_.get()})
    for (const auto& object : scene->Objects())
      if (object->ActiveInHierarchy() && object->Name() == name) return Ref<SceneObject>(object);
  return nullptr;
}

// ---- frame phases -------------------------------------------------------------

void World::WorkOffStarts() {
  // Worked off from a second buffer swapped in, so that both keep their storage; a
  // start that enables components queues them for the next round.
  while (!startQueue_.empty()) {
    starting_.swap(startQueue_);
    for (Component* c : starting_) {
      c->startQueued_ = false;
      if (c->IsDestroyed() || c->started_ || !c->enabledState_) continue;
      c->started_ = true;
      Guarded(*c, "OnStart", [&] { c->OnStart(); });
    }
    starting_.clear();
  }
}

template <void (Component::*Callback)()>
void World::RunPhase(PhaseList& list, const char* name) {
  // Components created during the phase wait for the next one.
  list.running = true;
  list.end = list.members.size();
  bool leaving = false;
  for (list.cursor = 0; list.cursor < list.end; ++list.cursor) {
    Component* c = list.members[list.cursor];
    if (c->IsDestroyed()) continue;
    if (!c->enabledState_ || (c->stoppedPhases_ & list.phase) != 0) {
      leaving = true;
      continue;
    }
    if (!c->started_) continue;
    Guarded(*c, name, [c] { (c->*Callback)(); });
    leaving = leaving || ((c->idlePhases_ | c->stoppedPhases_) & list.phase) != 0;
  }
  list.running = false;
  if (!leaving) return;
  // Idle members leave for good; disabled ones until they are enabled again, stopped
  // ones until they resume. Destroyed ones are dropped at the end of the frame.
  std::erase_if(list.members, [&list](Component* c) {
    if ((c->idlePhases_ & list.phase) != 0) return true;
    if (c->IsDestroyed() || (c->enabledState_ && (c->stoppedPhases_ & list.phase) == 0)) return false;
    c->parkedPhases_ |= list.phase;
    return true;
  });
}

void World::ReturnToPhases(Component& c) {
  for (PhaseList* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_}) {
    if ((c.parkedPhases_ & list->phase) == 0 || (c.stoppedPhases_ & list->phase) != 0) continue;
    auto& members = list->members;
    const auto at = std::upper_bound(members.begin(), members.end(), c.serial_,
                                     [](std::uint64_t serial, const Component* m) { return serial < m->serial_; });
    const auto index = static_cast<std::size_t>(at - members.begin());
    members.insert(at, &c);
    // During the phase, a member returning before the one being visited has been passed,
    // one returning after it is still to come, as if it had never left.
    if (list->running) {
      if (index <= list->cursor) ++list->cursor;
      ++list->end;
    }
  }
  c.parkedPhases_ &= c.stoppedPhases_;  // a stopped phase waits for its resume
}

void World::UpdatesResumed(Component& c) {
  if (c.enabledState_ && !c.IsDestroyed() && (c.parkedPhases_ & ~c.stoppedPhases_) != 0) ReturnToPhases(c);
}

void World::RunFixedUpdates() { RunPhase<&Component::OnFixedUpdate>(fixedUpdaters_, "OnFixedUpdate"); }
void World::RunUpdates() { RunPhase<&Component::OnUpdate>(updaters_, "OnUpdate"); }
void World::RunLateUpdates() { RunPhase<&Component::OnLateUpdate>(lateUpdaters_, "OnLateUpdate"); }

// ---- routines -------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& host, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  if (host.IsDestroyed() || !host.owner_ || !host.owner_->live_ || !host.owner_->ActiveInHierarchy()) {
    handle.destroy();
    Log::Error("a routine cannot start on an inactive or destroyed object", &host);
    return {};
  }
  std::unique_ptr<RoutineEntry> entry;
  if (spareRoutines_.empty()) {
    entry = std::make_unique<RoutineEntry>();
  } else {
    entry = std::move(spareRoutines_.back());
    spareRoutines_.pop_back();
    *entry = RoutineEntry{};
  }
  entry->id = nextRoutineId_++;
  entry->host = &host;
  entry->handle = handle;
  RoutineEntry* raw = entry.get();
  routines_.push_back(std::move(entry));
  // The first step runs at once.
  StepRoutine(*raw);
  return RoutineHandle{raw->id};
}

void World::StepRoutine(RoutineEntry& entry) {
  // While this is set FinishRoutine leaves the coroutine in place, so its promise can still be
  // read after resume, even when the routine stopped itself or its host was destroyed during the
  // step.
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  auto& promise = entry.handle.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      Log::Error(std::string("exception in routine: ") + e.what(), entry.host);
    }
  }
  // The last condition catches a routine stopped during its own step, whose coroutine has yet to
  // be destroyed.
  if (entry.handle.done() || promise.error || entry.finished) FinishRoutine(entry);
}

void World::FinishRoutine(RoutineEntry& entry) {
  entry.finished = true;
  // A routine that stops itself is freed once its step has returned.
  if (!entry.running && entry.handle) {
    entry.handle.destroy();
    // The empty handle shows that the coroutine is gone, so neither a later call nor ~World
    // destroys it again.
    entry.handle = {};
  }
}

void World::StopRoutine(const RoutineHandle& routine) {
  // Ids start at 1 and count up without reuse, so the handle of a finished routine cannot stop a
  // newer one.
  for (auto& entry : routines_)
    if (entry->id == routine.id && !entry->finished) FinishRoutine(*entry);
}

void World::StopRoutines(const Component& host) {
  // Entries are marked but not erased, because this can be called from a step inside the loop of
  // ResumeRoutines.
  for (auto& entry : routines_)
    if (entry->host == &host && !entry->finished) FinishRoutine(*entry);
}

std::size_t World::RunningRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->finished; }));
}

void World::ResumeRoutines() {
  if (routines_.empty()) return;
  constexpr double kTolerance = 1e-6;  // 30 frames of 1/60 s are 0.5 s
  const double now = Time::Now();
  const long frame = Time::FrameCount();
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry* entry = routines_[i].get();
    if (entry->finished || !entry->handle) continue;
    auto& promise = entry->handle.promise();
    if (frame < promise.notBeforeFrame || now + kTolerance < promise.resumeAt) continue;
    StepRoutine(*entry);
  }
  DropFinishedRoutines();
}

void World::DropFinishedRoutines() {
  // Their entries are kept for the routines started next, up to the room they have.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    std::unique_ptr<RoutineEntry>& entry = routines_[i];
    if (!entry->finished || entry->running) {
      if (kept != i) routines_[kept] = std::move(entry);
      ++kept;
    } else if (spareRoutines_.size() < spareRoutines_.capacity()) {
      spareRoutines_.push_back(std::move(entry));
    }
  }
  routines_.resize(kept);
}

void World::EndFrame() {
  if (behavioursDirty_) {
    for (PhaseList* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_})
      std::erase_if(list->members, [](Component* c) { return c->IsDestroyed(); });
    std::erase_if(startQueue_, [](Component* c) { return c->IsDestroyed(); });
    behavioursDirty_ = false;
  }
  DropFinishedRoutines();
  if (graveyard_.empty() && endedScenes_.empty()) return;
  // Freed from a second list swapped in: a destructor that destroys something adds to
  // the graveyard, not to the list being cleared, and both keep their storage.
  freeing_.swap(graveyard_);
  freeing_.clear();
  endedScenes_.clear();
}

// ---- shorthands -------------------------------------------------------------------

Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent) {
  return World::Get().Instantiate(*original, position, rotation, parent);
}
Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Transform* parent) {
  return World::Get().Instantiate(*original, parent);
}
void Destroy(const Ref<SceneObject>& object) {
  // A Ref that yields no object is ignored, so callers need not check before destroying.
  if (auto* o = object.Get()) World::Get().Destroy(*o);
}
void Destroy(const Ref<Component>& component) {
  if (auto* c = component.Get()) World::Get().Destroy(*c);
}
void DestroyImmediate(const Ref<SceneObject>& object) {
  if (auto* o = object.Get()) World::Get().DestroyImmediate(*o);
}

}  // namespace engine
