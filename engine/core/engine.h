#pragma once
// The engine context: clock, device, preferences, assets, scenes, the object world
// and the subsystems, and the one function that runs a frame.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"

namespace engine {

class World;
class SceneManager;
class AssetDatabase;
class SceneObject;
class UISystem;
class PhysicsSystem;
class AnimatorSystem;

// A subsystem stepped by the frame at fixed points. The engine's own (UI, physics,
// animators) are members the frame calls by name; the layers above and the engine's
// services register a factory at start-up, and every engine makes its own instances.
// Each layer's registration.cpp lists its subsystems in the order every phase runs them.
// A phase a subsystem does not override costs nothing: its default callback runs once,
// and the frame leaves the subsystem out of that phase from then on.
class System {
 public:
  virtual ~System() = default;
  // Before any callback of the frame (ahead of the UI's clicks).
  virtual void BeforeFrame() { unusedPhases_ |= BEFORE_FRAME_PHASE; }
  // In each fixed step, after the fixed callbacks and the physics step.
  virtual void FixedStep() { unusedPhases_ |= FIXED_STEP_PHASE; }
  // After per-frame callbacks and routines, before the animators: timers and tweens.
  virtual void AfterUpdate() { unusedPhases_ |= AFTER_UPDATE_PHASE; }
  // After the late callbacks: the frame's sound is mixed.
  virtual void MixSound() { unusedPhases_ |= MIX_SOUND_PHASE; }
  // The current scene is about to be unloaded.
  virtual void SceneUnloading() {}

 private:
  friend class Engine;
  static constexpr std::uint8_t BEFORE_FRAME_PHASE = 1;
  static constexpr std::uint8_t FIXED_STEP_PHASE = 2;
  static constexpr std::uint8_t AFTER_UPDATE_PHASE = 4;
  static constexpr std::uint8_t MIX_SOUND_PHASE = 8;
  std::uint8_t unusedPhases_ = 0;  // phases whose default callback ran
};

struct EngineConfig {
  std::filesystem::path assetsDir = WINGLINE_ASSETS_DIR;
  // Empty: PrefsStore::DefaultPath().
  std::filesystem::path prefsPath;
  // How long the store waits for a lock another program holds; tests shorten it.
  std::chrono::milliseconds prefsLockWait = PrefsStore::DEFAULT_LOCK_WAIT;
  int screenWidth = DEFAULT_SCREEN_WIDTH;
  int screenHeight = DEFAULT_SCREEN_HEIGHT;
  // Given to the store when it opens (PrefsStore::SetCommitListener).
  std::function<void()> prefsCommitted;
};

enum class StartupPhase { BeforeFirstScene, AfterFirstScene };

class Engine {
 public:
  // Becomes the current engine; only one exists at a time.
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Inline: every service looks its engine up, many times a frame.
  static Engine& Current() {
    if (!current_) NoEngine();
    return *current_;
  }
  static bool HasCurrent() { return current_ != nullptr; }

  // Start-up hooks registered by layers above the engine (for example the framework's
  // composition); Boot runs them around the first scene load. Call from a layer's
  // registration function, before the first engine.
  static void AddStartupHook(StartupPhase phase, std::function<void()> hook);
  // Factories of installed subsystems; each engine creates one of each after its own
  // subsystems, in registration order. Call from a layer's registration function.
  static void AddSystemFactory(std::function<std::unique_ptr<System>()> factory);

  // Runs the before-first-scene hooks, loads build index 0 and runs the after hooks.
  void Boot();

  // One frame of realSeconds; engine.cpp lists its phases in the order they run.
  void Frame(double realSeconds);

  Clock clock;
  Device device;

  const EngineConfig& Config() const { return config_; }
  World& GetWorld() { return *world_; }
  PrefsStore& GetPrefs();
  SceneManager& Scenes() { return *scenes_; }
  AssetDatabase& Assets() { return *assets_; }

  UISystem& UI() { return *ui_; }
  PhysicsSystem& Physics() { return *physics_; }
  AnimatorSystem& Animators() { return *animators_; }

  // An installed subsystem of class S, or nullptr. The answer is kept until the set of
  // subsystems changes, so that services looked up every frame cost no dynamic_cast
  // (and, inline, no more than a walk along the answers kept).
  template <class S>
  S* GetSystem() {
    const std::type_info* type = &typeid(S);
    for (const auto& [key, system] : systemLookups_)
      if (key == type) return static_cast<S*>(system);
    return static_cast<S*>(FindSystem(type, [](System& system) { return dynamic_cast<S*>(&system) != nullptr; }));
  }
  void AddSystem(std::unique_ptr<System> system);
  // The installed subsystems, in the order they run within each phase.
  const std::vector<std::unique_ptr<System>>& Systems() const { return systems_; }

 private:
  [[noreturn]] static void NoEngine();
  // The first installed subsystem that is a `type` (isA), or nullptr, kept for GetSystem.
  System* FindSystem(const std::type_info* type, bool (*isA)(System&));
  inline static Engine* current_ = nullptr;

  EngineConfig config_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<AssetDatabase> assets_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<UISystem> ui_;
  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<AnimatorSystem> animators_;
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<std::pair<const std::type_info*, System*>> systemLookups_;  // GetSystem's answers
  // The subsystems each phase calls, in order: all of them, less those that left it.
  struct PhaseSystems {
    std::vector<System*> members;
    void (System::*callback)();
    std::uint8_t phase;
  };
  PhaseSystems beforeFrame_{{}, &System::BeforeFrame, System::BEFORE_FRAME_PHASE};
  PhaseSystems fixedStep_{{}, &System::FixedStep, System::FIXED_STEP_PHASE};
  PhaseSystems afterUpdate_{{}, &System::AfterUpdate, System::AFTER_UPDATE_PHASE};
  PhaseSystems mixSound_{{}, &System::MixSound, System::MIX_SOUND_PHASE};

  void FixedStep();
  static void RunInstalled(PhaseSystems& systems);
};

}  // namespace engine
