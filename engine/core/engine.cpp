#include "engine/core/engine.h"

#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scenes.h"
#include "engine/core/world.h"

namespace engine {

namespace {
Engine* current = nullptr;

std::vector<std::function<std::unique_ptr<System>()>>& SystemFactories() {
  static std::vector<std::function<std::unique_ptr<System>()>> factories;
  return factories;
}
std::vector<std::function<void()>>& StartupHooks(StartupPhase phase) {
  static std::vector<std::function<void()>> before;
  static std::vector<std::function<void()>> after;
  return phase == StartupPhase::BeforeFirstScene ? before : after;
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (current) throw std::logic_error("an engine already exists");
  current = this;
  Random::ResetState();
  device.SetScreenSize(config_.screenWidth, config_.screenHeight);
  assets_ = std::make_unique<AssetDatabase>(config_.assetsDir);
  world_ = std::make_unique<World>();
  scenes_ = std::make_unique<SceneManager>(*assets_);
  for (const auto& factory : SystemFactories()) systems_.push_back(factory());
}

Engine::~Engine() {
  // Objects first, while the systems they registered with still exist.
  world_.reset();
  assets_.reset();
  scenes_.reset();
  systems_.clear();
  prefs_.reset();
  current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::AddStartupHook(StartupPhase phase, std::function<void()> hook) { StartupHooks(phase).push_back(std::move(hook)); }

void Engine::AddSystemFactory(std::function<std::unique_ptr<System>()> factory) {
  SystemFactories().push_back(std::move(factory));
}

void Engine::AddSystem(std::unique_ptr<System> system) { systems_.push_back(std::move(system)); }

PrefsStore& Engine::GetPrefs() {
  if (!prefs_) prefs_ = std::make_unique<PrefsStore>(config_.prefsPath.empty() ? PrefsStore::DefaultPath() : config_.prefsPath);
  return *prefs_;
}

void Engine::Boot() {
  for (const auto& hook : StartupHooks(StartupPhase::BeforeFirstScene)) hook();
  scenes_->LoadSceneNow(0);
  for (const auto& hook : StartupHooks(StartupPhase::AfterFirstScene)) hook();
}

void Engine::Frame(double realSeconds) {
  World& world = *world_;
  if (world.InFrame()) throw std::logic_error("Engine::Frame called from inside a frame");
  // A subsystem's exception leaves the frame; the world must not think one still runs.
  struct FrameScope {
    World& world;
    explicit FrameScope(World& w) : world(w) { world.SetInFrame(true); }
    ~FrameScope() { world.SetInFrame(false); }
  } scope(world);
  clock.BeginFrame(realSeconds);
  device.BeginFrame();
  for (auto& system : systems_) system->BeforeFrame();
  world.RunStarts();
  while (clock.TakeFixedStep()) {
    clock.inFixedStep = true;
    world.RunFixedUpdates();
    for (auto& system : systems_) system->FixedStep();
    clock.inFixedStep = false;
    world.RunStarts();
  }
  world.RunUpdates();
  world.ResumeRoutines();
  for (auto& system : systems_) system->AfterUpdate();
  world.RunLateUpdates();
  for (auto& system : systems_) system->Render();
  world.RunDeferredDestruction();
  if (scenes_->ProcessPendingLoad()) world.RunDeferredDestruction();
  world.EndFrame();
  clock.EndFrame();
}

}  // namespace engine
