#pragma once
// Base of managers that live for the whole run, one per class: the first object of
// the class registers itself, moves to the scene root, takes the class's short name
// and survives scene loads; a later one destroys its whole object at once, silently.
//
//   class AppsFlyerManager : public RootSingletonManager<AppsFlyerManager> { ... };
//
// Subclasses that override OnCreate call this base first and stop if IsDestroyed().
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "platform/di/type_name.h"

namespace Vesko::Core::Utils {

template <class T>
class RootSingletonManager : public engine::Component {
 protected:
  // The registered manager of this class; empty once its object is destroyed.
  static engine::Ref<T> Instance() { return m_instance; }

  void OnCreate() override {
    static_assert(std::is_base_of_v<RootSingletonManager<T>, T>, "a root singleton names its own class");
    T* self = dynamic_cast<T*>(this);
    if (m_instance && m_instance.Get() != self) {
      engine::World::Get().DestroyImmediate(Owner());
      return;
    }
    Owner().SetName(ShortClassName());
    if (GetTransform().Parent()) GetTransform().SetParent(nullptr, true);
    m_instance = Self<T>();
    engine::World::Get().SurviveSceneLoads(Owner());
  }

 private:
  // The class name without its namespace.
  static std::string ShortClassName() {
    const std::string full = di::DemangledName(typeid(T));
    const auto at = full.rfind("::");
    return at == std::string::npos ? full : full.substr(at + 2);
  }

  static inline engine::Ref<T> m_instance;
};

}  // namespace Vesko::Core::Utils
