#pragma once
// The engine context: clock, device, preferences, assets, scenes, the object world
// and the subsystems, and the one function that runs a frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/concat.h"
#include "engine/core/input.h"
#include "engine/core/time.h"

namespace engine {

class World;
class PrefsStore;
class SceneManager;
class AssetDatabase;
class SceneObject;

// A subsystem stepped by the frame at fixed points (physics, UI events, tweens, timers,
// rendering). Subsystems register a factory once; every engine makes its own instances.
class System {
 public:
  virtual ~System() = default;
  // Before any callback of the frame: input-driven events such as UI clicks.
  virtual void BeforeFrame() {}
  // After the fixed callbacks of each fixed step: physics and trigger notifications.
  virtual void FixedStep() {}
  // After per-frame callbacks and routines: tweens and timers.
  virtual void AfterUpdate() {}
  // After the late callbacks.
  virtual void Render() {}
  // The current scene is about to be unloaded.
  virtual void SceneUnloading() {}
};

struct EngineConfig {
  std::filesystem::path assetsDir = WINGLINE_ASSETS_DIR;
  // Empty: PrefsStore::DefaultPath().
  std::filesystem::path prefsPath;
  int screenWidth = 540;
  int screenHeight = 960;
};

enum class StartupPhase { BeforeFirstScene, AfterFirstScene };

class Engine {
 public:
  // Becomes the current engine; only one exists at a time.
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Start-up hooks registered by layers above the engine (for example the framework's
  // composition); Boot runs them around the first scene load.
  static void AddStartupHook(StartupPhase phase, std::function<void()> hook);
  // Factories of subsystems; each engine creates one of each, in registration order.
  static void AddSystemFactory(std::function<std::unique_ptr<System>()> factory);

  // Runs the before-first-scene hooks, loads build index 0 and runs the after hooks.
  void Boot();

  // One frame of realSeconds. Phases, in order:
  //  1. clock advance (delta clamped once) and pointer edges
  //  2. systems' BeforeFrame (UI clicks)
  //  3. first-frame callbacks of components not yet started
  //  4. each due fixed step: fixed callbacks, systems' FixedStep (physics, triggers),
  //     then first-frame callbacks of components created meanwhile
  //  5. per-frame callbacks
  //  6. routines whose wait has elapsed
  //  7. systems' AfterUpdate (tweens, timers)
  //  8. late callbacks
  //  9. systems' Render
  // 10. deferred destruction, then a pending scene load (and the destruction asked for
  //     by the new scene's creation callbacks)
  // 11. frame count advances
  void Frame(double realSeconds);

  Clock clock;
  Device device;

  const EngineConfig& Config() const { return config_; }
  World& GetWorld() { return *world_; }
  PrefsStore& GetPrefs();
  SceneManager& Scenes() { return *scenes_; }
  AssetDatabase& Assets() { return *assets_; }

  template <class S>
  S* GetSystem() {
    for (auto& system : systems_)
      if (auto* typed = dynamic_cast<S*>(system.get())) return typed;
    return nullptr;
  }
  void AddSystem(std::unique_ptr<System> system);
  const std::vector<std::unique_ptr<System>>& Systems() const { return systems_; }

 private:
  EngineConfig config_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<AssetDatabase> assets_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<System>> systems_;
};

}  // namespace engine

// Every engine makes one S (default-constructed); write once in S's source file:
//   WINGLINE_REGISTER_SYSTEM(PhysicsSystem);
#define WINGLINE_REGISTER_SYSTEM(S)                                   \
  static const bool WINGLINE_CONCAT(wingline_system_, __COUNTER__) = \
      (::engine::Engine::AddSystemFactory([] { return std::make_unique<S>(); }), true)

