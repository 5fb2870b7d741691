#pragma once
// Base of the game scene's controllers: at most one registered instance per class,
// reachable through Instance(). A component registers in its creation callback; a
// second instance while the first is alive removes its own component at the end of
// the frame. Instances end with their scene, and a stale slot counts as empty.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

template <class T>
class Singleton : public engine::Component {
 public:
  // The registered instance, or nullptr. Never searches and never creates.
  static T* Instance() { return _Instance.Get(); }

 protected:
  // Runs once, when this component becomes the registered instance.
  virtual void InitSingleton() {}

  void OnCreate() override {
    if (_Instance) {
      if (auto first = Owner().template GetComponent<T>()) engine::World::Get().Destroy(*first);
      return;
    }
    _Instance = Self<T>();
    InitSingleton();
  }

 private:
  static inline engine::Ref<T> _Instance;  // NOLINT(bugprone-reserved-identifier): the framework's name for the slot
};
