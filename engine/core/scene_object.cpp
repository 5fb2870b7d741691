/*
 * Builds an object around its transform, which is also its first component, and keeps the
 * components' owner pointers in step with its own lifetime. A live object passes activity changes
 * and new components on to the World, while one that is not live updates only its own state.
 */
#include "engine/core/scene_object.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(std::make_shared<Transform>()) {
  transform_->owner_ = this;
  components_.push_back(transform_);
}

SceneObject::~SceneObject() {
  // A component can outlive the object through another shared_ptr, so its owner pointer is cleared
  // rather than left dangling.
  for (auto& component : components_) component->owner_ = nullptr;
}

Ref<Transform> SceneObject::TransformRef() const { return Ref<Transform>(transform_); }

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (live_ && !IsDestroyed()) {
    World::Get().ActiveChanged(*this);
  } else {
    // With no World call to do it, the effective flag is worked out here: an active object under
    // an inactive parent counts as inactive.
    const Transform* parent = transform_->Parent();
    activeInHierarchy_ = activeSelf_ && (!parent || parent->Owner().activeInHierarchy_);
  }
}

void SceneObject::Attach(const std::shared_ptr<Component>& component) {
  if (IsDestroyed() || destroying_)
    throw NullReferenceError("cannot add a component to a destroyed object '" + name_ + "'");
  component->owner_ = this;
  components_.push_back(component);
  if (live_) World::Get().ComponentAttached(*this, *component);
}

bool SceneObject::SendMessage(const std::string& name) {
  bool handled = false;
  // Loops over a copy, because a handler may attach a component and reallocate the vector; the
  // copied pointers also keep each component alive meanwhile.
  const auto components = components_;
  for (const auto& component : components)
    if (!component->IsDestroyed() && component->HandleMessage(name)) handled = true;
  return handled;
}

void SceneObject::CollectDescendants(std::vector<const SceneObject*>& out, bool includeInactive) const {
  // An inactive object ends the walk here, so its whole subtree is skipped.
  if (!includeInactive && !activeInHierarchy_) return;
  out.push_back(this);
  for (const Transform* child : transform_->Children()) child->Owner().CollectDescendants(out, includeInactive);
}

}  // namespace engine
