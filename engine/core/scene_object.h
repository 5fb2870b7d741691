#pragma once
// A named, tagged object in a scene with one transform and any number of components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class Transform;
class Scene;

class SceneObject : public Object, public std::enable_shared_from_this<SceneObject> {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // Exact, case-sensitive comparison.
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  Ref<Transform> TransformRef() const;
  Ref<SceneObject> Self() { return Ref<SceneObject>(shared_from_this()); }

  // Adds a component of type T. On a live object its creation callback runs at once.
  template <class T>
  Ref<T> AddComponent() {
    auto component = std::make_shared<T>();
    Attach(component);
    return Ref<T>(component);
  }
  void Attach(const std::shared_ptr<Component>& component);

  template <class T>
  Ref<T> GetComponent() const {
    for (const auto& component : components_)
      if (auto typed = std::dynamic_pointer_cast<T>(component); typed && !typed->IsDestroyed()) return Ref<T>(typed);
    return nullptr;
  }
  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    std::vector<Ref<T>> found;
    for (const auto& component : components_)
      if (auto typed = std::dynamic_pointer_cast<T>(component); typed && !typed->IsDestroyed())
        found.emplace_back(typed);
    return found;
  }
  // Searches this object and its descendants depth first.
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  Scene* GetScene() const { return scene_; }
  bool SurvivesSceneLoads() const { return survivesSceneLoads_; }
  // True while the object takes part in the frame (not a template prototype).
  bool IsLive() const { return live_; }
  // True while its destruction's callbacks run: the object and every component on it
  // are going away.
  bool IsBeingDestroyed() const { return destroying_; }

  // Sends a named message to every component; returns true if one handled it.
  bool SendMessage(const std::string& name);

  std::string DebugName() const override { return name_; }

 private:
  friend class World;
  friend class Transform;
  void CollectDescendants(std::vector<const SceneObject*>& out, bool includeInactive) const;

  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;
  bool survivesSceneLoads_ = false;
  bool destroyQueued_ = false;
  bool destroying_ = false;  // callbacks of its destruction are running
  Scene* scene_ = nullptr;
  std::shared_ptr<Transform> transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
Ref<T> SceneObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<const SceneObject*> objects;
  CollectDescendants(objects, includeInactive);
  for (const SceneObject* object : objects)
    if (auto found = object->GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<const SceneObject*> objects;
  CollectDescendants(objects, includeInactive);
  std::vector<Ref<T>> found;
  for (const SceneObject* object : objects)
    for (auto& component : object->GetComponents<T>()) found.push_back(component);
  return found;
}

}  // namespace engine
